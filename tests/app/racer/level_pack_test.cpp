// The two level files of the generated pack, read as the race reads them, against what the
// race needs of them: the opening tiles, one start line, only the kinds the level builds, and
// never, within any five tiles in a row (across the wrap too), more objects of a kind than the
// level's pool holds, since the row of five shows them all at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "games/DragonRacer/LevelFile.h"
#include "platform/assets/xml.h"
#include "tests/support/pack_dir.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the PNG bytes as they are on every platform. A file that cannot be opened
// gives an empty string and no error, so callers look at the result or check the path first.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The width of a PNG file from its header.
int pngWidth(const fs::path& path) {
    // A PNG starts with an 8-byte signature, then the header chunk's 4-byte length and 4-byte
    // type, which puts the width at bytes 16 to 19 and the height at 20 to 23. A missing or
    // cut-off file gives 0, which fails any lower bound set on the width.
    const std::string bytes = readFile(path);
    if (bytes.size() < 24) return 0;
    // Plain char may be signed, and then a byte of 0x80 or more would widen to a negative int and
    // fill the upper bits of the OR.
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    // The highest byte comes first: 0, 0, 2, 88 gives 2 × 256 + 88 = 600.
    return static_cast<int>((b(16) << 24) | (b(17) << 16) | (b(18) << 8) | b(19));
}

// The two name lists speak different languages. kinds holds the words a tile may write, while
// pools is keyed by what uses() counts, so "pillars" is a kind but is charged to "pillar1" to
// "pillar3", and "rope" is a pool but not a kind.
struct LevelRules {
    int level;
    // Tiles 1 up to and including this number must be empty low land.
    int emptyAfterBase;
    std::map<std::string, int> pools;  // how many objects of each the level builds
    std::set<std::string> kinds;       // what its tiles may name
};

// Each set is built on the first call and lives until the program ends, so the returned reference
// stays valid. Any level but 1 gets the second set.
const LevelRules& rules(int level) {
    static const LevelRules one{1,
                                2,
                                {{"pillar1", 2},
                                 {"pillar2", 2},
                                 {"pillar3", 2},
                                 {"tree0", 1},
                                 {"tree1", 1},
                                 {"tree2", 1},
                                 {"tree3", 1},
                                 {"statue0", 1},
                                 {"statue1", 1},
                                 {"statue2", 1},
                                 {"boat", 2},
                                 {"house", 2},
                                 {"shark", 1},
                                 {"speedBoost", 3},
                                 {"sheep", 3},
                                 {"rope", 1},
                                 {"catapult", 1},
                                 {"base", 1}},
                                {"pillar", "pillars", "tree", "shark", "boat", "statue", "house",
                                 "speedBoost", "speedBoostBunch", "sheep", "base", "catapult"}};
    // Against level 1 this drops house and shark, adds spikes, fallingSpike and boulder, and holds
    // three of each pillar instead of two.
    static const LevelRules two{
        2,
        4,
        {{"pillar1", 3},
         {"pillar2", 3},
         {"pillar3", 3},
         {"tree0", 1},
         {"tree1", 1},
         {"tree2", 1},
         {"tree3", 1},
         {"statue0", 1},
         {"statue1", 1},
         {"statue2", 1},
         {"boat", 2},
         {"speedBoost", 3},
         {"sheep", 3},
         {"rope", 1},
         {"spikes", 4},
         {"fallingSpike", 4},
         {"boulder", 1},
         {"catapult", 1},
         {"base", 1}},
        {"pillar", "pillars", "tree", "boat", "statue", "speedBoost", "speedBoostBunch", "spikes",
         "fallingSpike", "boulder", "sheep", "base", "catapult"}};
    return level == 1 ? one : two;
}

