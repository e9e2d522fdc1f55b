// The kit's test scene: the HUD over a painted page, the page chooser and the zoom chooser,
// at 16:9 and 4:3, saved as pictures (build folder, coloring-kit-shots/) for looking at, and
// checked where the controls must show on the screen.
#include <gtest/gtest.h>

#include "Zentrova.h"
#include "platform/classic/stage.h"
#include "scenes/ColoringBook/ColoringInterface/CB_Interface_HUD.h"
#include "scenes/ColoringBook/ColoringInterface/CB_Loading_Screen.h"
#include "scenes/ColoringBook/ColoringInterface/CB_Page_Selection.h"
#include "scenes/ColoringBook/ColoringInterface/CB_Zoom_Selection.h"
#include "tests/app/coloring/kit_fixture.h"

namespace coloringtest {
namespace {

template <int W, int H>
class KitScene : public KitFixture {
  protected:
    KitScene() : KitFixture(W, H) {}
    void SetUp() override {
        loadSheets();
        addPaintedPage();
        hud = std::make_shared<CB_Interface_HUD>(*core_, kPalette, scaler_.get());
        show(hud);
    }
    void tap(double x, double y) {
        hud->Down(at(x, y));
        frames(1);
        hud->Up(at(x, y));
    }
    std::string name(const std::string& what) const {
        return what + (W * 3 == H * 4 ? "-4x3" : "-16x9");
    }
    core::Image frame() const { return classic::Layer::instance().renderImage(W, H); }
    static std::uint32_t pixel(const core::Image& image, core::Point p) {
        const std::uint8_t* c = image.pixel(int(p.x), int(p.y));
        return std::uint32_t(c[3]) << 24 | std::uint32_t(c[0]) << 16 | std::uint32_t(c[1]) << 8 |
               c[2];
    }
    // Every control must be drawn: opaque, and not the white page.
    void expectDrawnAt(const core::Image& image, double pageX, double pageY, const char* what) {
        const std::uint32_t p = pixel(image, at(pageX, pageY));
        EXPECT_EQ(p >> 24, 0xFFu) << what;
        EXPECT_NE(p & 0xFFFFFF, 0xFFFFFFu) << what;
    }
    void walkThrough() {
        // The More tab open.
        tap(226, 30);
        seconds(0.6);
        auto image = frame();
        shot(name("hud-more-open"));
        expectDrawnAt(image, 226, 112, "the Undo button");
        expectDrawnAt(image, 180, 700, "the toolbar's left end");
        expectDrawnAt(image, 1185, 700, "the toolbar's right end");
        expectDrawnAt(image, 1135, 60, "the zoom toggle");
        // The colour strip scrolled by a drag.
        const core::Point swatch{453, 656};
        hud->Down(at(swatch.x, swatch.y));
        core::Point last = swatch;
        for (int i = 0; i < 12; ++i) {
            const core::Point next{last.x - 20, last.y};
            hud->Move(at(next.x, next.y), at(last.x, last.y));
            frames(1);
            last = next;
        }
        hud->Up(at(last.x, last.y));
        seconds(0.6);
        EXPECT_DOUBLE_EQ(hud->Bottom_Tab->Color_Scroll->Scroll(), -240);
        shot(name("colour-strip-scrolled"));
        // The size popup over the crayon.
        tap(560, 728);
        seconds(0.3);
        image = frame();
        shot(name("size-popup"));
        expectDrawnAt(image, 560, 583, "the middle size box");
        // The erase-all box.
        tap(1075, 750);  // a press on the plate closes the popup
        hud->Down(at(226, 30));
        hud->Up(at(226, 30));
        seconds(0.6);
        hud->Down(at(226, 40));
        hud->Up(at(226, 40));
        seconds(0.6);
        image = frame();
        shot(name("erase-all-box"));
        EXPECT_TRUE(hud->Box_Showing());
        expectDrawnAt(image, 683, 384, "the box");
        hud->Down(at(828, 449));
        // The page chooser over everything.
        auto icons = loadIcons();
        auto chooser = std::make_shared<CB_Page_Selection>(*core_, *icons, "Dimbletots");
        chooser->Activate_Bar();
        hud->removeFromParent();
        show(chooser);
        chooser->Click_Bar(at(696, 525));
        chooser->Up_Bar(at(696, 525));
        seconds(0.6);
        image = frame();
        shot(name("page-chooser"));
        expectDrawnAt(image, 696, 525, "page icon 5");
        expectDrawnAt(image, chooser->Home->x(), 135, "Home");
        expectDrawnAt(image, chooser->Close->x(), 135, "Close");
        chooser->removeFromParent();
        // The zoom chooser, a part pressed.
        show(hud);
        auto zoom = std::make_shared<CB_Zoom_Selection>(*core_);
        hud->removeFromParent();
        show(zoom);
        const auto& tr = *zoom->Magnifiers[1];
        zoom->Down(at(tr.x(), tr.y()));
        seconds(0.6);
        image = frame();
        shot(name("zoom-chooser"));
        expectDrawnAt(image, tr.x(), tr.y(), "the top right magnifier");
        zoom->Destroy();
        zoom->removeFromParent();
        // The loading cover.
        auto cover = std::make_shared<CB_Loading_Screen>();
        show(cover);
        shot(name("loading-cover"));
        cover->Destroy();
        cover->removeFromParent();
        chooser->Dispose_Bar();
        icons->Purge_Assets();
        icons->Kill_Me();
        hud->Destroy();
    }
    std::shared_ptr<CB_Interface_HUD> hud;
};

using Wide = KitScene<1366, 768>;
using Tablet = KitScene<1024, 768>;

TEST_F(Wide, EveryScreenOfTheKitShowsItsControls) {
    walkThrough();
}

TEST_F(Tablet, EveryScreenOfTheKitShowsItsControlsInsideThe4x3Band) {
    EXPECT_DOUBLE_EQ(Zentrova::StageProportionScale, 171);
    EXPECT_DOUBLE_EQ(holder_->x(), -171);
    // The toolbar's plate spans the whole visible band.
    auto image = frame();
    EXPECT_EQ(pixel(image, {2, 700}) >> 24, 0xFFu);
    EXPECT_EQ(pixel(image, {1021, 700}) >> 24, 0xFFu);
    walkThrough();
}

}  // namespace
}  // namespace coloringtest
