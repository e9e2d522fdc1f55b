/*
 * Builds random laps of ground tiles for two levels and writes them as XML. makeLevel seeds a
 * generator, lets Builder pick weighted patterns and keeps a picked tile only while the last five
 * tiles need no more objects than levelPools holds. levelTileUses translates a tile into pool
 * keys, so the names Builder writes and the keys of the pools have to agree. A finished lap is
 * checked once more as a ring, because its last tile is followed by the first. levelXml only
 * formats what it is given and checks no pools.
 */
#include "tools/assetgen/src/level_writer.h"

#include <functional>
#include <sstream>
#include <stdexcept>

#include "tools/assetgen/src/util.h"

namespace assetgen {
namespace {

// The art the levels are laid out for (manifest/pack/racer*.json): the floor is 600 × 160,
// so a land floor's top is at y 608 and a low land floor's at 648.
constexpr int kLandTop = 608;
constexpr int kLowLandTop = 648;
// Number of neighbouring tiles whose objects are counted together against the pools.
constexpr int kWindow = 5;

// Makes single tiles for one level. All choices draw from the shared rng, so adding, removing or
// reordering a draw changes the laps that existing seeds give. rng is held by reference and must
// outlive the Builder.
struct Builder {
    int level;
    Rng& rng;

    // Both ends are included: pick(28, 42) has 15 outcomes, and a draw of 0.5 gives 28 + 7 = 35.
    // It relies on uniform() staying below 1, or hi + 1 could come out.
    int pick(int lo, int hi) { return lo + static_cast<int>(rng.uniform() * (hi - lo + 1)); }
    bool chance(double p) { return rng.uniform() < p; }
    // items must not be empty. The reference points into items, so with a temporary list the value
    // has to be used within the same expression, as the callers do.
    template <typename T>
    const T& oneOf(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(pick(0, static_cast<int>(items.size()) - 1))];
    }

    // Elements keep the order in which they are added; levelXml writes them in that order and
    // spikes() reads one by its index.
    static void add(LevelTileSpec& t, const std::string& name, const std::string& value) {
        t.elements.emplace_back(name, value);
    }
    static LevelTileSpec tile(const std::string& type, int point) {
        return {type, std::to_string(point), {}, {}};
    }
    // Level 1 has holes only and takes no draw here; level 2 has water seven times in ten.
    const char* waterOrHole() { return level == 2 ? (chance(0.7) ? "water" : "hole") : "hole"; }
    int groundTop(const LevelTileSpec& t) const {
        return t.type == "land" ? kLandTop : kLowLandTop;
    }
    const char* someGround() { return chance(0.7) ? "land" : "lowLand"; }

    // Appends to the objects, so a pattern has to assign its own list first or the sheep would be
    // lost.
    void groundSheep(LevelTileSpec& t) {
        t.objects.push_back("sheep");
        add(t, "sheepPositionX", oneOf<std::string>({"left", "center", "right"}));
        add(t, "sheepPosition", "ground");
    }