// What one tile takes from the pools.
std::map<std::string, int> uses(const LevelFile::Tile& t) {
    // Any type but 1 or 2 is charged to "pillar3", so a stray pillar type never shows up as a
    // missing pool.
    auto pillar = [](int type) {
        return "pillar" + std::to_string(type == 1 || type == 2 ? type : 3);
    };
    // Only keys that are used get an entry. A "pillars" tile with both types 1 gives pillar1 = 2,
    // which is already the whole of level 1's pool.
    std::map<std::string, int> out;
    for (const std::string& kind : t.objects()) {
        if (kind == "pillar") {
            ++out[pillar(t.whole("pillarType"))];
        } else if (kind == "pillars") {
            ++out[pillar(t.whole("pillarType2"))];
            ++out[pillar(t.whole("pillarType1"))];
        } else if (kind == "tree") {
            // The type is not limited here: a 5 makes the key "tree5", which has no pool and so
            // stops the five-tile test.
            ++out["tree" + std::to_string(t.whole("treeType"))];
        } else if (kind == "statue") {
            ++out["statue" + std::to_string(t.whole("statueType"))];
        } else if (kind == "speedBoostBunch") {
            // A bunch takes the whole pool of three in either level, so no other boost may stand
            // within the same five tiles.
            out["speedBoost"] += 3;
        } else if (kind == "sheep") {
            // A roped sheep draws on two pools. There is one rope, so two roped sheep cannot share
            // a window even though three sheep could.
            ++out["sheep"];
            if (t.text("rope") == "true") ++out["rope"];
        } else {
            // Every other word is its own pool key, so an unknown word also reaches the pool
            // lookup and fails there.
            ++out[kind];
        }
    }
    return out;
}

// The parameter is the level number, and each test reads that level's file afresh.
class LevelPack : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        pack_ = testsupport::defaultPackDir();
        // A skip or a failed ASSERT in SetUp keeps the test body from running, which is why the
        // tests can use *file_ without checking it.
        if (pack_.empty()) GTEST_SKIP() << "no generated pack";
        const int level = GetParam();
        const fs::path path = pack_ / "RacerLevels" / ("Level_" + std::to_string(level) + ".xml");
        ASSERT_TRUE(fs::is_regular_file(path)) << path;
        file_ = LevelFile::read(assets::parseXml(readFile(path)), path.string());
        ASSERT_TRUE(file_) << path;
    }
    fs::path pack_;
    std::optional<LevelFile> file_;
};

TEST_P(LevelPack, OpensWithTheStartTileAndEmptyLowLand) {
    const LevelRules& r = rules(GetParam());
    const LevelFile& f = *file_;
    // These tests take lastTile() as the number of tiles in the lap: loops stop before it and the
    // wrap is taken modulo it.
    EXPECT_GE(f.lastTile(), 30);
    EXPECT_LE(f.lastTile(), 60);
    EXPECT_EQ(f.tile(0).text("type"), "lowLand");
    EXPECT_EQ(f.tile(0).real("point"), -1);
    EXPECT_EQ(f.tile(0).objects(), std::vector<std::string>{"base"});
    for (int i = 1; i <= r.emptyAfterBase; ++i) {
        EXPECT_EQ(f.tile(i).text("type"), "lowLand") << i;
        EXPECT_TRUE(f.tile(i).objects().empty()) << i;
    }
    // Tile 0 is already known to hold a base, so a total of one also proves that no later tile has
    // another.
    int bases = 0;
    for (int i = 0; i < f.lastTile(); ++i)
        for (const auto& piece : f.tile(i).objects()) bases += piece == "base";
    EXPECT_EQ(bases, 1);
}

TEST_P(LevelPack, NamesOnlyKindsTheLevelBuilds) {
    const LevelRules& r = rules(GetParam());
    const std::set<std::string> grounds = {"land", "lowLand", "water", "hole"};
    for (int i = 0; i < file_->lastTile(); ++i) {
        const auto& t = file_->tile(i);
        EXPECT_TRUE(grounds.count(t.text("type"))) << "tile " << i << ": " << t.text("type");
        if (GetParam() == 1) {
            EXPECT_NE(t.text("type"), "water") << "level 1 has no water";
        }
        for (const auto& piece : t.objects())
            EXPECT_TRUE(r.kinds.count(piece)) << "tile " << i << " names \"" << piece << '"';
        // This looks in the raw attribute text, not in the parsed list, and the range 0 to 3
        // matches the pools "tree0" to "tree3".
        if (t.text("tileObjects").find("tree") != std::string::npos) {
            EXPECT_GE(t.whole("treeType"), 0) << i;
            EXPECT_LE(t.whole("treeType"), 3) << i;
        }
    }
}

