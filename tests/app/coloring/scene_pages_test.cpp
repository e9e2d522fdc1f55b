// The coloring book's undo list, trash can, zoom and saved pages, through the whole program:
// strokes taken back in order on ordinary and slow devices, stickers thrown away with their
// undo entries, the six zoom places on a 4:3 screen, a table of missing and damaged page files
// each still opening a page that can be painted, and glitter sparkling again after a reload.
#include <gtest/gtest.h>

#include "Zentrova.h"
#include "common/DeviceInfo.h"
#include "platform/core/png_codec.h"
#include "platform/files/folder.h"
#include "scenes/ColoringBook/ColoringInterface/CB_Zoom_Selection.h"
#include "scenes/ColoringBook/Coloring_Painting.h"
#include "scenes/ColoringBook/Coloring_Stickers.h"
#include "tests/app/coloring/scene_fixture.h"

namespace coloringscene {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFF;

class BookPages : public SceneFixture {
  protected:
    // isSlow outlives the test, so it is put back here even when a failed ASSERT ends the test
    // early.
    void TearDown() override { DeviceInfo::isSlow = false; }
    // Opens the book on page 1 with the brush, and finds `n` places in its regions.
    std::vector<core::Point> openOnPage(int n) {
        openBook();
        closeChooser();
        std::vector<core::Point> spots;
        const int layers = static_cast<int>(book()->Painting()->Canvas.Layers().size());
        // Takes at most one spot from a region, in layer order, with 30 units of room for
        // strokeAt. Fewer than n come back when the regions run out, so callers check the count;
        // an n of 0 just opens the page.
        for (int i = 0; i < layers && static_cast<int>(spots.size()) < n; ++i)
            if (auto p = regionPoint(i, 30)) spots.push_back(*p);
        return spots;
    }
    void clearStorage() {
        for (const auto& entry : std::filesystem::directory_iterator(storage_.path()))
            std::filesystem::remove_all(entry.path());
    }
    // Six moves of 5 units each; painted() looks 10 units along, where the second move lands.
    void strokeAt(core::Point p) { stroke(p, {p.x + 30, p.y}, 6); }
    // Undo is tapped only after the More tab has had time to slide out. The brush is the selected
    // tool afterwards, whatever it was before.
    void undo() {
        tapPage(kMoreClosed);
        h->wait(0.6);
        tapPage(kUndo);
        h->frames(1);
        tapPage(kBrush);  // slides the tab closed again
        h->wait(0.6);
    }
    bool painted(core::Point p) const { return canvasPixel({p.x + 10, p.y}) != kWhite; }
};

TEST_F(BookPages, UndosTakeStrokesBackNewestFirstUpToTheLimit) {
    // The list holds one entry more than Max_Undos: 5 for the ordinary limit of 4 and 2 for the
    // slow one of 1. Six strokes on an ordinary device therefore lose the entry of the first, so
    // five undos take back strokes 6 to 2 and a sixth changes nothing. On a slow device three
    // strokes leave two entries, and two undos take back strokes 3 and 2.
    struct Row {
        bool slow;
        int strokes, undos;
        int paintedAfter;  // strokes still on the page
    } rows[] = {{false, 6, 5, 1}, {false, 6, 6, 1}, {true, 3, 2, 1}, {false, 2, 1, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.strokes) + " strokes, " + std::to_string(row.undos) +
                     " undos" + (row.slow ? " on a slow device" : ""));
        // The previous row's page would otherwise be loaded with its strokes on it.
        clearStorage();
        boot();
        DeviceInfo::isSlow = row.slow;
        const std::vector<core::Point> spots = openOnPage(row.strokes);
        ASSERT_EQ(static_cast<int>(spots.size()), row.strokes) << "regions enough";
        EXPECT_EQ(book()->Max_Undos(), row.slow ? 1 : 4);
        for (const core::Point& p : spots) strokeAt(p);
        for (const core::Point& p : spots) EXPECT_TRUE(painted(p));
        EXPECT_EQ(book()->Undos().size(), std::size_t(row.slow ? 2 : std::min(row.strokes, 5)));
        for (int i = 0; i < row.undos; ++i) undo();
        for (int k = 0; k < row.strokes; ++k)
            EXPECT_EQ(painted(spots[std::size_t(k)]), k < row.paintedAfter) << "stroke " << k + 1;
        // The program has to be gone before the next row empties the folder and boots, or two
        // would share it.
        shutDown();
        DeviceInfo::isSlow = false;
    }
}

