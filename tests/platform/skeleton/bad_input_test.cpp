// Broken skeletons and atlases: logged with the names involved, the flawed piece left out,
// never a crash or a hang.
#include <gtest/gtest.h>

#include "tests/platform/skeleton/figure_fixture.h"

namespace {

using skeleton_test::LogLines;

// Feeds flawed skeleton and atlas descriptions to the parsers and factory and checks two things:
// what survives and what the log says. Tables of rows drive the parsing tests, each row giving a
// text, whether any data comes back, how many pieces remain and a fragment of the expected log
// line. Separate tests follow flaws that show only later: keys that need sorting, names missing at
// build or play time, and time steps too large to walk through. A flaw in the document as a whole
// gives no data, while a flaw in one piece costs only that piece and what depends on it.
struct Case {
    const char* name;
    const char* text;
    // False means that the parser returns null, in which case the bone count isn't looked at.
    bool parses;
    int bones;        // bones of armature "fig" when it parses
    const char* log;  // a piece of the logged line
};

// A dropped bone takes its descendants along. With an unknown parent for b, its child c goes too
// and only a is left; in the cycle row a, b and c go, and root and d stay. A bad number inside a
// bone keeps the bone: 1e300 is a valid double and is only reported, but 1e999 is beyond a
// double's range and fails the whole text.
const Case kCases[] = {
    {"not JSON", R"({"armature": [)", false, 0, "skeleton bad.json: not valid JSON"},
    {"not an object", R"([1, 2])", false, 0, "the top is not an object"},
    {"no armature list", R"({"name": "x"})", false, 0, "no \"armature\" list"},
    {"armature list of the wrong kind", R"({"armature": {"name": "fig"}})", false, 0,
     "\"armature\" is not a list"},
    {"armature without bones", R"({"armature": [{"name": "fig"}]})", false, 0,
     "armature 'fig': no usable bone"},
    {"armature without a name", R"({"armature": [{"bone": [{"name": "b"}]}]})", false, 0,
     "an armature without a name"},
    {"unknown parent", R"({"armature": [{"name": "fig", "bone": [{"name": "a"},
        {"name": "b", "parent": "nobody"}, {"name": "c", "parent": "b"}]}]})",
     true, 1, "bone 'b': unknown parent 'nobody'"},
    {"cycle", R"({"armature": [{"name": "fig", "bone": [{"name": "root"},
        {"name": "a", "parent": "b"}, {"name": "b", "parent": "a"}, {"name": "c", "parent": "a"},
        {"name": "d", "parent": "root"}]}]})",
     true, 2, "its parents form a cycle"},
    {"own parent", R"({"armature": [{"name": "fig", "bone": [{"name": "a", "parent": "a"},
        {"name": "z"}]}]})",
     true, 1, "bone 'a': its parents form a cycle"},
    {"child listed before its parent", R"({"armature": [{"name": "fig", "bone": [
        {"name": "hand", "parent": "arm"}, {"name": "arm"}]}]})",
     true, 2, ""},
    {"bone named twice",
     R"({"armature": [{"name": "fig", "bone": [{"name": "a"}, {"name": "a"}]}]})", true, 1,
     "bone 'a': named twice"},
    {"huge number", R"({"armature": [{"name": "fig", "bone": [{"name": "a", "x": 1e300}]}]})", true,
     1, "bone 'a': \"x\" is out of range"},
    {"number too big for a double",
     R"({"armature": [{"name": "fig", "bone": [{"name": "a", "y": 1e999}]}]})", false, 0, ""},
    {"text for a number",
     R"({"armature": [{"name": "fig", "bone": [{"name": "a", "rotation": "90"}]}]})", true, 1,
     "\"rotation\" is not a number"},
    {"slot on an unknown bone", R"({"armature": [{"name": "fig", "bone": [{"name": "a"}],
        "slot": [{"name": "s", "bone": "zz"}]}]})",
     true, 1, "slot 's': no bone or an unknown bone"},
    {"display index past the pictures", R"({"armature": [{"name": "fig", "bone": [{"name": "a"}],
        "slot": [{"name": "s", "bone": "a", "display": [{"part": "p"}], "displayIndex": 5}]}]})",
     true, 1, "\"displayIndex\" is out of range"},
    {"unknown ease", R"({"armature": [{"name": "fig", "bone": [{"name": "a"}], "animation": [
        {"name": "go", "bone": [{"name": "a", "frame": [{"time": 0, "ease": "wobbly"}]}]}]}]})",
     true, 1, "unknown ease 'wobbly'"},
    {"negative key time", R"({"armature": [{"name": "fig", "bone": [{"name": "a"}], "animation": [
        {"name": "go", "bone": [{"name": "a", "frame": [{"time": -1}]}]}]}]})",
     true, 1, "animation 'go': bone 'a': \"time\" is out of range"},
    {"timeline of an unknown bone", R"({"armature": [{"name": "fig", "bone": [{"name": "a"}],
        "animation": [{"name": "go", "bone": [{"name": "zz", "frame": [{"time": 0}]}]}]}]})",
     true, 1, "animation 'go': a timeline of an unknown bone 'zz'"},
    {"play count of a fraction", R"({"armature": [{"name": "fig", "bone": [{"name": "a"}],
        "animation": [{"name": "go", "playTimes": 1.5}]}]})",
     true, 1, "animation 'go': plays once"},
    {"event without a label", R"({"armature": [{"name": "fig", "bone": [{"name": "a"}],
        "animation": [{"name": "go", "event": [{"time": 0}]}]}]})",
     true, 1, "an event without a label"},
};

