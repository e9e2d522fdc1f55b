// The coloring book's stickers, undo list, zoom and snapshot on their own, over the pack's
// big sticker sheet on a 1366 x 768 screen (device pixels and page units coincide there).
#include <gtest/gtest.h>

#include "scenes/ColoringBook/Coloring_Snapshot.h"
#include "scenes/ColoringBook/Coloring_Stickers.h"
#include "scenes/ColoringBook/Coloring_Undo.h"
#include "scenes/ColoringBook/Coloring_Zoom.h"
#include "tests/app/coloring/kit_fixture.h"

namespace coloringtest {
namespace {

// Puts one sticker layer on the page and lets a test build sticker managers over it. Managers made
// in the same test share that layer, so the first must be disposed of before the layer's child
// count says anything about the second.
class Stickers : public KitFixture {
  protected:
    void SetUp() override {
        loadSheets();
        layer = classic::Sprite::create();
        show(layer);
    }
    std::unique_ptr<Coloring_Stickers> make(bool slow) {
        auto s = std::make_unique<Coloring_Stickers>(*stickers_, slow);
        // Two parents are handed over: stickers rest in the layer, and the selected one moves to
        // the holder while it is dragged.
        s->Attach(layer, holder_);
        return s;
    }
    std::shared_ptr<classic::Sprite> layer;
};

TEST_F(Stickers, APageTakesOneMoreStickerThanItsLimitFromTheStripAndFromAFile) {
    // The 60 attempts below exceed both counts, so the loops do run into the limit. A slow device
    // lowers the count for the strip to 4 but leaves stickers read from a file at 51, so a saved
    // page is not cut short there.
    struct Row {
        bool slow;
        int fromStrip;  // how many the strip adds
        int fromFile;
    } rows[] = {{false, 51, 51}, {true, 4, 51}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.slow ? "slow device" : "ordinary device");
        auto strip = make(row.slow);
        int added = 0;
        // The id cycles through 1 to 28, which are known pictures, so a refusal can come from the
        // count alone.
        for (int i = 0; i < 60; ++i)
            if (!strip->Create_Sticker(1 + i % 28).empty()) ++added;
        EXPECT_EQ(added, row.fromStrip);
        EXPECT_EQ(layer->numChildren(), row.fromStrip);
        strip->Disposing_Stickers();
        EXPECT_EQ(layer->numChildren(), 0);

        auto file = make(row.slow);
        added = 0;
        for (int i = 0; i < 60; ++i)
            if (file->Create_Premade_Sticker(1 + i % 28, {100.0 + i, 200}, 1)) ++added;
        EXPECT_EQ(added, row.fromFile);
        file->Disposing_Stickers();
    }
}

TEST_F(Stickers, StickersFromTheStripStartAtThePageCentreNamedByACounterThatNeverGoesBack) {
    auto s = make(false);
    EXPECT_EQ(s->Create_Sticker(3), "Stick_0");
    EXPECT_EQ(s->Create_Sticker(4), "Stick_1");
    EXPECT_TRUE(s->Remove_Sticker_By_Name("Stick_0"));
    EXPECT_FALSE(s->Remove_Sticker_By_Name("Stick_0"));
    // One sticker is left at this point, yet the name is Stick_2 and not Stick_1: names come from
    // a counter and not from the list's size. Undo entries refer to stickers by name, so a reused
    // name could point at the wrong one.
    EXPECT_EQ(s->Create_Sticker(5), "Stick_2");
    const Sticker_Record& r = s->Stickers().back();
    // Half of the 1366 x 768 page.
    EXPECT_DOUBLE_EQ(r.sprite->x(), 683);
    EXPECT_DOUBLE_EQ(r.sprite->y(), 384);
    EXPECT_DOUBLE_EQ(r.scale, 1);
    EXPECT_EQ(r.id, 5);
    // The picture is centred on the sprite.
    const auto& picture = r.sprite->getChildAt(0);
    EXPECT_DOUBLE_EQ(picture->x(), -picture->width() / 2);
    EXPECT_DOUBLE_EQ(picture->y(), -picture->height() / 2);
}

TEST_F(Stickers, UnknownIdsAndBadValuesFromAFileAreRefusedOrHeldInRange) {
    auto s = make(false);
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Known ids run from 1 to 28. A position that is infinite, not a number or as large as 1e12
    // refuses the sticker, while one slightly off the page, such as (-40, 800), is taken. A bad
    // scale does not refuse it: 0.1 is raised to 0.5, 7 is lowered to 2 and NaN becomes 1.
    // keptScale is not read where taken is false.
    struct Row {
        int id;
        core::Point at;
        double scale;
        bool taken;
        double keptScale;
    } rows[] = {
        {0, {10, 10}, 1, false, 0},    {-3, {10, 10}, 1, false, 0},
        {29, {10, 10}, 1, false, 0},   {1, {inf, 10}, 1, false, 0},
        {1, {10, nan}, 1, false, 0},   {1, {1e12, 10}, 1, false, 0},
        {1, {10, 10}, 0.1, true, 0.5}, {1, {10, 10}, 7, true, 2},
        {1, {10, 10}, nan, true, 1},   {2, {-40, 800}, 1.25, true, 1.25},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("id " + std::to_string(row.id) + " scale " + std::to_string(row.scale));
        const std::size_t before = s->Stickers().size();
        EXPECT_EQ(s->Create_Premade_Sticker(row.id, row.at, row.scale), row.taken);
        // Fatal on purpose: if the list had not grown, back() below would be an earlier sticker
        // or, on an empty list, undefined.
        ASSERT_EQ(s->Stickers().size(), before + (row.taken ? 1 : 0));
        if (row.taken) {
            EXPECT_DOUBLE_EQ(s->Stickers().back().scale, row.keptScale);
            EXPECT_DOUBLE_EQ(s->Stickers().back().sprite->scaleX(), row.keptScale);
        }
    }
    EXPECT_TRUE(s->Create_Sticker(29).empty()) << "an id without a picture from the strip";
}

TEST_F(Stickers, ThePressPicksTheNewestUnderItEvenAfterAnOlderOneWasDraggedOverIt) {
    auto s = make(false);
    // Both start at the page centre, one exactly over the other, so the first press has two
    // candidates.
    const std::string older = s->Create_Sticker(1), newer = s->Create_Sticker(2);
    // The newer one off to the right.
    ASSERT_TRUE(s->Click_Sticker(at(683, 384)));
    EXPECT_EQ(s->Selected()->sprite->name(), newer);
    EXPECT_EQ(s->Selected()->sprite->parent(), holder_.get()) << "lifted above the HUD";
    EXPECT_EQ(s->Selected()->sprite->getChildAt(0), s->Selected()->frame) << "the green frame";
    s->Update_Sticker(at(983, 384));
    EXPECT_TRUE(s->Drop_Sticker(false).empty());
    EXPECT_DOUBLE_EQ(s->Stickers()[1].sprite->x(), 983);
    // The older one grabbed 10 units right of its centre keeps that spot under the finger.
    ASSERT_TRUE(s->Click_Sticker(at(693, 384)));
    EXPECT_EQ(s->Selected()->sprite->name(), older);
    // The grab offset is 693 - 683 = 10, so a pointer at 993 puts the centre at 983. Vertically
    // the press was on the centre, so y follows the pointer to 390.
    s->Update_Sticker(at(993, 390));
    EXPECT_DOUBLE_EQ(s->Selected()->sprite->x(), 983);
    EXPECT_DOUBLE_EQ(s->Selected()->sprite->y(), 390);
    EXPECT_DOUBLE_EQ(s->Selected()->last.x, 983);
    s->Drop_Sticker(false);
    // Drawn above the newer one, but the newer one is picked, and the list keeps its order.
    EXPECT_EQ(layer->getChildAt(1)->name(), older);
    EXPECT_EQ(s->Stickers()[0].sprite->name(), older);
    ASSERT_TRUE(s->Click_Sticker(at(983, 390)));
    EXPECT_EQ(s->Selected()->sprite->name(), newer);
    // Dropping with true removes the sticker and returns its name, while a plain drop returns an
    // empty string.
    EXPECT_EQ(s->Drop_Sticker(true), newer) << "into the trash can";
    ASSERT_EQ(s->Stickers().size(), 1u);
    EXPECT_FALSE(s->Click_Sticker(at(100, 100)));
}

TEST_F(Stickers, ASecondFingerPinchesAndTurnsTheStickerAndAThirdIsIgnored) {
    auto s = make(false);
    s->Create_Sticker(1);
    s->MultyTapperBegin(0, at(683, 384));
    ASSERT_TRUE(s->Click_Sticker(at(683, 384)));
    s->MultyTapperBegin(1, at(783, 384));
    s->MultyTapperBegin(2, at(300, 300));
    EXPECT_EQ(s->Touches(), 2u);
    // The first finger stays at (683, 384) and the rows build on one another. Every pixel of
    // change in the fingers' distance since the previous row adds or takes 0.01 of scale, starting
    // from 100 px at scale 1. The result is held between 0.5 and 2, and the next row counts from
    // the held value: after 2.5 is held at 2, moving 70 px closer gives 1.3 and not 1.8.
    struct Row {
        core::Point second;
        double scale;
        double rotation;
    } rows[] = {
        {{833, 384}, 1.5, 0},   // 50 px farther apart: +0.5
        {{833, 384}, 1.5, 0},   // held still: nothing changes
        {{683, 634}, 2, 90},    // 250 px apart and a quarter turn: 2.5, held at 2
        {{683, 564}, 1.3, 90},  // 70 px closer: -0.7
        {{683, 554}, 1.2, 90},  //
        {{853, 384}, 1.2, 0},   // as far apart, turned back level
        {{703, 384}, 0.5, 0},   // 150 px closer: -0.3, held at 0.5
        {{733, 384}, 0.8, 0},   // 30 px farther from the held value
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.second.x) + "," + std::to_string(row.second.y));
        s->MultyTapperMoved(1, at(row.second.x, row.second.y));
        s->Update_Sticker(at(683, 384));
        EXPECT_NEAR(s->Selected()->scale, row.scale, 1e-9);
        EXPECT_NEAR(s->Selected()->sprite->scaleX(), row.scale, 1e-9);
        // Adding 360 before fmod folds a negative angle into the range, so that -270 compares as
        // 90.
        EXPECT_NEAR(std::fmod(s->Selected()->sprite->rotation() + 360, 360), row.rotation, 1e-6);
    }
    s->MultyTapperEnded(1);
    // The first finger still drags after the second has lifted. It grabbed the sticker at its
    // centre, so x equals the pointer's.
    s->Update_Sticker(at(700, 384));
    EXPECT_NEAR(s->Selected()->scale, 0.8, 1e-9) << "a pinch that ends keeps its scale";
    EXPECT_DOUBLE_EQ(s->Selected()->sprite->x(), 700);
}

