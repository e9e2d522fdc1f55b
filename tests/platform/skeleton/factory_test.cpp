// The factory: data and atlases by name, replacement, which atlas a part comes from.
#include <gtest/gtest.h>

#include "tests/platform/skeleton/figure_fixture.h"

namespace {

using skeleton_test::parse;
using skeleton_test::solidAtlas;

// Builds small figures through the factory and checks which texture each one ends up with,
// comparing texture pointers to tell atlases apart. Skeleton data and atlases are registered by
// name, and building an armature looks up its parts among what is registered at that moment, so
// the order of registering and building decides the result. A finished figure holds on to what it
// was given, whatever happens to the factory later. This shared skeleton has one bone and one
// slot, so its figure has at most one part.
constexpr const char* kOnePart = R"({"name": "one", "armature": [{"name": "!!Characters/One",
  "bone": [{"name": "b"}], "slot": [{"name": "s", "bone": "b", "display": [{"part": "One parts/p"}]}]}]})";

// Gives null when the build failed or the figure has no part, so a comparison with a real texture
// fails instead of crashing.
std::shared_ptr<gpu::Texture> partOf(const skeleton::ArmaturePtr& fig) {
    return fig && !fig->display()->parts().empty() ? fig->display()->parts()[0].texture : nullptr;
}

TEST(Factory, AnAtlasUnderAnEarlierNameReplacesItForLaterBuildsOnly) {
    skeleton::Factory factory;
    ASSERT_TRUE(factory.addSkeletonData(parse(kOnePart)));
    auto red = solidAtlas({{"One parts/p", 4, 4, 0xFF0000}});
    auto blue = solidAtlas({{"One parts/p", 8, 8, 0x0000FF}});
    factory.addTextureAtlas(red, "Vardel_TargetGame_Assets_01");
    // Built between the two registrations on purpose: this figure must keep the red texture after
    // blue takes over the name.
    auto before = factory.buildArmature("!!Characters/One");
    factory.addTextureAtlas(blue, "Vardel_TargetGame_Assets_01");
    auto after = factory.buildArmature("!!Characters/One");
    EXPECT_EQ(partOf(before), red->getTexture("One parts/p"));
    EXPECT_EQ(partOf(after), blue->getTexture("One parts/p"));
    EXPECT_EQ(factory.textureAtlas("Vardel_TargetGame_Assets_01"), blue);
}

TEST(Factory, TheArmaturesOwnAtlasComesFirstThenTheNewest) {
    skeleton::Factory factory;
    ASSERT_TRUE(factory.addSkeletonData(parse(R"({"armature": [{"name": "fig", "atlas": "mine",
        "bone": [{"name": "b"}], "slot": [{"name": "s", "bone": "b", "display": [{"part": "p"}]}]}]})")));
    auto mine = solidAtlas({{"p", 4, 4, 0xFF0000}});
    auto older = solidAtlas({{"p", 4, 4, 0x00FF00}});
    auto newer = solidAtlas({{"p", 4, 4, 0x0000FF}});
    factory.addTextureAtlas(older, "older");
    factory.addTextureAtlas(newer, "newer");
    // The armature names the atlas "mine", which isn't registered yet, so the search falls back to
    // the others, latest first.
    EXPECT_EQ(partOf(factory.buildArmature("fig")), newer->getTexture("p"));
    factory.addTextureAtlas(mine, "mine");
    // Registered after "mine", so it would win on age alone. The armature's own atlas must still
    // come first.
    factory.addTextureAtlas(solidAtlas({{"p", 4, 4, 0xFFFFFF}}), "newest");
    EXPECT_EQ(partOf(factory.buildArmature("fig")), mine->getTexture("p"));
}