TEST(BadSkeletons, AreLoggedWithTheirNamesAndLeftOut) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new log for each row, so that a line from an earlier row can't satisfy this one.
        LogLines log;
        auto data = skeleton::SkeletonData::fromText(c.text, "bad.json");
        EXPECT_EQ(data != nullptr, c.parses);
        if (data) {
            const auto* fig = data->armature("fig");
            // Stops on a missing armature, because the lines below dereference it.
            ASSERT_TRUE(fig);
            EXPECT_EQ(static_cast<int>(fig->bones.size()), c.bones);
            // Parents must come before their children, so one forward pass over the bones can rely
            // on each parent being done. For the row that lists hand before arm, arm has to end up
            // first. Bone 0 must have a negative parent, which marks a root.
            for (std::size_t i = 0; i < fig->bones.size(); ++i)
                EXPECT_LT(fig->bones[i].parent, static_cast<int>(i));
        }
        // Rows without a log fragment check only the parse result and the bones.
        if (*c.log) {
            // On failure this prints the first line actually logged; the test for an empty list
            // keeps the index valid.
            EXPECT_TRUE(log.contains(c.log)) << (log.lines.empty() ? "" : log.lines[0]);
            EXPECT_TRUE(log.contains("bad.json"));
        }
    }
}

// The keys arrive as 1, 0, 0.5 and must come out ascending. They are kept rather than dropped, and
// the log still reports the disorder.
TEST(BadSkeletons, KeysOutOfOrderArePutInOrderAndLogged) {
    LogLines log;
    auto data = skeleton::SkeletonData::fromText(R"({"armature": [{"name": "fig",
        "bone": [{"name": "a"}], "animation": [{"name": "go", "bone": [{"name": "a", "frame": [
        {"time": 1, "x": 10}, {"time": 0, "x": 0}, {"time": 0.5, "x": 5}]}]}]}]})",
                                                 "order.json");
    ASSERT_TRUE(data);
    const auto& keys = data->armatures[0].animations[0].bones[0].keys;
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].time, 0);
    EXPECT_EQ(keys[1].time, 0.5);
    EXPECT_EQ(keys[2].time, 1);
    // The text gives no duration, so it comes from the latest key, at time 1.
    EXPECT_EQ(data->armatures[0].animations[0].duration, 1);
    EXPECT_TRUE(log.contains("order.json: armature 'fig': animation 'go': bone 'a': keys out of"));
}

TEST(BadSkeletons, MissingArmatureAnimationAndPartAreLoggedOnce) {
    LogLines log;
    skeleton::Factory factory;
    ASSERT_TRUE(factory.addSkeletonData(skeleton_test::parse(R"({"armature": [{"name": "fig",
        "bone": [{"name": "a"}], "slot": [
          {"name": "s", "bone": "a", "display": [{"part": "gone"}]},
          {"name": "t", "bone": "a", "display": [{"part": "here"}]}],
        "animation": [{"name": "go"}]}]})")));
    factory.addTextureAtlas(skeleton_test::solidAtlas({{"here", 4, 4, 0xFF0000}}), "a");
    // An unknown armature gives null and a log line, not an empty figure.
    EXPECT_FALSE(factory.buildArmature("!!Characters/Nobody"));
    EXPECT_TRUE(log.contains("no armature '!!Characters/Nobody'"));
    auto fig = factory.buildArmature("fig");
    ASSERT_TRUE(fig);
    // A part's texture is looked up while the figure is being built, so the missing one is
    // reported here, before anything is played.
    EXPECT_TRUE(log.contains("armature 'fig': part 'gone' is in no registered atlas"));
    EXPECT_EQ(fig->display()->parts().size(), 1u);  // the part that exists still draws
    fig->gotoAndPlay("go");
    // A failed call returns false and leaves the last animation name as it was. The second,
    // identical call is there to show that the message isn't repeated.
    EXPECT_FALSE(fig->gotoAndPlay("flyLoop"));
    EXPECT_FALSE(fig->gotoAndPlay("flyLoop"));
    EXPECT_EQ(fig->lastAnimationName(), "go");
    int missing = 0;
    // Adds one for each line that holds the message, since the comparison gives 0 or 1.
    for (const auto& l : log.lines)
        missing += l.find("no animation 'flyLoop'") != std::string::npos;
    EXPECT_EQ(missing, 1);
}

