#include "ui/board/ScoreTable.h"

#include <optional>

#include "common/StoredValues.h"
#include "platform/core/whole_number.h"
#include "platform/store/store.h"

namespace {

// A stored score that a game can have earned: its fraction cut, from 1 to the largest
// 32-bit whole number. NaN, infinities, negatives and numbers beyond that count as missing.
std::optional<std::int32_t> storedScore(const store::Store& table, const std::string& key) {
    std::optional<double> score = stored::number(table, key);
    if (!score) return std::nullopt;
    std::int32_t whole = core::truncatedOr<std::int32_t>(*score, 0);
    if (whole < 1) return std::nullopt;
    return whole;
}

}  // namespace

std::string ScoreTable::scoreKey(int row) {
    return "highScore" + std::to_string(row + 1);
}
std::string ScoreTable::nameKey(int row) {
    return "name" + std::to_string(row + 1);
}

ScoreTable::Rows ScoreTable::read(store::Store& table) {
    Rows rows;
    for (int i = 0; i < ROWS; ++i) {
        if (std::optional<std::int32_t> score = storedScore(table, scoreKey(i))) {
            rows[i].score = *score;
            rows[i].name = stored::text(table, nameKey(i)).value_or("");
        } else {
            rows[i] = ScoreEntry{};
            table.setWhole(scoreKey(i), 0);
            table.setText(nameKey(i), "");
        }
    }
    return rows;
}

void ScoreTable::write(store::Store& table, const Rows& rows) {
    for (int i = 0; i < ROWS; ++i) {
        table.setWhole(scoreKey(i), rows[i].score);
        table.setText(nameKey(i), rows[i].name);
    }
}

int ScoreTable::placeFor(const Rows& rows, std::int32_t score) {
    // Also against a store that holds negative scores.
    if (score <= 0) return -1;
    for (int i = 0; i < ROWS; ++i) {
        if (rows[i].score < score) return i;
    }
    return -1;
}

void ScoreTable::insert(Rows& rows, int index, ScoreEntry entry) {
    if (index < 0 || index >= ROWS) return;
    for (int i = ROWS - 1; i > index; --i) rows[i] = std::move(rows[i - 1]);
    rows[index] = std::move(entry);
}