TEST_F(BookPages, UndoMixesStrokesAndStickersAndLeavesTheGlitterAlone) {
    boot();
    const std::vector<core::Point> spots = openOnPage(3);
    ASSERT_EQ(spots.size(), 3u);
    // Glitter first, then a brush stroke, a sticker and another stroke.
    tapPage(kSpray);
    h->frames(1);
    stroke(spots[0], {spots[0].x + 30, spots[0].y}, 6);
    tapPage(kBrush);
    h->frames(1);
    strokeAt(spots[1]);
    tapPage(kSticker);
    h->frames(1);
    tapPage(kThumb0);
    h->frames(1);
    tapPage(kBrush);
    h->frames(1);
    strokeAt(spots[2]);
    ASSERT_EQ(book()->Stickers()->Stickers().size(), 1u);
    // A copy, because the book goes on working on its own layer; comparing the live one with
    // itself would prove nothing.
    const auto glitter = book()->Painting()->Glitter.Glitter_Grid()->clone();
    int marks = 0;
    for (int y = 0; y < glitter->height(); ++y)
        for (int x = 0; x < glitter->width(); ++x)
            if (glitter->getPixel32(x, y) == 0xFFCCCCCC) ++marks;
    ASSERT_GT(marks, 0);
    // One entry each for the spray stroke, the brush stroke, the sticker and the last stroke. The
    // three undos below take back the last three, and the spray's entry remains.
    const std::size_t entries = book()->Undos().size();
    EXPECT_EQ(entries, 4u);

    undo();
    EXPECT_FALSE(painted(spots[2]));
    EXPECT_EQ(book()->Stickers()->Stickers().size(), 1u);
    undo();
    EXPECT_EQ(book()->Stickers()->Stickers().size(), 0u) << "the sticker entry";
    EXPECT_TRUE(painted(spots[1]));
    undo();
    EXPECT_FALSE(painted(spots[1]));
    // The glitter layer is never part of an entry: every mark still sparkles, and the brush's
    // paint over the layer stays.
    const classic::BitmapData& now = *book()->Painting()->Glitter.Glitter_Grid();
    int differing = 0;
    for (int y = 0; y < now.height(); ++y)
        for (int x = 0; x < now.width(); ++x)
            if (now.getPixel32(x, y) != glitter->getPixel32(x, y)) ++differing;
    EXPECT_EQ(differing, 0);
}

TEST_F(BookPages, TheTrashCanTakesTheStickerAndItsUndoEntry) {
    boot();
    const std::vector<core::Point> spots = openOnPage(1);
    ASSERT_EQ(spots.size(), 1u);
    strokeAt(spots[0]);
    tapPage(kSticker);
    h->frames(1);
    tapPage(kThumb0);
    h->frames(1);
    ASSERT_EQ(book()->Undos().size(), 2u);
    pressPage(kCentre);
    EXPECT_EQ(book()->Update_Phase(), "Update_Stickers");
    // Ten even moves carry the sticker to the can; the fifth, for example, is at 909, 224.5.
    for (int i = 1; i <= 10; ++i)
        movePage({kCentre.x + (kTrash.x - kCentre.x) * i / 10,
                  kCentre.y + (kTrash.y - kCentre.y) * i / 10});
    h->frames(1);
    releasePage(kTrash);
    EXPECT_TRUE(h->logged("Delete Sticker"));
    EXPECT_TRUE(h->logged("RemovingUndo"));
    EXPECT_TRUE(book()->Stickers()->Stickers().empty());
    // Only the brush stroke's entry, of type Image, is left. Had the sticker's stayed, the next
    // undo would be spent on a sticker that is gone and the stroke would remain.
    ASSERT_EQ(book()->Undos().size(), 1u);
    EXPECT_EQ(book()->Undos().Entries()[0].type, "Image");
    tapPage(kBrush);
    h->frames(1);
    undo();
    EXPECT_FALSE(painted(spots[0])) << "the undo takes back the entry before it";
    // A tap that paints nothing still adds an entry.
    tapPage(spots[0]);
    h->frames(1);
    EXPECT_EQ(book()->Undos().size(), 1u);
}