// Both texts carry the data name "one" and the same armature name. The replacement adds bone c and
// has no slots, so an empty part list together with c shows that nothing of the first data was
// mixed in.
TEST(Factory, DataUnderAnEarlierNameReplacesIt) {
    skeleton::Factory factory;
    factory.addTextureAtlas(solidAtlas({{"One parts/p", 4, 4, 0xFF0000}}), "a");
    ASSERT_TRUE(factory.addSkeletonData(parse(kOnePart)));
    ASSERT_TRUE(
        factory.addSkeletonData(parse(R"({"name": "one", "armature": [{"name": "!!Characters/One",
        "bone": [{"name": "b"}, {"name": "c", "parent": "b"}]}]})")));
    auto fig = factory.buildArmature("!!Characters/One");
    ASSERT_TRUE(fig);
    EXPECT_TRUE(fig->hasBone("c"));
    EXPECT_TRUE(fig->display()->parts().empty());
}

TEST(Factory, AtlasFromAPictureAndItsDescriptionTakesTheDescriptionsName) {
    skeleton::Factory factory;
    auto page = gpu::Texture::fromImage(core::Image(32, 16));
    // The name inside the description wins over the one passed as the last argument. The y given
    // as the text "3" is read as the number 3, as the region check shows.
    ASSERT_TRUE(factory.addTextureAtlas(page,
                                        parse(R"({"name": "charTexture", "imagePath": "texture.png",
        "SubTexture": [{"name": "One parts/p", "x": 2, "y": "3", "width": 10, "height": 8}]})"),
                                        "charTextureSablewing"));
    auto atlas = factory.textureAtlas("charTexture");
    ASSERT_TRUE(atlas);
    auto part = atlas->getTexture("One parts/p");
    ASSERT_TRUE(part);
    EXPECT_EQ(part->region(), (gpu::Rect{2, 3, 10, 8}));
    ASSERT_TRUE(factory.addSkeletonData(parse(kOnePart)));
    // The figure must show the atlas's own texture object, not a second one cut from the same
    // place.
    EXPECT_EQ(partOf(factory.buildArmature("!!Characters/One")), part);
}

TEST(Factory, BuiltArmaturesOutliveTheFactory) {
    skeleton_test::LogLines log;
    skeleton::ArmaturePtr fig;
    {
        skeleton::Factory factory;
        factory.addTextureAtlas(solidAtlas({{"One parts/p", 4, 4, 0xFF0000}}), "a");
        factory.addSkeletonData(parse(kOnePart));
        fig = factory.buildArmature("!!Characters/One");
        // After this the factory builds nothing, and the end of the block destroys it. The figure
        // must own or share its data, textures and pose to go on working.
        factory.dispose();
        EXPECT_FALSE(factory.buildArmature("!!Characters/One"));
    }
    ASSERT_TRUE(fig);
    // Advancing touches the armature's data, so it would fail if the figure only pointed into the
    // factory.
    fig->advanceTime(1);
    EXPECT_EQ(fig->name(), "!!Characters/One");
    ASSERT_EQ(fig->display()->parts().size(), 1u);
    EXPECT_EQ(fig->display()->parts()[0].texture->width(), 4);
}

TEST(Factory, EachFigureOfAKindShowsItsOwnPartsWhenAtlasNamesAreShared) {
    // Two kinds whose atlas descriptions carry the same atlas name, each registered right
    // before its figure is built.
    skeleton::Factory factory;
    auto page = gpu::Texture::fromImage(core::Image(40, 20));
    for (const char* kind : {"Korrub", "Hunter01"}) {
        std::string name = kind;
        factory.addSkeletonData(parse(R"({"armature": [{"name": "!!Characters/)" + name +
                                      R"(", "bone": [{"name": "b"}], "slot": [{"name": "s",
            "bone": "b", "display": [{"part": ")" +
                                      name + R"( parts/head"}]}]}]})"));
        // No name is passed, so the atlas goes by the one in its description, and the second
        // kind's atlas replaces the first. The part names differ by kind, so a figure that looked
        // in the other kind's atlas would have no parts.
        factory.addTextureAtlas(page,
                                parse(R"({"name": "Vardel_TargetGame_Assets_01", "SubTexture": [
            {"name": ")" + name + R"( parts/head", "x": 0, "y": 0, "width": 10, "height": 10}]})"));
        // Has to happen in the same pass, before the next kind takes over the atlas name.
        auto fig = factory.buildArmature("!!Characters/" + name);
        ASSERT_TRUE(fig);
        EXPECT_EQ(fig->display()->parts().size(), 1u) << kind;
    }
}

}  // namespace