TEST_P(LevelPack, NoFiveTilesInARowAskMoreThanAPoolHolds) {
    const LevelRules& r = rules(GetParam());
    const int n = file_->lastTile();
    // Each tile is the start of one window, so the windows over the wrap are covered too: with 40
    // tiles, start 38 takes 38, 39, 0, 1 and 2.
    for (int start = 0; start < n; ++start) {
        std::map<std::string, int> sum;
        for (int k = 0; k < 5; ++k)
            for (const auto& [key, count] : uses(file_->tile((start + k) % n))) sum[key] += count;
        for (const auto& [key, count] : sum) {
            auto pool = r.pools.find(key);
            // This has to be an ASSERT, because the next line reads through the iterator.
            ASSERT_NE(pool, r.pools.end()) << "tile " << start << ": no pool of " << key;
            EXPECT_LE(count, pool->second) << "tiles " << start << " to " << (start + 4) % n
                                           << " ask for " << count << " of " << key;
        }
    }
}

TEST_P(LevelPack, EverythingStandsOnSomething) {
    const int n = file_->lastTile();
    for (int i = 0; i < n; ++i) {
        const auto& t = file_->tile(i);
        const auto& objects = t.objects();
        auto has = [&](const char* kind) {
            return std::find(objects.begin(), objects.end(), kind) != objects.end();
        };
        const bool ground = t.text("type") == "land" || t.text("type") == "lowLand";
        // Pillars (520 high) reach from their top down past the bottom of the stage.
        if (has("pillar")) {
            // 768 − 520 = 248: a top at 248 puts the foot exactly on 768, and any higher top would
            // show it.
            EXPECT_GE(t.real("pillarPosition"), 768 - 520) << i;
        }
        if (has("pillars")) {
            EXPECT_GE(t.real("pillar1Y"), 768 - 520) << i;
            EXPECT_GE(t.real("pillar2Y"), 768 - 520) << i;
        }
        // With the four grounds that NamesOnlyKindsTheLevelBuilds allows, not being ground means
        // water or hole.
        if (has("pillar") || has("pillars") || has("boat") || has("shark")) {
            EXPECT_FALSE(ground) << i << ": these rise out of the water or the deep";
        }
        if (has("house") || has("statue") || has("boulder") || has("catapult")) {
            EXPECT_TRUE(ground) << i << ": these stand on the floor";
        }
        // Only a single "pillar" can carry a tree; a "pillars" tile does not count. The same goes
        // for a sheep below.
        if (has("tree") && t.text("treePositionY") == "pillar") {
            EXPECT_TRUE(has("pillar")) << i;
        }
        if (has("tree") && t.text("treePositionY") != "pillar") {
            EXPECT_TRUE(ground) << i;
        }
        // A roped sheep needs nothing under it, one marked "ground" needs a floor, and any other
        // value of sheepPosition needs the pillar.
        if (has("sheep") && t.text("sheepPosition") != "ground" && t.text("rope") != "true") {
            EXPECT_TRUE(has("pillar")) << i << ": a sheep off the ground stands on a pillar";
        }
        if (has("sheep") && t.text("sheepPosition") == "ground") {
            EXPECT_TRUE(ground) << i;
        }
        // A statue centred on the tile's left edge would widen the tile and open a gap in the
        // floor when the tile comes round again.
        if (has("statue")) {
            EXPECT_NE(t.text("statuePositionX"), "left") << i;
        }
    }
}

TEST_P(LevelPack, TheFloorIsWideEnoughForTheStart) {
    const fs::path floor = pack_ / "textures/1x/DragonRacer" /
                           ("LevelAssets_" + std::to_string(GetParam())) / "Platform.png";
    // The player at x 390 must lie inside the first tile's stretch of W − 30.
    EXPECT_GT(pngWidth(floor), 420) << floor;
}

INSTANTIATE_TEST_SUITE_P(BothLevels, LevelPack, ::testing::Values(1, 2));

}  // namespace