TEST_F(BookPages, TheZoomShowsSixPartsOfTheVisibleBandOnA4x3Screen) {
    boot("tablet-4x3");
    openOnPage(0);
    EXPECT_DOUBLE_EQ(Zentrova::StageProportionScale, 171);
    EXPECT_DOUBLE_EQ(book()->Scene_Holder()->x(), -171);
    // On this screen the page shows from x 171 to 1195, a band 1024 wide, and at scale 2 each
    // place shows 512 by 384 of it. A page point p is drawn at 2p + x, so x -171 puts 171 at the
    // band's left edge (2 * 171 - 171 = 171), -1195 puts 683 there and -683 puts 427. A y of -768
    // brings 384 to the top.
    const struct {
        const char* code;
        double x, y;
    } rows[] = {{"TL", -171, 0},     {"TR", -1195, 0}, {"BL", -171, -768},
                {"BR", -1195, -768}, {"TM", -683, 0},  {"BM", -683, -768}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        tapPage(kZoom);
        h->frames(1);
        ASSERT_EQ(book()->Update_Phase(), "Awayting_Zoom_Selection_Input");
        tapPage({200, 384});  // no way back without a choice
        EXPECT_EQ(book()->Update_Phase(), "Awayting_Zoom_Selection_Input");
        // Finds the magnifier by its code; the loop has no other end, so a code put in the table
        // above must be in kCodes.
        std::size_t i = 0;
        while (std::string(CB_Zoom_Selection::kCodes[i]) != row.code) ++i;
        const auto& m = book()->ZoomSelectionScreen()->Magnifiers[i];
        tapPage({m->x(), m->y()});
        EXPECT_EQ(book()->Update_Phase(), "Awayting_Interface_Input");
        EXPECT_DOUBLE_EQ(book()->Drawing_Canvas_Holder()->scaleX(), 2);
        EXPECT_DOUBLE_EQ(book()->Drawing_Canvas_Holder()->x(), row.x);
        EXPECT_DOUBLE_EQ(book()->Drawing_Canvas_Holder()->y(), row.y);
        // The same button zooms out while the page is enlarged. The next row needs the page back
        // at scale 1, so that its first tap opens the zoom choice again.
        tapPage(kZoom);  // zoom out
        h->frames(1);
        EXPECT_DOUBLE_EQ(book()->Drawing_Canvas_Holder()->scaleX(), 1);
        EXPECT_DOUBLE_EQ(book()->Drawing_Canvas_Holder()->x(), 0);
    }
}

// A page picture of the page's size, one colour.
std::vector<std::uint8_t> pagePng(std::uint32_t rgb) {
    core::Image image(1366, 768);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1366; ++x) {
            // Splits the colour into bytes: 0xF7AE88 gives F7, AE and 88, and with alpha 255 the
            // page reads back as 0xFFF7AE88.
            std::uint8_t* p = image.pixel(x, y);
            p[0] = std::uint8_t(rgb >> 16), p[1] = std::uint8_t(rgb >> 8), p[2] = std::uint8_t(rgb);
            p[3] = 255;
        }
    return core::encodePng(image);
}