TEST(UndoList, HoldsOneEntryMoreThanItsLimitAndGivesTheNewestBack) {
    // Limit 4 with 6 strokes: the entries hold canvases with 0 to 5 strokes, five may stay, so the
    // one with 0 is dropped and the oldest left shows 1. With 2 strokes nothing is dropped and the
    // oldest is the blank canvas.
    struct Row {
        int limit;
        int strokes;
        int kept;
        int oldest;  // the stroke count of the canvas in the oldest entry kept
    } rows[] = {{4, 6, 5, 1}, {1, 3, 2, 1}, {4, 2, 2, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE("limit " + std::to_string(row.limit));
        Coloring_Undo undo(row.limit);
        // Stroke k paints pixel k of the top row, so a row may have at most 8 strokes and the
        // painted pixels count them.
        auto canvas = classic::BitmapData::create(8, 4, false, 0xFFFFFFFF);
        for (int k = 0; k < row.strokes; ++k) {
            // The same canvas is painted on afterwards, so an entry must hold a copy of its own.
            // Otherwise the oldest one would show every stroke.
            undo.Adding_Undo_Image(*canvas);  // before the stroke
            canvas->setPixel32(k, 0, 0xFF112233);
        }
        ASSERT_EQ(undo.size(), std::size_t(row.kept));
        int oldestPainted = 0;
        for (int x = 0; x < 8; ++x)
            if (undo.Entries().front().image->getPixel32(x, 0) == 0xFF112233) ++oldestPainted;
        EXPECT_EQ(oldestPainted, row.oldest);
    }
    Coloring_Undo mixed(4);
    auto canvas = classic::BitmapData::create(2, 2, false, 0xFFFFFFFF);
    mixed.Adding_Undo_Image(*canvas);
    mixed.Adding_Undo_Sticker("Stick_3");
    mixed.Adding_Undo_Image(*canvas);
    mixed.Adding_Undo_Sticker("Stick_4");
    // Taken from the middle of the list. The entries left are image, image, Stick_4, and they come
    // back from the newest end.
    EXPECT_TRUE(mixed.Remove_Undo("Stick_3"));
    EXPECT_FALSE(mixed.Remove_Undo("Stick_3"));
    auto newest = mixed.Take_Newest();
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->type, "Sticker");
    EXPECT_EQ(newest->name, "Stick_4");
    EXPECT_EQ(mixed.Take_Newest()->type, "Image");
    EXPECT_EQ(mixed.Take_Newest()->type, "Image");
    EXPECT_FALSE(mixed.Take_Newest());
}

