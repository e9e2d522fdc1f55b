#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace store {
class Store;
}

// One row of a game's top-five table.
struct ScoreEntry {
    std::int32_t score = 0;
    std::string name;
    bool operator==(const ScoreEntry&) const = default;
};

// A game's top-five table, best first, and its keys in the game's own store
// ("highScore1".."highScore5" and "name1".."name5"). The table is never sorted: it stays in
// order because a new entry only ever goes in at its place.
class ScoreTable {
  public:
    static constexpr int ROWS = 5;
    using Rows = std::array<ScoreEntry, ROWS>;

    // Reads the rows; a row without a score, or with a score of 0, reads as (0, "") and both
    // of its keys are set to that in the store (saved at its next flush). A score is cut to a
    // 32-bit whole number; a row with a score but no name keeps the empty name. A score that
    // no game can give (negative, NaN, infinite, beyond 32 bits) counts as missing; a score
    // stored as text and a name stored as a number are read as such (see StoredValues.h).
    static Rows read(store::Store& table);
    // Sets all ten keys; the name goes in as a value only.
    static void write(store::Store& table, const Rows& rows);

    // The row a final score goes into: the first row whose score is strictly lower; -1 when
    // none is (so a tie with the fifth row, and any score of 0 or less, earns no place).
    static int placeFor(const Rows& rows, std::int32_t score);
    // Puts the entry in at `index` (0..4), moving the rows below down and dropping the last.
    static void insert(Rows& rows, int index, ScoreEntry entry);

    static std::string scoreKey(int row);  // row 0..4 → "highScore1".."highScore5"
    static std::string nameKey(int row);   // row 0..4 → "name1".."name5"
};