    // The patterns of a lap; each gives one tile.
    LevelTileSpec meadow() {
        auto t = tile(someGround(), 380);
        groundSheep(t);
        return t;
    }
    LevelTileSpec house() {
        auto t = tile("land", 240);
        t.objects = {"house"};
        // Drawn first because it fixes the layout: with a sheep on the right, the house has to
        // stand on the left.
        const bool withSheep = chance(0.5);
        add(t, "housePositionX",
            withSheep ? "left" : oneOf<std::string>({"left", "center", "right"}));
        if (withSheep) {
            t.objects.push_back("sheep");
            add(t, "sheepPositionX", "right");
            add(t, "sheepPosition", "ground");
        }
        return t;
    }
    LevelTileSpec statue() {
        auto t = tile(someGround(), 260);
        t.objects = {"statue"};
        add(t, "statueType", std::to_string(pick(0, 2)));
        // Never "left": a statue centred on the tile's edge would widen the tile and open a
        // gap in the floor when the tile comes round again.
        add(t, "statuePositionX", chance(0.5) ? "center" : "right");
        add(t, "statuePositionY", "ground");
        // The left side is free for a sheep, as the statue is at the center or right.
        if (chance(0.5)) {
            t.objects.push_back("sheep");
            add(t, "sheepPositionX", "left");
            add(t, "sheepPosition", "ground");
        }
        return t;
    }
    LevelTileSpec grove() {
        auto t = tile(someGround(), 200);
        t.objects = {"tree"};
        const int kind = pick(0, 3);
        add(t, "treeType", std::to_string(kind));
        add(t, "treePositionX",
            kind == 3 ? "center" : oneOf<std::string>({"left", "center", "right"}));
        add(t, "treePositionY", "ground");
        return t;
    }
    LevelTileSpec pillar() {
        auto t = tile(waterOrHole(), 0);
        // The pillar top lies between 280 and 420 in steps of 10, and the point is set 190 above
        // it: a top of 350 gives 160.
        const int top = pick(28, 42) * 10;
        t.point = std::to_string(top - 190);
        t.objects = {"pillar"};
        add(t, "pillarType", std::to_string(pick(1, 3)));
        add(t, "pillarPosition", std::to_string(top));
        add(t, "pillarPositionX", oneOf<std::string>({"left", "right"}));
        // 0 leaves the pillar bare. A tree moves the point up to top - 330, so 350 gives 20; a
        // sheep leaves the point alone and is placed at top - 28.
        const int extra = pick(0, 2);
        if (extra == 1) {
            t.objects.push_back("tree");
            add(t, "treeType", std::to_string(pick(0, 1)));
            add(t, "treePositionX", "center");
            add(t, "treePositionY", "pillar");
            t.point = std::to_string(top - 330);
        } else if (extra == 2) {
            t.objects.push_back("sheep");
            add(t, "sheepPositionX", "center");
            add(t, "sheepPosition", std::to_string(top - 28));
        }
        return t;
    }
    LevelTileSpec twoPillars() {
        auto t = tile(waterOrHole(), 0);
        const int first = pick(30, 42) * 10, second = pick(30, 42) * 10;
        // The smaller y is the higher pillar, and the point goes 200 above that one: 360 and 310
        // give 110.
        t.point = std::to_string(std::min(first, second) - 200);
        t.objects = {"pillars"};
        add(t, "pillarType2", std::to_string(pick(1, 3)));
        add(t, "pillar2Y", std::to_string(first));
        add(t, "pillarType1", std::to_string(pick(1, 3)));
        add(t, "pillar1Y", std::to_string(second));
        return t;
    }
    LevelTileSpec sea() {
        auto t = tile(waterOrHole(), 220);
        // Sharks are for level 1, the only level with a shark in its pools.
        if (level == 1 && chance(0.5)) {
            t.objects = {"shark"};
            t.point = "300";
        } else {
            t.objects = {"boat"};
        }
        return t;
    }
    LevelTileSpec boost() {
        auto t = tile(chance(0.5) ? someGround() : waterOrHole(), -1);
        if (chance(0.3)) {
            t.objects = {"speedBoostBunch"};
        } else {
            const int row = pick(0, 2);
            t.objects = {"speedBoost"};
            add(t, "speedBoostPosition", std::to_string(row));
            // Rows 0, 1 and 2 give the points 60, 260 and 460. The lowest row gets no sheep, and
            // neither does a tile without ground.
            t.point = std::to_string(row * 200 + 60);
            if (row < 2 && (t.type == "land" || t.type == "lowLand")) groundSheep(t);
        }
        return t;
    }
    LevelTileSpec ropeSheep() {
        auto t = tile(chance(0.5) ? someGround() : waterOrHole(), 200);
        t.objects = {"sheep"};
        add(t, "sheepPositionX", "center");
        add(t, "sheepPosition", std::to_string(pick(26, 40) * 10));
        add(t, "rope", "true");
        return t;
    }
    LevelTileSpec catapult() {
        auto t = tile("land", 300);
        t.objects = {"catapult"};
        return t;
    }
    LevelTileSpec spikes() {
        auto t = tile(waterOrHole(), 384);
        t.objects = {"spikes"};
        add(t, "spikeType", chance(0.4) ? "single" : "bunch");
        add(t, "spikeY", oneOf<std::string>({"ceiling", "floor", "both"}));
        add(t, "spikeX", "center");
        // Index 1 is spikeY, the second element added above; an element put in before it would
        // break both tests. With "both" the point stays at 384.
        if (t.elements[1].second == "ceiling") t.point = "420";
        if (t.elements[1].second == "floor") t.point = "250";
        return t;
    }
    LevelTileSpec fallingSpike() {
        auto t = tile(someGround(), 420);
        t.objects = {"fallingSpike"};
        add(t, "spikeType", "bunch");
        add(t, "spikeY", "ceiling");
        add(t, "spikeSpeed", oneOf<std::string>({"1", "1.2", "1.5", "0.8"}));
        if (chance(0.5)) groundSheep(t);
        return t;
    }
    LevelTileSpec boulderTile() {
        // The boulder is placed 46 above the ground's top: 562 on land, 602 on low land.
        auto t = tile(someGround(), 300);
        t.objects = {"boulder"};
        add(t, "boulderPosition", std::to_string(groundTop(t) - 46));  // boulder1 is 116 × 104
        return t;
    }

