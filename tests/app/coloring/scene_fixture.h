#pragma once
// The whole program, headless, with the coloring book opened from the menu: helpers that
// touch the book in page units (converted through the scene's holder and the stage's fit),
// find points inside the page's regions, and read the book's state and its saved files.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Root.h"
#include "platform/core/image.h"
#include "scenes/ColoringBook/Coloring_Book_Scene.h"
#include "tests/support/harness.h"
#include "tests/support/temp_dir.h"

namespace coloringscene {

Root* root();
std::shared_ptr<Coloring_Book_Scene> book();

// Where the HUD's controls lie on the page (page units).
constexpr double kToolY = 728;
const core::Point kBrush{465, kToolY}, kCrayon{560, kToolY}, kChalk{667, kToolY},
    kSpray{765, kToolY}, kBucket{890, kToolY}, kEraser{1015, 733}, kSticker{355, kToolY};
const core::Point kHome{226, 703}, kPages{1139, 683};
const core::Point kSwatch2{453, 656};
const core::Point kThumb0{343, 658}, kThumb1{428, 658};
const core::Point kZoom{1135, 60}, kTrash{1135, 65};
const core::Point kMoreClosed{226, 30}, kUndo{226, 112}, kCamera{226, 200};
const core::Point kRecycle{226, 40}, kYes{518, 449}, kNo{828, 449};
const core::Point kCentre{683, 384};

class SceneFixture : public ::testing::Test {
  protected:
    ~SceneFixture() override;

    // Boots the program on a device profile with a storage folder of the fixture's own (kept
    // across restarts), and runs until the menu shows.
    void boot(const std::string& device = "desktop", std::vector<std::string> args = {});
    void shutDown();
    // The menu asks for the coloring book; runs until its page chooser shows over page 1.
    void openBook();
    // Runs frames until `done` holds; false (and a failure) after `maxSeconds`.
    bool runUntil(const std::function<bool()>& done, double maxSeconds = 60);

    // Stage units of a page point, for the harness's touches.
    core::Point stage(core::Point page) const;
    // The device pixel of a page point.
    core::Point device(core::Point page) const;
    void tapPage(core::Point p);
    void pressPage(core::Point p, int id = 0);
    void movePage(core::Point p, int id = 0);
    void releasePage(core::Point p, int id = 0);
    // Press, one move a frame along the line, release.
    void stroke(core::Point from, core::Point to, int steps = 8);

    // The page chooser: close it back onto the page, or choose a page (1 to 6) and run until
    // it shows.
    void closeChooser();
    void choosePage(int page);
    core::Point iconCentre(int page) const;
    core::Point chooserHome() const;

    // A point of region `layer` (the one a press there picks) with room to its right.
    std::optional<core::Point> regionPoint(int layer, double room = 40) const;
    // The largest region's index.
    int largestRegion() const;
    std::uint32_t canvasPixel(core::Point page) const;
    std::uint32_t glitterPixel(core::Point page) const;
    // The screen's last frame, RGB at the device pixel of a page point.
    std::uint32_t screenPixel(core::Point page) const;

    std::filesystem::path storageFile(const std::string& name) const {
        return storage_.path() / name;
    }

    testsupport::TempDir storage_;
    std::unique_ptr<testsupport::Harness> h;
};

}  // namespace coloringscene