TEST(Zoom, SixPlacesOfTheVisibleBandAtTwiceTheSize) {
    // The visible band runs from 171 to 1195 on screen. With "TR" the offset is -1195 at scale 2,
    // so screen x 171 shows page x (171 + 1195) / 2 = 683 and screen x 1195 shows page x 1195: the
    // band's right half fills it. The bottom places shift up by 768, which brings page y 384 to
    // the top.
    struct Row {
        const char* location;
        double x, y;
    } rows[] = {{"TL", -171, 0},     {"TR", -1195, 0}, {"BL", -171, -768},
                {"BR", -1195, -768}, {"TM", -683, 0},  {"BM", -683, -768}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.location);
        const Zoom_Placement p = Coloring_Zoom::Placement(true, row.location, 171);
        EXPECT_DOUBLE_EQ(p.scale, 2);
        EXPECT_DOUBLE_EQ(p.x, row.x);
        EXPECT_DOUBLE_EQ(p.y, row.y);
    }
    // Zoomed out, the location and the cut have no effect.
    const Zoom_Placement out = Coloring_Zoom::Placement(false, "TR", 171);
    EXPECT_DOUBLE_EQ(out.scale, 1);
    EXPECT_DOUBLE_EQ(out.x, 0);
    EXPECT_DOUBLE_EQ(out.y, 0);
    // On a 16:9 screen nothing is cut off: "TR" shows page x 683 to 1366.
    EXPECT_DOUBLE_EQ(Coloring_Zoom::Placement(true, "TR", 0).x, -1366);
}