    LevelTileSpec next() {
        using Pattern = LevelTileSpec (Builder::*)();
        // Patterns with their weights, which add up to 22 for level 1 and 26 for level 2. A
        // pattern must use only objects from the level's pools, or windowFits turns it down every
        // time. The catapult is missing because makeLevel places it itself.
        std::vector<std::pair<Pattern, int>> table = {
            {&Builder::meadow, 3}, {&Builder::statue, 2},     {&Builder::grove, 3},
            {&Builder::pillar, 4}, {&Builder::twoPillars, 2}, {&Builder::sea, 3},
            {&Builder::boost, 2},  {&Builder::ropeSheep, 1}};
        if (level == 1) table.push_back({&Builder::house, 2});
        if (level == 2) {
            table.push_back({&Builder::spikes, 3});
            table.push_back({&Builder::fallingSpike, 2});
            table.push_back({&Builder::boulderTile, 1});
        }
        int total = 0;
        for (const auto& [p, w] : table) total += w;
        // Walks the table, taking off weights until the roll falls inside one. A roll of 6 passes
        // meadow (3 left) and statue (1 left) and picks grove.
        int roll = pick(0, total - 1);
        for (const auto& [p, w] : table) {
            if (roll < w) return (this->*p)();
            roll -= w;
        }
        return meadow();
    }
};

// Adds up the objects of the five tiles that end at index end and compares them with the pools.
// With wrap the lap is a ring: in 40 tiles, end = 1 covers 1, 0, 39, 38 and 37. Without it,
// counting stops at tile 0.
bool windowFits(const std::vector<LevelTileSpec>& tiles, std::size_t end, bool wrap, int level) {
    std::map<std::string, int> sum;
    const std::size_t n = tiles.size();
    for (int k = 0; k < kWindow; ++k) {
        if (!wrap && end < static_cast<std::size_t>(k)) break;
        // Adding n first keeps the unsigned subtraction from going below zero.
        const std::size_t i = (end + n - static_cast<std::size_t>(k)) % n;
        for (const auto& [key, count] : levelTileUses(tiles[i])) sum[key] += count;
    }
    const auto& pools = levelPools(level);
    for (const auto& [key, count] : sum) {
        auto it = pools.find(key);
        // An object that the level has no pool for also fails the window.
        if (it == pools.end() || count > it->second) return false;
    }
    return true;
}

// Covers what makeLevel has not checked while building: the windows across the seam and the
// meadows it puts in as a last resort.
bool lapFits(const std::vector<LevelTileSpec>& tiles, int level) {
    for (std::size_t i = 0; i < tiles.size(); ++i)
        if (!windowFits(tiles, i, true, level)) return false;
    return true;
}

}  // namespace

// How many of each object may be in use within one window of tiles. The maps are static, so the
// returned reference stays valid; a level other than 1 or 2 throws.
const std::map<std::string, int>& levelPools(int level) {
    static const std::map<std::string, int> one = {
        {"pillar1", 2}, {"pillar2", 2},  {"pillar3", 2}, {"tree0", 1},      {"tree1", 1},
        {"tree2", 1},   {"tree3", 1},    {"statue0", 1}, {"statue1", 1},    {"statue2", 1},
        {"boat", 2},    {"house", 2},    {"shark", 1},   {"speedBoost", 3}, {"sheep", 3},
        {"rope", 1},    {"catapult", 1}, {"base", 1}};
    static const std::map<std::string, int> two = {
        {"pillar1", 3},      {"pillar2", 3},    {"pillar3", 3},  {"tree0", 1},   {"tree1", 1},
        {"tree2", 1},        {"tree3", 1},      {"statue0", 1},  {"statue1", 1}, {"statue2", 1},
        {"boat", 2},         {"speedBoost", 3}, {"sheep", 3},    {"rope", 1},    {"spikes", 4},
        {"fallingSpike", 4}, {"boulder", 1},    {"catapult", 1}, {"base", 1}};
    if (level != 1 && level != 2) throw std::runtime_error("levels are 1 and 2");
    return level == 1 ? one : two;
}

