/*
 * Drives the coloring book inside a headless run of the whole program and reads back what it did.
 * A test boots to the menu, opens the book and touches it in page units; a touch goes to device
 * pixels through the book's scene holder, then to stage units through the viewport, before the
 * harness gets it. Waiting means running frames until a phase or scene is reached. The scene is
 * looked up at call time and not held, so the page helpers need the book to be the active scene.
 */
#include "tests/app/coloring/scene_fixture.h"

#include "boot.h"
#include "platform/assets/load_pump.h"
#include "platform/classic/stage.h"
#include "platform/core/clock.h"
#include "platform/core/viewport.h"
#include "platform/gpu/display_layer.h"
#include "platform/host/runtime.h"
#include "scenes/ColoringBook/ColoringInterface/CB_Page_Selection.h"
#include "scenes/ColoringBook/Coloring_Painting.h"
#include "scenes/Menu.h"

namespace coloringscene {

// Null while no display layer is current or its root is of another type, so code that polls during
// start-up has to test the result.
Root* root() {
    auto* layer = gpu::DisplayLayer::current();
    return layer ? dynamic_cast<Root*>(layer->root().get()) : nullptr;
}

// Null unless the book is the active scene. The result shares ownership, so a test that keeps it
// keeps the book alive.
std::shared_ptr<Coloring_Book_Scene> book() {
    Root* r = root();
    return r ? std::dynamic_pointer_cast<Coloring_Book_Scene>(r->activeScene()) : nullptr;
}

SceneFixture::~SceneFixture() {
    shutDown();
}

void SceneFixture::shutDown() {
    h.reset();
}

// The condition is tested first, so one that already holds costs no frame. The limit counts on the
// virtual clock, and an exited program ends the wait early. The failure added here doesn't stop
// the test; the false result lets the caller's ASSERT_TRUE do that.
bool SceneFixture::runUntil(const std::function<bool()>& done, double maxSeconds) {
    const double end = core::VirtualClock::instance().seconds() + maxSeconds;
    while (!done()) {
        if (core::VirtualClock::instance().seconds() > end || h->exited()) {
            ADD_FAILURE() << "condition not met within " << maxSeconds << " s";
            return false;
        }
        assets::waitForLoadActivity(2);
        h->frames(1);
    }
    return true;
}

void SceneFixture::boot(const std::string& device, std::vector<std::string> args) {
    app::resetSettings();
    testsupport::HarnessOptions options;
    options.device = device;
    options.args = {"--storage-dir", storage_.path().string()};
    options.args.insert(options.args.end(), args.begin(), args.end());
    // The new harness is built before the assignment lets go of an old one, so a test that boots
    // twice calls shutDown in between.
    h = std::make_unique<testsupport::Harness>(options);
    ASSERT_TRUE(runUntil([] {
        Root* r = root();
        auto menu = r ? std::dynamic_pointer_cast<Menu>(r->activeScene()) : nullptr;
        return menu && menu->built();
    }));
    h->wait(0.7);
}

void SceneFixture::openBook() {
    root()->activeScene()->dispatchEventWith(Root::LOAD_COLOR, true);
    ASSERT_TRUE(runUntil([] {
        auto b = book();
        return b && b->Update_Phase() == "Awayting_Page_Selection_Input";
    }));
}

core::Point SceneFixture::device(core::Point page) const {
    return book()->Scene_Holder()->localToGlobal(page);
}

// The viewport is worked out from the current output size on each call, so touches still land
// after a window resize.
core::Point SceneFixture::stage(core::Point page) const {
    const host::Runtime& rt = host::Runtime::instance();
    const core::Viewport view = core::Viewport::cover(rt.outputWidth(), rt.outputHeight());
    const core::Point d = device(page);
    return {view.toStageX(d.x), view.toStageY(d.y)};
}

void SceneFixture::tapPage(core::Point p) {
    const core::Point s = stage(p);
    h->tap(s.x, s.y);
}
void SceneFixture::pressPage(core::Point p, int id) {
    const core::Point s = stage(p);
    h->press(s.x, s.y, id);
}
void SceneFixture::movePage(core::Point p, int id) {
    const core::Point s = stage(p);
    h->move(s.x, s.y, id);
}
void SceneFixture::releasePage(core::Point p, int id) {
    const core::Point s = stage(p);
    h->release(s.x, s.y, id);
}

void SceneFixture::stroke(core::Point from, core::Point to, int steps) {
    pressPage(from);
    // t runs from 1/steps to 1, so the last move is already at the end point. With 8 steps from x
    // 100 to x 140 the moves fall on 105, 110 and so on to 140.
    for (int i = 1; i <= steps; ++i) {
        const double t = double(i) / steps;
        movePage({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    releasePage(to);
    h->frames(1);
}

core::Point SceneFixture::iconCentre(int page) const {
    CB_Page_Selection* chooser = book()->Page_Selection_Hud();
    const auto& icon = chooser->Page_Selection_Array.at(std::size_t(page - 1));
    const core::Point d = icon->localToGlobal({icon->width() / 2, icon->height() / 2});
    return book()->Scene_Holder()->globalToLocal(d);
}

core::Point SceneFixture::chooserHome() const {
    return {book()->Page_Selection_Hud()->Home->x(), 135};
}

void SceneFixture::closeChooser() {
    CB_Page_Selection* chooser = book()->Page_Selection_Hud();
    tapPage({chooser->Close->x(), 135});
    ASSERT_EQ(book()->Update_Phase(), "Awayting_Interface_Input");
}

void SceneFixture::choosePage(int page) {
    tapPage(iconCentre(page));
    ASSERT_TRUE(runUntil([] { return book()->Update_Phase() == "Awayting_Interface_Input"; }));
    ASSERT_EQ(book()->Current_Coloring_Page(), page);
}

// Scans the region's box in steps of 6 and takes the first point where 15 probes all pick this
// layer: with room 40, at 0, 10, 20, 30 and 40 to the right, each 6 above, level and 6 below. An
// index out of range, or a region without such a point inside the HUD limits, gives nullopt.
std::optional<core::Point> SceneFixture::regionPoint(int layer, double room) const {
    Coloring_Canvas& canvas = book()->Painting()->Canvas;
    const auto& layers = canvas.Layers();
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return std::nullopt;
    const Canvas_Layer& l = layers[std::size_t(layer)];
    std::optional<core::Point> found;
    // Away from the HUD: below the More tab and the zoom toggle, above the toolbar.
    for (double y = std::max(150.0, double(l.y) + 4); y < std::min(540.0, l.y + l.height) && !found;
         y += 6) {
        for (double x = std::max(300.0, double(l.x) + 4);
             x < std::min(1050.0, l.x + l.width - room) && !found; x += 6) {
            bool inside = true;
            for (double dx = 0; dx <= room && inside; dx += room / 4)
                for (double dy = -6; dy <= 6 && inside; dy += 6)
                    inside = canvas.Select_Layer({x + dx, y + dy}) == layer;
            if (inside) found = core::Point{x, y};
        }
    }
    return found;
}

// Size is the area of the region's box, not of its shape. The area test comes first, so the point
// scan runs only for a region that would beat the best so far. The result is -1 when no region has
// a free point.
int SceneFixture::largestRegion() const {
    const auto& layers = book()->Painting()->Canvas.Layers();
    int best = -1;
    double area = 0;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const double a = layers[i].width * layers[i].height;
        if (a > area && regionPoint(static_cast<int>(i))) {
            area = a;
            best = static_cast<int>(i);
        }
    }
    return best;
}

std::uint32_t SceneFixture::canvasPixel(core::Point page) const {
    return book()->Painting()->Canvas_Data().getPixel32(int(page.x), int(page.y));
}

std::uint32_t SceneFixture::glitterPixel(core::Point page) const {
    const classic::BitmapData* grid = book()->Painting()->Glitter.Glitter_Grid();
    return grid ? grid->getPixel32(int(page.x), int(page.y)) : 0;
}

std::uint32_t SceneFixture::screenPixel(core::Point page) const {
    const core::Image image = h->frame();
    const core::Point d = device(page);
    const std::uint8_t* c = image.pixel(int(d.x), int(d.y));
    // No alpha is packed, so black compares equal to 0x000000 and not to 0xFF000000.
    return std::uint32_t(c[0]) << 16 | std::uint32_t(c[1]) << 8 | c[2];
}

}  // namespace coloringscene
