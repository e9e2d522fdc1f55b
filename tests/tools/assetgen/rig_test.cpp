// The rigged-figure builder: poses become keys, flaws are named, and what it writes reads
// back through the skeletal runtime without a single complaint.
#include "tools/assetgen/src/rig.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/png_codec.h"
#include "platform/skeleton/factory.h"
#include "tools/assetgen/src/manifest.h"

namespace {

using nlohmann::json;

// A small figure: a body with an arm; poses "rest" and "wave"; one animation by poses, one
// with a timeline of its own, and a blink.
json description() {
    // The tests index into this by position, so its order matters: bones 1 is "body", slots 2 is
    // "eyes", animations 0 is "wave", and key 1 of "wave" is the pose at 0.5. Moving an entry or
    // adding one in front shifts both the expected values and the JSON pointers of the flaw rows.
    // The counts are checked too: four parts, but three slots, since "eyes" and "blink" share one.
    return json::parse(R"({
      "atlasName": "Demo_Atlas",
      "fadeTime": 0.15,
      "parts": [
        {"name": "Demo parts/body", "size": [60, 40], "draw": {"painter": "rig_part", "shape": "wool"}},
        {"name": "Demo parts/arm", "size": [14, 36], "draw": {"painter": "rig_part", "shape": "leg"}},
        {"name": "Demo parts/eyes", "size": [30, 14], "draw": {"painter": "rig_part", "shape": "eyes"}},
        {"name": "Demo parts/blink", "size": [30, 14], "draw": {"painter": "rig_part", "shape": "eyes", "variant": "closed"}}
      ],
      "bones": [{"name": "root"}, {"name": "body", "parent": "root", "y": -30},
                {"name": "arm", "parent": "body", "x": 20, "rotation": 10}, {"name": "face", "parent": "body"}],
      "slots": [{"name": "body", "bone": "body", "part": "Demo parts/body"},
                {"name": "arm", "bone": "arm", "part": "Demo parts/arm", "pivot": [7, 4]},
                {"name": "eyes", "bone": "face", "parts": ["Demo parts/eyes", "Demo parts/blink"]}],
      "poses": {"rest": {}, "wave": {"arm": {"rotation": -60}, "body": {"y": -4}}},
      "animations": [
        {"name": "wave", "duration": 1, "playTimes": 0,
         "keys": [{"time": 0, "pose": "rest", "ease": "sineInOut"}, {"time": 0.5, "pose": "wave"}, {"time": 1, "pose": "rest"}],
         "slots": [{"name": "eyes", "frame": [{"time": 0, "displayIndex": 0}, {"time": 0.4, "displayIndex": 1}]}],
         "events": [{"time": 0.5, "label": "top"}]},
        {"name": "bob", "duration": 0.5, "playTimes": 2,
         "bones": [{"name": "root", "frame": [{"time": 0, "y": 0}, {"time": 0.5, "y": -10}]}]}
      ]})");
}