std::map<std::string, int> levelTileUses(const LevelTileSpec& tile) {
    // Gives the first element of that name, or an empty string if the tile has none.
    auto value = [&](const std::string& name) {
        for (const auto& [k, v] : tile.elements)
            if (k == name) return v;
        return std::string();
    };
    // Any type but "1" and "2" counts as pillar3, a missing one included.
    auto pillarKey = [](const std::string& type) {
        return std::string("pillar") + (type == "1" || type == "2" ? type : "3");
    };
    std::map<std::string, int> uses;
    for (const std::string& kind : tile.objects) {
        if (kind == "pillar") {
            ++uses[pillarKey(value("pillarType"))];
        } else if (kind == "pillars") {
            ++uses[pillarKey(value("pillarType2"))];
            ++uses[pillarKey(value("pillarType1"))];
        } else if (kind == "tree") {
            ++uses["tree" + value("treeType")];
        } else if (kind == "statue") {
            ++uses["statue" + value("statueType")];
        } else if (kind == "speedBoost") {
            ++uses["speedBoost"];
        } else if (kind == "speedBoostBunch") {
            // A bunch takes three, the whole pool in both levels, so no other boost fits in the
            // same window.
            uses["speedBoost"] += 3;
        } else if (kind == "sheep") {
            ++uses["sheep"];
            if (value("rope") == "true") ++uses["rope"];
        } else {
            ++uses[kind];
        }
    }
    return uses;
}

std::vector<LevelTileSpec> makeLevel(int level, int tiles, std::uint64_t seed) {
    // Called just for its check, so a wrong level throws before any work is done.
    levelPools(level);
    if (tiles < 30 || tiles > 60) throw std::runtime_error("a lap has 30 to 60 tiles");
    const int emptyAfterBase = level == 1 ? 2 : 4;
    for (int attempt = 0; attempt < 200; ++attempt) {
        // Each attempt moves the seed, so a rejected lap is followed by a different draw. The same
        // arguments walk through the same seeds.
        Rng rng(seed + static_cast<std::uint64_t>(attempt) * 7919u);
        Builder b{level, rng};
        std::vector<LevelTileSpec> lap;
        LevelTileSpec base = Builder::tile("lowLand", -1);
        base.objects = {"base"};
        lap.push_back(base);
        for (int i = 0; i < emptyAfterBase; ++i) lap.push_back(Builder::tile("lowLand", 380));
        // The catapult comes once, well after the start line has scrolled away.
        const int catapultAt = tiles / 2 + b.pick(-4, 4);
        // catapultAt is between 11 and 19 for 30 tiles and between 26 and 34 for 60, so it falls
        // behind the start tiles and inside the lap.
        while (static_cast<int>(lap.size()) < tiles) {
            bool placed = false;
            for (int tries = 0; tries < 50 && !placed; ++tries) {
                // A tile with the same objects as the last still gets through one time in five.
                // Every refusal uses up one of the 50 tries.
                LevelTileSpec t =
                    static_cast<int>(lap.size()) == catapultAt ? b.catapult() : b.next();
                // No two tiles alike in a row, and a boulder rolls off into a gap before it.
                if (!lap.empty() && lap.back().objects == t.objects && b.chance(0.8)) continue;
                if (!t.objects.empty() && t.objects[0] == "boulder" && lap.back().type != "hole" &&
                    lap.back().type != "water")
                    continue;
                // The tile is added before the check, because windowFits reads it from the lap,
                // and taken off again if it does not fit.
                lap.push_back(std::move(t));
                if (windowFits(lap, lap.size() - 1, false, level))
                    placed = true;
                else
                    lap.pop_back();
            }
            // This meadow is not checked here, so it may overdraw the sheep; lapFits then rejects
            // the lap and the next attempt begins.
            if (!placed) lap.push_back(b.meadow());
        }
        if (lapFits(lap, level)) return lap;
    }
    throw std::runtime_error("no lap of level " + std::to_string(level) + " keeps to the pools");
}

std::string levelXml(const std::vector<LevelTileSpec>& tiles, int level) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    out << "<!-- Dragon race, level " << level << ": one lap of " << tiles.size()
        << " ground tiles -->\n<Tiles>\n";
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const auto& t = tiles[i];
        out << "  <tile type=\"" << xmlEscape(t.type) << "\" point=\"" << xmlEscape(t.point)
            << "\">\n";
        // Objects are joined with commas, as in "pillar,tree". A tile without objects gets no
        // tileObjects element.
        std::string objects;
        for (const auto& o : t.objects) objects += (objects.empty() ? "" : ",") + o;
        if (!objects.empty())
            out << "    <tileObjects>" << xmlEscape(objects) << "</tileObjects>\n";
        // Only the values are escaped, so element names must already be valid XML names.
        for (const auto& [name, value] : t.elements)
            out << "    <" << name << ">" << xmlEscape(value) << "</" << name << ">\n";
        out << "  </tile>\n";
    }
    out << "</Tiles>\n";
    return out.str();
}

}  // namespace assetgen