TEST_F(BookPages, MissingOrDamagedFilesStillOpenAPageThatCanBePainted) {
    // One sticker the book knows and one, 99, that it doesn't. The second is dropped on loading,
    // so a row with this layout expects one sticker, and the first one's 412.5 comes out as 412.
    const std::string twoStickers =
        "<Stickers>\n<ThisSticker>\n<IdIndex>2</IdIndex>\n<pX>412.5</pX>\n<pY>300</pY>\n"
        "<cS>1.5</cS>\n</ThisSticker>\n<ThisSticker>\n<IdIndex>99</IdIndex>\n<pX>700</pX>\n"
        "<pY>300</pY>\n<cS>1</cS>\n</ThisSticker>\n</Stickers>";
    const std::vector<std::uint8_t> garbage = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    const std::vector<std::uint8_t> pink = pagePng(0xF7AE88);
    // The canvas, layout and glitter fields say which files the program finds, and the last two
    // what the open page must show. The files fail independently: a damaged canvas gives a white
    // page but keeps its sticker, and a layout cut off in the middle gives no stickers but keeps
    // the canvas.
    struct Row {
        const char* what;
        const std::vector<std::uint8_t>* canvas;  // null: no file
        const char* layout;
        const std::vector<std::uint8_t>* glitter;
        std::uint32_t canvasPixel;
        std::size_t stickers;
    } rows[] = {
        {"no files", nullptr, nullptr, nullptr, kWhite, 0},
        {"canvas damaged", &garbage, twoStickers.c_str(), &pink, kWhite, 1},
        {"layout not XML", &pink, "<Stickers><ThisSticker><IdIndex>2", nullptr, 0xFFF7AE88, 0},
        {"an unknown sticker id", &pink, twoStickers.c_str(), nullptr, 0xFFF7AE88, 1},
        {"glitter missing", &pink, "<Stickers>\n</Stickers>", nullptr, 0xFFF7AE88, 0},
        {"glitter damaged", &pink, "<Stickers>\n</Stickers>", &garbage, 0xFFF7AE88, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const files::Folder storage(storage_.path(), true);
        // Clears what the last row's run left, and has to come before the files of this row are
        // written.
        clearStorage();
        if (row.canvas) storage.writeBytes("Dimbletots_Page_1.png", *row.canvas);
        if (row.layout) storage.writeText("Dimbletots_Sticker_1.xml", row.layout);
        if (row.glitter) storage.writeBytes("Dimbletots_Glitter_1.png", *row.glitter);
        boot();
        const std::vector<core::Point> spots = openOnPage(1);
        ASSERT_EQ(book()->Update_Phase(), "Awayting_Interface_Input");
        EXPECT_EQ(canvasPixel({5, 5}), row.canvasPixel);
        ASSERT_EQ(book()->Stickers()->Stickers().size(), row.stickers);
        if (row.stickers == 1) {
            const Sticker_Record& r = book()->Stickers()->Stickers()[0];
            EXPECT_EQ(r.id, 2);
            EXPECT_DOUBLE_EQ(r.sprite->x(), 412) << "whole units";
            EXPECT_DOUBLE_EQ(r.scale, 1.5);
        }
        // The pointer tells the row whose glitter file is a good picture; the others must start
        // with a plain opaque black layer.
        if (row.glitter != &pink) {
            EXPECT_EQ(glitterPixel({5, 5}), 0xFF000000u);
        }
        ASSERT_EQ(spots.size(), 1u);
        // The change is measured against the pixel as it was, not against white, because several
        // of the pages are pink.
        const std::uint32_t before = canvasPixel({spots[0].x + 10, spots[0].y});
        strokeAt(spots[0]);
        EXPECT_NE(canvasPixel({spots[0].x + 10, spots[0].y}), before) << "the page paints";
        shutDown();
    }
}

TEST_F(BookPages, GlitterSparklesAgainAfterThePageIsLoadedAgain) {
    boot();
    const std::vector<core::Point> spots = openOnPage(1);
    ASSERT_EQ(spots.size(), 1u);
    tapPage(kSpray);
    h->frames(1);
    stroke(spots[0], {spots[0].x + 30, spots[0].y + 10}, 10);
    stroke({spots[0].x, spots[0].y + 10}, {spots[0].x + 30, spots[0].y}, 10);
    const auto grid = book()->Painting()->Glitter.Glitter_Grid()->clone();
    // Away to page 2 and back: page 1 comes from its files.
    tapPage(kPages);
    h->frames(1);
    choosePage(2);
    // Page 2 has no saved glitter, so nothing sparkles there, and the count seen at the end must
    // come from page 1.
    EXPECT_EQ(book()->Painting()->Glitter.GlitCounter(), 0);
    tapPage(kPages);
    h->frames(1);
    choosePage(1);
    const classic::BitmapData& now = *book()->Painting()->Glitter.Glitter_Grid();
    int marks = 0, differing = 0;
    for (int y = 0; y < now.height(); ++y)
        for (int x = 0; x < now.width(); ++x) {
            if (now.getPixel32(x, y) != grid->getPixel32(x, y)) ++differing;
            if (now.getPixel32(x, y) == 0xFFCCCCCC) ++marks;
        }
    EXPECT_EQ(differing, 0) << "the glitter layer comes back bit for bit";
    ASSERT_GT(marks, 0);
    // Idle frames sample the layer; with this many marks sparkles rise within a second.
    h->wait(1);
    EXPECT_GT(book()->Painting()->Glitter.GlitCounter(), 0);
}

}  // namespace
}  // namespace coloringscene
