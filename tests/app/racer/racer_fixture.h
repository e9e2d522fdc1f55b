#pragma once
// The race's world pieces on their own: a host without the application and a GPU layer whose
// root holds what a test builds, so that clips, tweens and delayed calls run on the virtual
// clock frame by frame. Pictures come from a small asset set of plain pictures of known
// sizes, so that every expected position can be written out.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/assets/asset_set.h"
#include "platform/gpu/container.h"
#include "platform/gpu/display_layer.h"
#include "tests/support/harness.h"

namespace racertest {

// Adds a plain picture of w × h (or `frames` pictures name01, name02, ...).
void addPicture(assets::AssetSet& set, const std::string& name, int w, int h);
void addFrames(assets::AssetSet& set, const std::string& prefix, int frames, int w, int h);
// Every picture a race level looks up, at the sizes the tests' numbers are written for
// (the floor "Platform" is 600 × 160, "Boat" 470 × 520, ...).
std::shared_ptr<assets::AssetSet> worldPictures();
// A parsed document from text (as the asset set would hold it).
std::shared_ptr<pugi::xml_document> xmlDocument(const std::string& text);

class RacerFixture : public ::testing::Test {
  protected:
    RacerFixture();
    ~RacerFixture() override;

    void frames(int n) { harness_.frames(n); }
    double now() const;
    gpu::Sprite& stage() { return *std::static_pointer_cast<gpu::Sprite>(layer_->root()); }

    testsupport::Harness harness_;
    std::unique_ptr<gpu::DisplayLayer> layer_;
};

// Bounds of a display object in the frame of `space` (null: the stage), for the expectations.
struct Box {
    double x, y, w, h;
};
Box boxIn(const gpu::DisplayObject& object, const gpu::DisplayObject* space);

}  // namespace racertest
