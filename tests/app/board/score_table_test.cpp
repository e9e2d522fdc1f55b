/*
 * Checks the five-row score table, first as plain rows in memory and then through a store on disk.
 * Placing a score takes two steps: placeFor gives the row, counted from 0, or -1 for no place, and
 * insert may follow only in the first case. The store tests write, flush and open again, so that
 * the values compared come back from the file in a temporary folder.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/store/store.h"
#include "tests/support/temp_dir.h"
#include "ui/board/ScoreTable.h"

namespace {

// Names each row after its score, such as "p300", so a row can still be recognised after it has
// moved. Takes at most five scores; rows not given stay at the default.
ScoreTable::Rows rowsOf(const std::vector<int>& scores) {
    ScoreTable::Rows rows;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        rows[i] = {scores[i], "p" + std::to_string(scores[i])};
    }
    return rows;
}

std::vector<int> scoresOf(const ScoreTable::Rows& rows) {
    std::vector<int> out;
    for (const ScoreEntry& e : rows) out.push_back(e.score);
    return out;
}

struct PlaceCase {
    const char* what;
    std::vector<int> table;
    int score;
    int place;
    std::vector<int> after;  // the scores once inserted (unchanged without a place)
};

class Placing : public testing::TestWithParam<PlaceCase> {};

// With 500, 400, 300, 200, 100 and a new 300, the first row below it is index 3; 200 moves down to
// the fifth row and 100 drops out.
TEST_P(Placing, FindsTheRowAndInsertsDroppingTheLast) {
    const PlaceCase& c = GetParam();
    ScoreTable::Rows rows = rowsOf(c.table);
    int place = ScoreTable::placeFor(rows, c.score);
    EXPECT_EQ(place, c.place);
    // -1 is not a row, so insert must be skipped and the table left unchanged.
    if (place >= 0) ScoreTable::insert(rows, place, {c.score, "new"});
    EXPECT_EQ(scoresOf(rows), c.after);
    if (place >= 0) {
        EXPECT_EQ(rows[place].name, "new");
        // A tie keeps the older entry above the new one.
        if (place > 0 && rows[place - 1].score == c.score) {
            EXPECT_EQ(rows[place - 1].name, "p" + std::to_string(c.score));
        }
    }
}

// A score of 0 or less gets no place, even when the stored scores are lower still.
INSTANTIATE_TEST_SUITE_P(
    ScoreTable, Placing,
    testing::Values(
        PlaceCase{"empty table", {}, 120, 0, {120, 0, 0, 0, 0}},
        PlaceCase{"middle, tie stays above",
                  {500, 400, 300, 200, 100},
                  300,
                  3,
                  {500, 400, 300, 300, 200}},
        PlaceCase{"new first place", {500, 400, 300, 200, 100}, 501, 0, {501, 500, 400, 300, 200}},
        PlaceCase{
            "tie with the fifth", {500, 400, 300, 200, 100}, 100, -1, {500, 400, 300, 200, 100}},
        PlaceCase{"zero on an empty table", {}, 0, -1, {0, 0, 0, 0, 0}},
        PlaceCase{"negative", {}, -5, -1, {0, 0, 0, 0, 0}},
        PlaceCase{"zero below negative stored scores", {-3, -4}, 0, -1, {-3, -4, 0, 0, 0}}),
    [](const testing::TestParamInfo<PlaceCase>& tested) {
        std::string name = tested.param.what;
        // GoogleTest accepts only letters, digits and underscores in these names, so "new first
        // place" becomes "new_first_place".
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

class TableStore : public testing::Test {
  protected:
    std::shared_ptr<store::Store> open(const char* name = "Hunter") {
        return store::Store::open(name, dir.path() / "stores.sqlite3");
    }
    testsupport::TempDir dir{"vardel2-board-table"};
};

TEST_F(TableStore, MissingRowsReadEmptyAndAreFilledIn) {
    {
        // The scope drops this store before the second open, so the read starts from what was
        // flushed.
        auto hunter = open();
        hunter->setWhole("highScore1", 900);
        hunter->setText("name1", "Mia");
        // The fraction is cut, not rounded: 450.75 reads as 450.
        hunter->setNumber("highScore2", 450.75);  // no name: keeps the empty name
        hunter->setWhole("highScore3", 0);
        hunter->setText("name3", "Ghost");  // a row with score 0 is empty
        hunter->setWhole("highScore5", 10);
        hunter->setText("name5", "Lo");
        hunter->flush();
    }
    auto hunter = open();
    ScoreTable::Rows rows = ScoreTable::read(*hunter);
    EXPECT_EQ(rows[0], (ScoreEntry{900, "Mia"}));
    EXPECT_EQ(rows[1], (ScoreEntry{450, ""}));
    EXPECT_EQ(rows[2], (ScoreEntry{0, ""}));
    EXPECT_EQ(rows[3], (ScoreEntry{0, ""}));
    EXPECT_EQ(rows[4], (ScoreEntry{10, "Lo"}));
    // The empty rows were written as (0, ""); the rows with a score were left as they were.
    EXPECT_EQ(hunter->whole("highScore3"), 0);
    EXPECT_EQ(hunter->text("name3"), "");
    EXPECT_EQ(hunter->whole("highScore4"), 0);
    EXPECT_EQ(hunter->text("name4"), "");
    EXPECT_FALSE(hunter->has("name2"));
    // read() fills the gaps but does not flush them; that is left to the caller.
    EXPECT_TRUE(hunter->hasPendingChanges());
}

TEST_F(TableStore, WrittenTableReadsBackAfterReopening) {
    ScoreTable::Rows rows = rowsOf({700, 300});
    // The quote and the SQL must come back as plain text, letter for letter.
    rows[1].name = "Robert'); DROP TABLE stores;--";
    {
        auto racing = open("Racing");
        ScoreTable::write(*racing, rows);
        ASSERT_TRUE(racing->flush());
    }
    auto racing = open("Racing");
    EXPECT_EQ(ScoreTable::read(*racing), rows);
    // The other game's table is untouched.
    EXPECT_TRUE(open("Hunter")->values().empty());
}

}  // namespace