TEST(RiggedFigure, PosesBecomeAKeyPerPoseForEveryBoneTheyMove) {
    json s = assetgen::riggedSkeleton("Demo", description());
    const json& armature = s["armature"][0];
    EXPECT_EQ(armature["name"], "!!Characters/Demo");
    EXPECT_EQ(armature["atlas"], "Demo_Atlas");
    EXPECT_EQ(armature["fadeTime"], 0.15);
    const json& wave = armature["animation"][0];
    // The size is asserted before the entries are indexed. "rest" moves nothing, so both bones
    // come from the "wave" pose alone; "root" and "face" get no timeline.
    ASSERT_EQ(wave["bone"].size(), 2u);  // arm and body, in the order first met
    EXPECT_EQ(wave["bone"][0]["name"], "arm");
    const json& armKeys = wave["bone"][0]["frame"];
    ASSERT_EQ(armKeys.size(), 3u);
    // "rest" says nothing about the arm, yet the arm still gets a key at that time, holding just
    // the time and the ease. Without the keys at 0 and 1 the movement would have no start or end.
    EXPECT_EQ(armKeys[0], json::parse(R"({"time": 0, "ease": "sineInOut"})"));
    // The key carries the pose's own offset, -60, and not the sum with the bone's resting rotation
    // of 10. The sum is made when the figure plays, as the read-back test checks.
    EXPECT_EQ(armKeys[1], json::parse(R"({"time": 0.5, "rotation": -60})"));
    EXPECT_EQ(armKeys[2], json::parse(R"({"time": 1})"));
    EXPECT_EQ(wave["bone"][1]["frame"][1], json::parse(R"({"time": 0.5, "y": -4})"));
    EXPECT_EQ(wave["event"][0]["label"], "top");
    // "bob" has no pose keys: its own "bones" list comes through under "bone".
    const json& bob = armature["animation"][1];
    EXPECT_EQ(bob["bone"][0]["name"], "root");
    EXPECT_EQ(bob["playTimes"], 2);
    // Slot placements and pivots go to each picture.
    EXPECT_EQ(armature["slot"][1]["display"][0],
              json::parse(R"({"part": "Demo parts/arm", "pivotX": 7, "pivotY": 4})"));
    // A slot with a "parts" list gets one display for each picture, in list order, so displayIndex
    // 1 of the "wave" animation picks the blink.
    EXPECT_EQ(armature["slot"][2]["display"].size(), 2u);
}

