// The pack's target-game figures, read from the generated pack as the game reads them: each
// kind has its atlas name, its own parts and every animation the game plays; a target's origin
// is the top of its head when risen, and down in its hole it lies wholly far below that; the
// dragon turns the way each fire animation names.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/gpu/container.h"
#include "platform/skeleton/factory.h"
#include "tests/support/require_pack.h"
#include "tests/tools/assetgen/rigged_figures.h"

namespace fs = std::filesystem;

namespace {

struct Kind {
    const char* name;
    const char* atlas;
    const char* partPrefix;
};

const Kind kTargets[] = {
    {"Korrub", "Vardel_TargetGame_Assets_01", "Korrub parts/"},
    {"Hunter01", "Vardel_TargetGame_Assets_01", "Hunter01 parts/"},
    {"Hunter02", "Vardel_TargetGame_Assets_02", "Hunter02 Parts/"},
    {"SheepSize000", "Vardel_TargetGame_Assets_02", "Sheep Parts/"},
};
const Kind kDragon = {"SablewingSize100", "Vardel_TargetGame_Assets_01", "Pieces/Sablewing parts/"};

class TargetFigures : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists(figuretest::figureFolder() / "Korrub_skeleton.json"))
            VARDEL2_SKIP_WITHOUT_PACK("no generated pack at " +
                                      figuretest::figureFolder().string());
        errors = std::make_unique<figuretest::ErrorLines>();
    }
    void TearDown() override { errors.reset(); }
    std::shared_ptr<skeleton::Armature> build(const Kind& kind) {
        std::string why;
        EXPECT_TRUE(figuretest::registerFigure(factory, kind.name, &why)) << why;
        return factory.buildArmature(std::string("!!Characters/") + kind.name);
    }
    // The figure's bounds in its own sprite's space, at its origin.
    gpu::Rect boundsAfter(skeleton::Armature& figure, const char* animation, double seconds) {
        EXPECT_TRUE(figure.gotoAndPlay(animation, skeleton::kNoFade)) << animation;
        figure.advanceTime(seconds);
        return figure.display()->getBounds(figure.display().get());
    }
    skeleton::Factory factory;
    std::unique_ptr<figuretest::ErrorLines> errors;
};

TEST_F(TargetFigures, EveryKindHasItsAtlasItsOwnPartsAndEveryAnimationTheGamePlays) {
    for (const Kind& kind : kTargets) {
        SCOPED_TRACE(kind.name);
        auto figure = build(kind);
        ASSERT_TRUE(figure);
        auto atlas = factory.textureAtlas(kind.atlas);
        ASSERT_TRUE(atlas);
        ASSERT_FALSE(atlas->getNames().empty());
        for (const auto& part : atlas->getNames())
            EXPECT_TRUE(part.starts_with(kind.partPrefix)) << part;
        for (const char* name : {"idle", "idle2"}) {
            ASSERT_TRUE(figure->gotoAndPlay(name, skeleton::kNoFade)) << name;
            figure->advanceTime(30);
            EXPECT_FALSE(figure->isComplete()) << name << " waits for ever";
        }
        for (const char* name : {"in1", "in2", "out1", "out2", "hit1", "hit2"}) {
            ASSERT_TRUE(figure->gotoAndPlay(name, skeleton::kNoFade)) << name;
            EXPECT_EQ(figure->lastAnimationName(), name);
            EXPECT_FALSE(figure->isComplete()) << name;
            figure->advanceTime(3);
            EXPECT_TRUE(figure->isComplete()) << name << " ends";
        }
    }
    auto dragon = build(kDragon);
    ASSERT_TRUE(dragon);
    ASSERT_TRUE(factory.textureAtlas(kDragon.atlas));
    for (const auto& part : factory.textureAtlas(kDragon.atlas)->getNames())
        EXPECT_TRUE(part.starts_with(kDragon.partPrefix)) << part;
    ASSERT_TRUE(dragon->gotoAndPlay("idle", skeleton::kNoFade));
    dragon->advanceTime(30);
    EXPECT_FALSE(dragon->isComplete()) << "the dragon's idle loops";
    for (const char* name : {"Fire Left", "Fire right"}) {
        ASSERT_TRUE(dragon->gotoAndPlay(name, skeleton::kNoFade)) << name;
        EXPECT_FALSE(dragon->isComplete()) << name;
        dragon->advanceTime(2);
        EXPECT_TRUE(dragon->isComplete()) << name << " ends";
    }
    EXPECT_TRUE(errors->empty()) << errors->first();
}

TEST_F(TargetFigures, TargetsSinkWellBelowWhereTheyStandAndRiseToTheirOrigin) {
    struct Case {
        const char* down;  // the idle of a family
        const char* rise;  // its rising animation
        const char* sink;  // and its sinking one
        const char* struck;
    };
    const Case families[] = {{"idle", "in1", "out1", "hit1"}, {"idle2", "in2", "out2", "hit2"}};
    for (const Kind& kind : kTargets) {
        SCOPED_TRACE(kind.name);
        auto figure = build(kind);
        ASSERT_TRUE(figure);
        for (const Case& c : families) {
            SCOPED_TRACE(c.down);
            // Down in the hole the whole figure lies at least 245 units below its origin, so a
            // foreground picture whose top edge passes less than 245 units down hides it.
            EXPECT_GE(boundsAfter(*figure, c.down, 0.5).y, 245.0) << "hidden in the hole";
            const gpu::Rect risen = boundsAfter(*figure, c.rise, 0.6);
            EXPECT_LE(risen.y, 5.0) << "risen to its origin";
            EXPECT_GE(risen.height, 140.0) << "a figure of its full height";
            EXPECT_LE(boundsAfter(*figure, c.rise, 3).y, 5.0) << "still up at the end";
            EXPECT_GE(boundsAfter(*figure, c.sink, 3).y, 245.0) << "sunk back";
            EXPECT_LE(boundsAfter(*figure, c.struck, 0.3).y, 60.0) << "struck while up";
            EXPECT_GE(boundsAfter(*figure, c.struck, 3).y, 245.0) << "down after the bonk";
        }
    }
}

TEST_F(TargetFigures, TheDragonTurnsTheWayEachFireAnimationNames) {
    auto dragon = build(kDragon);
    ASSERT_TRUE(dragon);
    const gpu::Rect rest = boundsAfter(*dragon, "idle", 0);
    const double restCentre = rest.x + rest.width / 2;
    const gpu::Rect left = boundsAfter(*dragon, "Fire Left", 0.1);
    const gpu::Rect right = boundsAfter(*dragon, "Fire right", 0.1);
    EXPECT_LT(left.x + left.width / 2, restCentre - 5);
    EXPECT_GT(right.x + right.width / 2, restCentre + 5);
    // Its head stands where the shot leaves, about 121 units above its origin.
    EXPECT_LT(rest.y, -121.0);
    EXPECT_GT(rest.bottom(), 34.0) << "its neck runs off the bottom of the stage";
}

}  // namespace