TEST(Snapshot, CutsTheVisibleBandInPageUnits) {
    auto page = classic::Sprite::create();
    auto canvas = classic::BitmapData::create(1366, 768, false, 0xFFFFFFFF);
    canvas->fillRect({171, 0, 1, 768}, 0xFFFF0000);   // the band's first column
    canvas->fillRect({1194, 0, 1, 768}, 0xFF0000FF);  // its last
    page->addChild(classic::Bitmap::create(canvas));
    page->setScale(2);  // the zoom does not apply
    // The cut is taken off both sides: 1366 - 2 x 171 = 1024. A fractional cut of 68.6 leaves
    // 1228.8, which becomes 1229 pixels.
    struct Row {
        double cut;
        int width;
    } rows[] = {{171, 1024}, {0, 1366}, {68.6, 1229}};
    for (const Row& row : rows) {
        auto shot = Coloring_Snapshot::Take(*page, row.cut);
        EXPECT_EQ(shot->width(), row.width);
        EXPECT_EQ(shot->height(), 768);
    }
    auto band = Coloring_Snapshot::Take(*page, 171);
    // The two marker columns must land on the picture's first and last column, as 1194 - 171 =
    // 1023. A cut that is off by one would show white here.
    EXPECT_EQ(band->getPixel32(0, 300), 0xFFFF0000u);
    EXPECT_EQ(band->getPixel32(1023, 300), 0xFF0000FFu);
    EXPECT_FALSE(Coloring_Snapshot::Supported());
}

}  // namespace
}  // namespace coloringtest
