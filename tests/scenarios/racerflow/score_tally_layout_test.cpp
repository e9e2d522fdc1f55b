// The score tally on the generated pack's art at the screen shapes the program runs in: every
// place number and every face stands clear of the others, and the place numbers are drawn
// above the rows, so the player's highlight (taller than a row) hides none of them. Pictures
// go to shots/tally.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "games/DragonRacer/ScoreTallyScreen.h"
#include "platform/assets/asset_set.h"
#include "platform/gpu/display_layer.h"
#include "platform/gpu/quad.h"
#include "platform/gpu/text_field.h"
#include "tests/scenarios/menu/menu_walk.h"

namespace menuwalk {
namespace {

struct Shape {
    const char* device;
    const char* name;
};

class TallyLayout : public Walk, public ::testing::WithParamInterface<Shape> {
  protected:
    // The race's tally art, loaded as the race loads it.
    bool loadArt() {
        art = std::make_unique<assets::AssetSet>(1, false);
        art->enqueue("textures/1x/DragonRacer/ScoreScreen");
        art->enqueue("textures/1x/DragonRacer/HUD");
        bool loaded = false;
        art->loadQueue([&loaded](double ratio) { loaded = ratio >= 1; });
        return waitUntil([&loaded] { return loaded; }, 20);
    }
    std::shared_ptr<ScoreTallyScreen> open(std::vector<std::string> byPlace, int playerPos) {
        ScoreTallyScreen::Args args;
        args.parentAssets = art.get();
        args.playerPositions = std::move(byPlace);
        args.sheepNum = 14;
        args.playerPos = playerPos;
        args.playerName = "Sablewing";
        args.currLevel = 1;
        args.random = [] { return 0.5; };
        return gpu::DisplayLayer::current()->stage()->addChild(
            ScoreTallyScreen::make(std::move(args)));
    }
    std::unique_ptr<assets::AssetSet> art;
};

// The fixed texts of the tally: its place numbers and their suffixes, in drawing order.
std::vector<std::shared_ptr<gpu::TextField>> placeTexts(const ScoreTallyScreen& tally) {
    std::vector<std::shared_ptr<gpu::TextField>> out;
    for (int i = 0; i < tally.numChildren(); ++i) {
        auto text = std::dynamic_pointer_cast<gpu::TextField>(tally.getChildAt(i));
        if (!text) continue;
        const std::string t = text->text();
        if (t == "1" || t == "2" || t == "3" || t == "4" || t == "st" || t == "nd" || t == "rd" ||
            t == "th")
            out.push_back(text);
    }
    return out;
}

gpu::Rect inkOnStage(const gpu::TextField& text, const gpu::DisplayObject& stage) {
    const gpu::Rect lines = text.textBounds();
    const gpu::Rect box = text.getBounds(&stage);
    return {box.x + lines.x, box.y + lines.y, lines.width, lines.height};
}

bool overlaps(const gpu::Rect& a, const gpu::Rect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

TEST_P(TallyLayout, EveryPlaceNumberAndFaceReads) {
    boot(GetParam().device);
    ASSERT_TRUE(waitForMenu());
    ASSERT_TRUE(loadArt());
    // The player second, so that its highlight lies over the third row's place as well.
    auto tally = open({"Cragpaw", "Sablewing", "SnargSnorl", "Embermaw"}, 2);
    h->wait(2.8);
    shot("tally", std::string("bonus-") + GetParam().name);
    h->wait(4.0);
    ASSERT_TRUE(tally->ended());
    shot("tally", std::string("end-") + GetParam().name);

    const auto& stage = *gpu::DisplayLayer::current()->stage();
    const auto places = placeTexts(*tally);
    ASSERT_EQ(places.size(), 8u);
    for (const auto& place : places) {
        SCOPED_TRACE(place->text() + " at y " + std::to_string(place->y()));
        const gpu::Rect ink = inkOnStage(*place, stage);
        ASSERT_GT(ink.width, 0);
        // Drawn above every row, so nothing of a row lies over it.
        for (const auto& row : tally->rows()) {
            EXPECT_GT(tally->getChildIndex(place.get()), tally->getChildIndex(row.get()));
            // No face reaches into it.
            ASSERT_TRUE(row->face());
            const gpu::Rect face = row->face()->getBounds(&stage);
            EXPECT_FALSE(overlaps(face, ink))
                << row->name() << "'s face " << face.x << ".." << face.right()
                << " meets the place text " << ink.x << ".." << ink.right();
        }
    }
    // The player's highlight still frames its face.
    const auto& player = tally->rows()[0];
    ASSERT_TRUE(player->highlight());
    const gpu::Rect ring = player->highlight()->getBounds(&stage);
    const gpu::Rect face = player->face()->getBounds(&stage);
    EXPECT_LE(ring.x, face.x);
    EXPECT_GE(ring.right(), face.right());
    tally->destroy();
}

std::string shapeName(const ::testing::TestParamInfo<Shape>& shape) {
    return std::string("shape") + shape.param.name;
}

INSTANTIATE_TEST_SUITE_P(Shapes, TallyLayout,
                         ::testing::Values(Shape{"desktop", "16x9"}, Shape{"tablet-4x3", "4x3"},
                                           Shape{"wide-2x1", "2x1"}),
                         shapeName);

}  // namespace
}  // namespace menuwalk
