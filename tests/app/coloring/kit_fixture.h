#pragma once
// The coloring book's interface kit on its own, headless, on the generated pack: a host
// without the rest of the application, the interface sheets, the size previews and the page
// icons loaded as the coloring scene loads them, and a page holder on the native stage,
// scaled and placed for the screen as the scene places it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/classic/bitmap.h"
#include "scenes/ColoringBook/External_PNG_Sheet_Manager.h"
#include "scenes/ColoringBook/Page_Icon_Manager.h"
#include "tests/support/harness.h"

namespace coloringtest {

// The palette of the coloring book, in strip order.
extern const std::vector<std::uint32_t> kPalette;

class KitFixture : public ::testing::Test {
  protected:
    // A screen of the given size in device pixels (16:9 by default).
    explicit KitFixture(int screenWidth = 1366, int screenHeight = 768);
    ~KitFixture() override;

    // Loads the interface sheets (and the size previews) and runs until their callback.
    void loadSheets();
    // Builds and prepares a page-icon manager from the sheets and runs until it is ready.
    std::unique_ptr<Page_Icon_Manager> loadIcons();
    // Runs frames until `done` holds; fails the test after `maxSeconds` of virtual time.
    bool runUntil(const std::function<bool()>& done, double maxSeconds = 30);
    void frames(int n) { harness_.frames(n); }
    void seconds(double s) { harness_.wait(s); }

    // The stage position (device pixels) of a page position.
    core::Point at(double pageX, double pageY) const;
    // Puts an object into the page holder.
    void show(const classic::DisplayObjectPtr& object);
    // A white page with a few stickers, as behind the HUD in the coloring book.
    void addPaintedPage();
    // Saves the native stage as PNG under the build folder's coloring-kit-shots/.
    std::filesystem::path shot(const std::string& name);

    int screenWidth_, screenHeight_;
    testsupport::Harness harness_;
    std::unique_ptr<External_PNG_Sheet_Manager> core_;
    std::unique_ptr<External_PNG_Sheet_Manager> scaler_;
    std::unique_ptr<External_PNG_Sheet_Manager> stickers_;
    std::shared_ptr<classic::Sprite> holder_;
    std::shared_ptr<classic::Sprite> page_;
};

}  // namespace coloringtest