TEST(RiggedFigure, FlawsAreNamed) {
    struct Row {
        const char* name;
        // Numbers in the path are array positions in description().
        const char* path;  // JSON pointer to change
        json value;
        // Looked for as a part of the error text, so the words around it may change freely.
        const char* message;
    };
    // Each row breaks one rule. For example, bones 1 is "body", and "face" stands at position 3,
    // so making it the parent breaks the parent-first order. In the last row the "wave" pose
    // already moves the arm, so a timeline for the arm in the same animation collides with it.
    const Row rows[] = {
        {"unknown pose", "/animations/0/keys/1/pose", "jump", "unknown pose 'jump'"},
        {"unknown part", "/slots/0/part", "Demo parts/tail", "unknown part 'Demo parts/tail'"},
        {"unknown bone of a slot", "/slots/0/bone", "neck", "unknown bone 'neck'"},
        {"parent after its child", "/bones/1/parent", "face", "parent 'face' must come before it"},
        {"unknown bone in a pose", "/poses/wave/tail", json::object(), "unknown bone 'tail'"},
        {"key without a time", "/animations/0/keys/0", json::parse(R"({"pose": "rest"})"),
         "a key without a time"},
        {"pose keys and own keys", "/animations/0/bones",
         json::parse(R"([{"name": "arm", "frame": [{"time": 0}]}])"),
         "has keys from poses and its own"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh description for each row, so that one flaw cannot hide behind the one before.
        json d = description();
        // Indexing by pointer replaces a value that exists and creates one that does not:
        // "/poses/wave/tail" and "/animations/0/bones" are new members, the other rows overwrite.
        d[json::json_pointer(row.path)] = row.value;
        try {
            assetgen::riggedSkeleton("Demo", d);
            // Reached only if nothing was thrown. The failure is not fatal, so the remaining rows
            // still run.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(row.message), std::string::npos) << e.what();
        }
    }
}

TEST(RiggedFigure, WhatItWritesReadsBackCleanly) {
    assetgen::RiggedFigure figure = assetgen::buildRiggedFigure("Demo", description());
    std::vector<std::string> complaints;
    core::Log::setEcho(false);
    int id = core::Log::addObserver([&](core::LogLevel level, std::string_view line) {
        if (level == core::LogLevel::Error) complaints.emplace_back(line);
    });
    // Through PNG bytes, as the pack holds it.
    auto page = core::decodePng(core::encodePng(figure.page));
    ASSERT_TRUE(page);
    skeleton::Factory factory;
    // The pixels are moved out of the decoded page, which is not used again.
    ASSERT_TRUE(factory.addTextureAtlas(gpu::Texture::fromImage(std::move(*page)),
                                        json::parse(figure.atlasJson), "Demo_texture"));
    ASSERT_TRUE(factory.addSkeletonData(json::parse(figure.skeletonJson), "Demo_skeleton"));
    // Found by the description's atlasName, the same name the skeleton's "atlas" field holds,
    // although it was added with "Demo_texture".
    auto atlas = factory.textureAtlas("Demo_Atlas");
    ASSERT_TRUE(atlas);
    // One entry for each part, the blink included.
    EXPECT_EQ(atlas->size(), 4u);
    auto demo = factory.buildArmature("!!Characters/Demo");
    ASSERT_TRUE(demo);
    // One display part for each slot, not for each picture: the eyes and the blink take turns in
    // one.
    EXPECT_EQ(demo->display()->parts().size(), 3u);
    std::vector<std::string> labels;
    demo->addFrameEventListener([&](const skeleton::FrameEvent& e) { labels.push_back(e.label); });
    EXPECT_TRUE(demo->gotoAndPlay("wave"));
    // Lands on the middle key, where the "wave" pose applies in full, and lies beyond the 0.15
    // fade time.
    demo->advanceTime(0.5);
    // Pose values add to the bone's resting place: rotation 10 + -60 = -50, and for the body y -30
    // + -4 = -34.
    EXPECT_NEAR(demo->bonePose("arm")->rotation, 10 - 60, 1e-9);
    EXPECT_NEAR(demo->bonePose("body")->y, -34, 1e-9);
    EXPECT_EQ(labels, std::vector<std::string>{"top"});
    EXPECT_TRUE(demo->gotoAndPlay("bob"));
    core::Log::removeObserver(id);
    core::Log::setEcho(true);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(complaints.empty()) << complaints.front();
    EXPECT_FALSE(figure.preview.empty());
}

// Compares pixels and JSON text from two separate builds, so even a change in key order or number
// format between runs would fail.
TEST(RiggedFigure, TheSameDescriptionGivesTheSameFiles) {
    auto a = assetgen::buildRiggedFigure("Demo", description());
    auto b = assetgen::buildRiggedFigure("Demo", description());
    EXPECT_EQ(a.page.rgba, b.page.rgba);
    EXPECT_EQ(a.atlasJson, b.atlasJson);
    EXPECT_EQ(a.skeletonJson, b.skeletonJson);
}

TEST(RiggedFigure, AManifestEntryMakesThreeFiles) {
    assetgen::Manifest m;
    assetgen::parseManifest(R"({"assets": [
        {"folder": "textures/1x/Racer", "name": "Sablewing", "kind": "rigged",
         "skeleton": "charSkeletonSablewing", "texture": "charTextureSablewing"},
        {"folder": "textures/1x/WhackAMonkey/animations", "name": "Korrub", "kind": "rigged"}]})",
                            "test.json", m);
    ASSERT_EQ(m.entries.size(), 2u);
    EXPECT_EQ(m.entries[0].kind, assetgen::Kind::Rigged);
    EXPECT_STREQ(assetgen::kindName(m.entries[0].kind), "rigged");
    // The "texture" name is the stem of both the picture and its atlas JSON. The second entry
    // gives neither name, so its files are called after the entry, with "_skeleton" and "_texture"
    // added.
    EXPECT_EQ(assetgen::producedFiles(m.entries[0]),
              (std::vector<std::string>{"textures/1x/Racer/charSkeletonSablewing.json",
                                        "textures/1x/Racer/charTextureSablewing.png",
                                        "textures/1x/Racer/charTextureSablewing.json"}));
    EXPECT_EQ(
        assetgen::producedFiles(m.entries[1]),
        (std::vector<std::string>{"textures/1x/WhackAMonkey/animations/Korrub_skeleton.json",
                                  "textures/1x/WhackAMonkey/animations/Korrub_texture.png",
                                  "textures/1x/WhackAMonkey/animations/Korrub_texture.json"}));
}

}  // namespace
