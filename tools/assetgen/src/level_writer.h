#pragma once
// Writes the race's level files: a lap of ground tiles that opens with the start tile
// ("base") and empty low land, and that never asks, within any five tiles in a row (the
// row on screen, counted across the wrap back to the first tile), for more objects of a
// kind than the level builds of it.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace assetgen {

struct LevelTileSpec {
    std::string type;   // "land", "lowLand", "water", "hole"
    std::string point;  // the rivals' height over the tile
    std::vector<std::string> objects;
    std::vector<std::pair<std::string, std::string>> elements;  // child elements, in order
};

// The pool keys a tile draws on and how many of each ("pillar1", "tree2", "sheep", "rope"...).
std::map<std::string, int> levelTileUses(const LevelTileSpec& tile);
// How many objects of each pool key level `level` builds.
const std::map<std::string, int>& levelPools(int level);

// A lap of `tiles` tiles for level 1 or 2, the same for the same seed. Throws when the
// level number or the length is out of range.
std::vector<LevelTileSpec> makeLevel(int level, int tiles, std::uint64_t seed);
std::string levelXml(const std::vector<LevelTileSpec>& tiles, int level);

}  // namespace assetgen
