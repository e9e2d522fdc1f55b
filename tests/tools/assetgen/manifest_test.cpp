/*
 * Feeds short JSON manifests to parseManifest and inspects the entries it leaves in the Manifest
 * passed to it. From those entries producedFiles derives paths inside the pack, which is where
 * folder, name, kind, format and atlas come together. Bad input is expected to surface as
 * std::runtime_error, whether the JSON itself is broken or one entry is wrong.
 */
#include "tools/assetgen/src/manifest.h"

#include <gtest/gtest.h>

using namespace assetgen;

TEST(Manifest, ReadsEntriesWithFileDefaults) {
    Manifest m;
    // The four entries differ in what they take from the defaults: Story and star_ take both
    // folder and atlas, BG replaces the atlas, and the speech entry replaces the folder.
    parseManifest(R"({"defaults": {"folder": "textures/1x/menu", "atlas": "menu"},
                      "assets": [
                        {"name": "Story", "kind": "picture", "size": [230, 170], "draw": {"painter": "card"}},
                        {"name": "BG", "kind": "picture", "atlas": "", "size": [1366, 768], "draw": {"painter": "scene"}},
                        {"folder": "audio/menu", "name": "story button", "kind": "speech", "format": "mp3", "say": "Story time!"},
                        {"name": "star_", "kind": "frames", "count": 3, "size": [10, 10], "draw": {"painter": "star_frame"}}]})",
                  "menu.json", m);
    // Stops the test here if the count is wrong, as the lines below index up to entry 3.
    ASSERT_EQ(m.entries.size(), 4u);
    EXPECT_EQ(m.entries[0].folder, "textures/1x/menu");
    EXPECT_EQ(m.entries[0].atlas, "menu");
    EXPECT_EQ(m.entries[0].width, 230);
    // The draw object is kept as JSON in params, so a painter's settings can be read from there
    // later.
    EXPECT_EQ(m.entries[0].params["draw"]["painter"], "card");
    // An empty atlas in the entry overrides the default "menu" instead of counting as absent; that
    // is why BG becomes a PNG file of its own on the next line.
    EXPECT_EQ(m.entries[1].atlas, "");
    EXPECT_EQ(producedFiles(m.entries[1]), std::vector<std::string>{"textures/1x/menu/BG.png"});
    EXPECT_EQ(m.entries[2].kind, Kind::Speech);
    // The extension follows the entry's format, and the space in the name is kept.
    EXPECT_EQ(producedFiles(m.entries[2]), std::vector<std::string>{"audio/menu/story button.mp3"});
    EXPECT_EQ(m.entries[3].count, 3);
    EXPECT_NE(describe(m.entries[0]).find("230x170"), std::string::npos);
}

TEST(Manifest, FramesWithoutAnAtlasAreNumberedFiles) {
    Manifest m;
    parseManifest(
        R"({"assets": [{"folder": "f", "name": "star2_", "kind": "frames", "count": 2, "size": [4, 4]}]})",
        "x", m);
    // Numbers start at 1 and are padded to two digits: a count of 2 gives star2_01 and star2_02.
    EXPECT_EQ(producedFiles(m.entries[0]),
              (std::vector<std::string>{"f/star2_01.png", "f/star2_02.png"}));
}

TEST(Manifest, RejectsMalformedEntries) {
    // Each entry text has a single defect and is otherwise complete, so a throw points at that one
    // rule. When adding a case, keep the rest of it valid.
    const char* bad[] = {
        R"({"assets": [{"folder": "f", "name": "a", "kind": "picture"}]})",  // no size
        R"({"assets": [{"folder": "f", "name": "a", "kind": "hologram", "size": [1, 1]}]})",  // unknown
                                                                                              // kind
        R"({"assets": [{"folder": "../up", "name": "a", "kind": "picture", "size": [1, 1]}]})",  // leaves the pack
        R"({"assets": [{"folder": "f", "name": "a/b", "kind": "picture", "size": [1, 1]}]})",  // name
                                                                                               // with
                                                                                               // a
                                                                                               // folder
        R"({"assets": [{"folder": "f", "name": "a", "kind": "sound", "format": "flac"}]})",  // unknown
                                                                                             // format
        R"({"assets": [{"folder": "f", "name": "a", "kind": "frames", "size": [1, 1]}]})",  // frames
                                                                                            // without
                                                                                            // count
        R"({"assets": [{"folder": "f", "name": "a", "kind": "picture", "size": [1, 99999]}]})",  // too big
        R"({"things": []})",
        R"(not json)",
    };
    for (const char* text : bad) {
        // A fresh Manifest for each text, so nothing left by one rejected parse reaches the next.
        Manifest m;
        EXPECT_THROW(parseManifest(text, "bad.json", m), std::runtime_error) << text;
    }
}
