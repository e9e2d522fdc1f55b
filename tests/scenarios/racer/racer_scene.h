#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/asset_set.h"
#include "platform/gpu/container.h"
#include "platform/gpu/display_layer.h"
#include "tests/support/harness.h"

namespace racerscene {

// Where the racer scenarios leave their screenshots: scenario-shots/racer in the build folder.
std::filesystem::path shotDir();

// The program's host at 1366 × 768, not booted, with a GPU layer of its own started on it and
// every error line logged meanwhile kept in errors_.
class RacerScene : public ::testing::Test {
  protected:
    RacerScene();
    ~RacerScene() override;

    // Loads the entries into assets_ as the race scene queues them; false if a minute of
    // frames does not finish the load.
    bool load(const std::vector<std::string>& entries);
    gpu::Sprite& root() const;
    void shot(const std::string& name);

    testsupport::Harness h_;
    std::unique_ptr<gpu::DisplayLayer> layer_;
    std::shared_ptr<assets::AssetSet> assets_;
    std::vector<std::string> errors_;

  private:
    int errorSlot_ = 0;
};

}  // namespace racerscene
