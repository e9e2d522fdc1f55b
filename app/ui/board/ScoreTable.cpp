#include "ui/board/ScoreTable.h"

#include <optional>

#include "common/WholeNumber.h"
#include "platform/store/store.h"

std::string ScoreTable::scoreKey(int row) {
    return "highScore" + std::to_string(row + 1);
}
std::string ScoreTable::nameKey(int row) {
    return "name" + std::to_string(row + 1);
}

ScoreTable::Rows ScoreTable::read(store::Store& table) {
    Rows rows;
    for (int i = 0; i < ROWS; ++i) {
        std::optional<double> score = table.number(scoreKey(i));
        if (score && *score != 0) {
            rows[i].score = wholeNumber(*score);
            rows[i].name = table.text(nameKey(i)).value_or("");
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
