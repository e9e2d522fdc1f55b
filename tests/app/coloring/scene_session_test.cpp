// A child's session from the menu, on a 16:9, a 4:3 and a 2:1 screen: page 3 painted with
// every tool and filled, stickers added and pinched, an undo, the zoom, another page, home
// and back again: page 3 comes back exactly as it was left and its icon in the chooser
// shows it. Screenshots go to the build folder's screenshots/ for looking at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/classic/stage.h"
#include "platform/core/png_codec.h"
#include "platform/files/folder.h"
#include "scenes/ColoringBook/ColoringInterface/CB_Interface_HUD.h"
#include "scenes/ColoringBook/ColoringInterface/CB_Page_Selection.h"
#include "scenes/ColoringBook/ColoringInterface/CB_Zoom_Selection.h"
#include "scenes/ColoringBook/Coloring_Painting.h"
#include "scenes/ColoringBook/Coloring_Stickers.h"
#include "scenes/ColoringBook/Page_Icon_Manager.h"
#include "scenes/Menu.h"
#include "tests/app/coloring/scene_fixture.h"

namespace coloringscene {
namespace {

struct Kept_Sticker {
    int id;
    int x, y;
    double scale;
    bool operator==(const Kept_Sticker&) const = default;
};

std::vector<Kept_Sticker> keptStickers() {
    std::vector<Kept_Sticker> out;
    for (const Sticker_Record& r : book()->Stickers()->Stickers())
        out.push_back({r.id, int(r.sprite->x()), int(r.sprite->y()), r.scale});
    return out;
}

// The picture of the given size inside a chooser icon.
const classic::BitmapData* iconPicture(const classic::DisplayObject& object, int width,
                                       int height) {
    if (auto* bitmap = dynamic_cast<const classic::Bitmap*>(&object)) {
        const auto& data = bitmap->bitmapData();
        if (data && data->width() == width && data->height() == height) return data.get();
    }
    if (auto* container = dynamic_cast<const classic::DisplayObjectContainer*>(&object))
        for (const auto& child : container->children())
            if (const auto* found = iconPicture(*child, width, height)) return found;
    return nullptr;
}

class Session : public SceneFixture, public ::testing::WithParamInterface<const char*> {
  protected:
    void shot(const std::string& what) {
        const char* build = std::getenv("VARDEL2_BUILD_DIR");
        const std::filesystem::path dir =
            std::filesystem::path(build ? build : ".") / "screenshots";
        std::filesystem::create_directories(dir);
        const std::string aspect = GetParam() == std::string("desktop")      ? "16x9"
                                   : GetParam() == std::string("tablet-4x3") ? "4x3"
                                                                             : "2x1";
        EXPECT_TRUE(h->shot(dir / ("coloring_" + aspect + "_" + what + ".png")));
    }
    void tapMenuButton() {
        auto menu = std::dynamic_pointer_cast<Menu>(root()->activeScene());
        ASSERT_NE(menu, nullptr);
        auto button = menu->button("coloringEnter");
        ASSERT_NE(button, nullptr);
        const gpu::Point at = button->localToGlobal({button->pivotX(), button->pivotY()});
        h->tap(at.x, at.y);
        ASSERT_TRUE(runUntil([] {
            auto b = book();
            return b && b->Update_Phase() == "Awayting_Page_Selection_Input";
        }));
    }
    void useTool(core::Point tool) {
        tapPage(tool);
        h->frames(1);
    }
};

TEST_P(Session, APageComesBackAsItWasLeftAndItsIconShowsIt) {
    boot(GetParam());
    // Every frame the classic layer draws only where it changed is checked against the
    // whole frame drawn again: anything left stale differs by far more than the few levels
    // by which the anti-aliased edge of a pinched sticker may differ.
    classic::Layer& layer = classic::Layer::instance();
    layer.setCheckPartialFrames(true, 32);
    const int partialBefore = layer.partialFrames();
    const int mismatchesBefore = layer.partialFrameMismatches();
    tapMenuButton();
    shot("chooser");
    choosePage(3);

    // Every tool, each in a region of its own where there are enough.
    const auto& layers = book()->Painting()->Canvas.Layers();
    std::vector<core::Point> spots;
    for (int i = 0; i < static_cast<int>(layers.size()) && spots.size() < 7; ++i)
        if (auto p = regionPoint(i, 60)) spots.push_back(*p);
    ASSERT_GE(spots.size(), 3u);
    const auto spot = [&](std::size_t k) { return spots[k % spots.size()]; };
    const core::Point tools[] = {kBrush, kCrayon, kChalk, kSpray, kEraser};
    for (std::size_t k = 0; k < 5; ++k) {
        useTool(tools[k]);
        // A colour of its own for each tool.
        const double swatchX[] = {503, 903, 403, 0, 0};
        if (swatchX[k] > 0) {
            tapPage({swatchX[k], kSwatch2.y});
            h->frames(1);
        }
        const core::Point from = spot(k);
        stroke(from, {from.x + 60, from.y + 10}, 12);
        stroke({from.x, from.y + 10}, {from.x + 60, from.y}, 12);
    }
    useTool(kBucket);
    tapPage({853, kSwatch2.y});
    h->frames(1);
    tapPage(spot(5));
    h->frames(2);
    EXPECT_NE(canvasPixel(spot(5)), 0xFFFFFFFFu) << "filled";
    h->wait(0.5);
    shot("painted");

    // Two stickers; the second one pinched bigger with a second finger.
    useTool(kSticker);
    tapPage(kThumb0);
    h->frames(1);
    tapPage(kThumb1);
    h->frames(1);
    ASSERT_EQ(book()->Stickers()->Stickers().size(), 2u);
    pressPage(kCentre, 0);
    pressPage({kCentre.x + 100, kCentre.y}, 1);
    for (int i = 1; i <= 5; ++i) {
        movePage({kCentre.x + 10 * i, kCentre.y - 5 * i}, 0);
        movePage({kCentre.x + 100 + 20 * i, kCentre.y}, 1);
    }
    h->frames(1);
    shot("sticker-pinched");
    releasePage({kCentre.x + 50, kCentre.y - 25}, 0);
    releasePage({kCentre.x + 200, kCentre.y}, 1);
    h->frames(1);
    const Sticker_Record& pinched = book()->Stickers()->Stickers()[1];
    EXPECT_GT(pinched.scale, 1.3);
    EXPECT_NE(pinched.sprite->x(), 683) << "moved while pinching";
    // A third sticker, then an undo takes it back.
    tapPage({kThumb1.x + 85, kThumb1.y});
    h->frames(1);
    ASSERT_EQ(book()->Stickers()->Stickers().size(), 3u);
    tapPage(kMoreClosed);
    h->wait(0.6);
    tapPage(kUndo);
    h->frames(1);
    EXPECT_EQ(book()->Stickers()->Stickers().size(), 2u);

    // The zoom on the top-right part and out again (not in the sticker mode); the brush
    // also slides the More tab closed.
    useTool(kBrush);
    h->wait(0.6);
    tapPage(kZoom);
    h->frames(1);
    ASSERT_EQ(book()->Update_Phase(), "Awayting_Zoom_Selection_Input");
    h->wait(0.5);
    shot("zoom-chooser");
    const auto& tr = book()->ZoomSelectionScreen()->Magnifiers[1];
    tapPage({tr->x(), tr->y()});
    h->frames(1);
    EXPECT_DOUBLE_EQ(book()->Drawing_Canvas_Holder()->scaleX(), 2);
    h->wait(0.5);
    shot("zoomed");
    tapPage(kZoom);
    h->frames(1);
    EXPECT_DOUBLE_EQ(book()->Drawing_Canvas_Holder()->scaleX(), 1);

    const auto canvas = book()->Painting()->Canvas_Data().clone();
    const auto glitter = book()->Painting()->Glitter.Glitter_Grid()->clone();
    const std::vector<Kept_Sticker> stickers = keptStickers();

    // Another page, then home, then back to page 3.
    tapPage(kPages);
    h->frames(1);
    ASSERT_EQ(book()->Update_Phase(), "Awayting_Page_Selection_Input");
    shot("chooser-after");
    choosePage(1);
    tapPage(kHome);
    ASSERT_TRUE(
        runUntil([] { return root()->activeScene() && root()->activeScene()->name() == "Menu"; }));
    h->wait(1);
    tapMenuButton();

    // The chooser's icon of page 3 is the one saved when the page was left.
    const auto saved = files::Folder(storage_.path(), false)
                           .readBytes(Page_Icon_Manager::IconFileName("Dimbletots", 3));
    ASSERT_TRUE(saved.has_value());
    const auto savedIcon = core::decodePng(*saved);
    ASSERT_TRUE(savedIcon.has_value());
    const auto& iconSprite = book()->Page_Selection_Hud()->Page_Selection_Array.at(2);
    const classic::BitmapData* shown =
        iconPicture(*iconSprite, savedIcon->width, savedIcon->height);
    ASSERT_NE(shown, nullptr);
    // Opaque and clear pixels must match exactly (the mask's soft edge is left out).
    int same = 0, compared = 0, coloured = 0;
    for (int y = 0; y < savedIcon->height; ++y)
        for (int x = 0; x < savedIcon->width; ++x) {
            const std::uint8_t* a = savedIcon->pixel(x, y);
            if (a[3] != 0 && a[3] != 255) continue;
            ++compared;
            const std::uint32_t argb =
                0xFF000000u | std::uint32_t(a[0]) << 16 | std::uint32_t(a[1]) << 8 | a[2];
            if (a[3] == 0 ? (shown->getPixel32(x, y) >> 24) == 0 : shown->getPixel32(x, y) == argb)
                ++same;
            if (a[3] > 200 && !(a[0] > 240 && a[1] > 240 && a[2] > 240)) ++coloured;
        }
    EXPECT_EQ(same, compared);
    EXPECT_GT(compared, savedIcon->width * savedIcon->height * 9 / 10);
    EXPECT_GT(coloured, 500) << "the icon shows the painted page";

    choosePage(3);
    const classic::BitmapData& back = book()->Painting()->Canvas_Data();
    int differing = 0;
    for (int y = 0; y < back.height(); ++y)
        for (int x = 0; x < back.width(); ++x)
            if (back.getPixel32(x, y) != canvas->getPixel32(x, y)) ++differing;
    EXPECT_EQ(differing, 0) << "the canvas comes back bit for bit";
    const classic::BitmapData& grid = *book()->Painting()->Glitter.Glitter_Grid();
    differing = 0;
    for (int y = 0; y < grid.height(); ++y)
        for (int x = 0; x < grid.width(); ++x)
            if (grid.getPixel32(x, y) != glitter->getPixel32(x, y)) ++differing;
    EXPECT_EQ(differing, 0) << "the glitter layer too";
    EXPECT_EQ(keptStickers(), stickers);
    h->wait(0.5);
    shot("page-again");
    EXPECT_GT(layer.partialFrames(), partialBefore + 100) << "most frames drawn in part";
    EXPECT_EQ(layer.partialFrameMismatches(), mismatchesBefore)
        << "a frame drawn in part differs from the whole frame";
    layer.setCheckPartialFrames(false);
}

INSTANTIATE_TEST_SUITE_P(Screens, Session, ::testing::Values("desktop", "tablet-4x3", "wide-2x1"),
                         [](const auto& param) {
                             return std::string(param.param) == "desktop"      ? "Wide16x9"
                                    : std::string(param.param) == "tablet-4x3" ? "Tablet4x3"
                                                                               : "Wide2x1";
                         });

}  // namespace
}  // namespace coloringscene