// The busy animation lasts a thousandth of a second and loops without end, so going through its
// passes one by one would never finish for a step like these. The number of events fired must
// therefore be bounded by something other than the time passed.
TEST(BadSkeletons, HugeStepsAndTimeScalesNeverHang) {
    auto data = skeleton::SkeletonData::fromText(R"({"armature": [{"name": "fig",
        "bone": [{"name": "a"}], "animation": [
        {"name": "busy", "duration": 0.001, "playTimes": 0, "event": [{"time": 0, "label": "x"},
          {"time": 0.0005, "label": "y"}]},
        {"name": "empty", "duration": 0, "playTimes": 0, "event": [{"time": 0, "label": "z"}]}]}]})");
    ASSERT_TRUE(data);
    skeleton::Factory factory;
    factory.addSkeletonData(data, "d");
    auto fig = factory.buildArmature("fig");
    int count = 0;
    fig->addFrameEventListener([&](const skeleton::FrameEvent&) { ++count; });
    // Scale times step would be 1e600, which overflows a double to infinity, so the code must cope
    // with that even when the step itself is finite.
    fig->animation().setTimeScale(1e300);
    fig->gotoAndPlay("busy");
    fig->advanceTime(1e300);
    fig->advanceTime(std::numeric_limits<double>::infinity());
    // Two steps with two events in the animation allow at most four calls, however many passes
    // were skipped.
    EXPECT_LE(count, 4);
    // A duration of 0 can't be used to divide or wrap the time. Its event may add at most one call
    // over both steps, if four were already counted.
    fig->gotoAndPlay("empty");
    fig->advanceTime(5);
    fig->advanceTime(5);
    EXPECT_LE(count, 5);
    // A play count of 0 means looping for ever, so even an animation with no length never
    // completes.
    EXPECT_FALSE(fig->isComplete());
}

struct AtlasCase {
    const char* name;
    const char* text;
    bool parses;
    // Parts left in the atlas when it parses. This may be 0: an atlas whose parts were all dropped
    // is still returned.
    std::size_t parts;
    const char* log;
};

// The limits come from the 64 x 32 page made in the test. In the row with a part outside the
// picture, a spans x 60..68 and is dropped, while b fits and stays. A missing list or broken JSON
// gives no atlas at all.
const AtlasCase kAtlasCases[] = {
    {"good", R"({"name": "n", "imagePath": "texture.png", "SubTexture": [
        {"name": "a", "x": 0, "y": 0, "width": 8, "height": 8}]})",
     true, 1, ""},
    {"not JSON", R"({"SubTexture": )", false, 0, "not valid JSON"},
    {"no list", R"({"name": "n"})", false, 0, "no \"SubTexture\" list"},
    {"outside the picture",
     R"({"SubTexture": [{"name": "a", "x": 60, "y": 0, "width": 8, "height": 8},
        {"name": "b", "x": 0, "y": 0, "width": 8, "height": 8}]})",
     true, 1, "part 'a' is not a rectangle inside the picture"},
    {"negative and huge",
     R"({"SubTexture": [{"name": "a", "x": -1, "y": 0, "width": 8, "height": 8},
        {"name": "b", "x": 0, "y": 0, "width": 1e308, "height": 8}]})",
     true, 0, "part 'b'"},
    {"fractions and text",
     R"({"SubTexture": [{"name": "a", "x": 0.5, "y": 0, "width": 8, "height": 8},
        {"name": "b", "x": "1", "y": "two", "width": 8, "height": 8}]})",
     true, 0, "part 'a'"},
    {"no name", R"({"SubTexture": [{"x": 0, "y": 0, "width": 8, "height": 8}]})", true, 0,
     "a part without a name"},
};

TEST(BadAtlases, AreLoggedAndTheirFlawedPartsLeftOut) {
    // One blank page serves every row, because only its size matters to the checks.
    auto page = gpu::Texture::fromImage(core::Image(64, 32));
    for (const AtlasCase& c : kAtlasCases) {
        SCOPED_TRACE(c.name);
        LogLines log;
        auto atlas = skeleton::readAtlasDescription(page, std::string_view(c.text), "bad_texture");
        EXPECT_EQ(atlas.has_value(), c.parses);
        if (atlas) {
            EXPECT_EQ(atlas->atlas->size(), c.parts);
        }
        if (*c.log) {
            EXPECT_TRUE(log.contains(c.log));
            EXPECT_TRUE(log.contains("bad_texture"));
        }
    }
}

}  // namespace
