// The high-score table's score column on the generated pack at 16:9 and 4:3: the widest score
// a game can hand the board (a 32-bit score, which the target game's endless ship stage can
// keep raising) and the widest five-digit ones stay inside the column's box, with room to
// spare before the end of the column's band in the board's picture. Pictures go to
// shots/board.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/gpu/text_field.h"
#include "platform/store/store.h"
#include "tests/scenarios/menu/menu_walk.h"
#include "ui/HighScore.h"
#include "ui/board/ScoreTable.h"

namespace menuwalk {
namespace {

// The score column: its text box (x 820, 121 wide), and the band of the board's picture
// behind it: the rows run from x 445 for 545 units, the band inside a row's outline ends
// 2 units before the row's end and rounds off over its last 27 units, from x 961.
constexpr double kBoxLeft = 820, kBoxRight = 820 + 121;
constexpr double kBandStraightEnd = 445 + 545 - 2 - 27;
constexpr double kMargin = 12;

struct Shape {
    const char* device;
    const char* name;
};

class ScoreColumn : public Walk, public ::testing::WithParamInterface<Shape> {};

TEST_P(ScoreColumn, TheWidestScoresFitInsideTheColumn) {
    boot(GetParam().device);
    ASSERT_TRUE(waitForMenu());
    const ScoreTable::Rows rows = {
        {{2147483647, "Ada"}, {2000000000, "Bo"}, {99999, "Cy"}, {88888, "Di"}, {44444, "Ed"}}};
    {
        auto table = store::Store::open("Hunter");
        ASSERT_NE(table, nullptr);
        ScoreTable::write(*table, rows);
        table->flush();
    }
    tapButton("highscoreEnter");
    auto board = activeMenu()->board();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(waitUntil([&] { return board->built(); }, 10));
    h->frames(2);
    shot("board", std::string("widest-scores-") + GetParam().name);

    for (int i = 0; i < ScoreTable::ROWS; ++i) {
        const gpu::TextField& score = *board->scoreTexts()[static_cast<std::size_t>(i)];
        EXPECT_EQ(score.text(), std::to_string(rows[static_cast<std::size_t>(i)].score));
        const gpu::Rect box = score.getBounds(nullptr);
        const gpu::Rect lines = score.textBounds();
        const double left = box.x + lines.x, right = box.x + lines.right();
        SCOPED_TRACE(score.text() + ": " + std::to_string(left) + ".." + std::to_string(right));
        EXPECT_GT(lines.width, 0);
        EXPECT_GE(left, kBoxLeft);
        EXPECT_LE(right, kBoxRight);
        EXPECT_LE(right, kBandStraightEnd - kMargin);
        // Still one line in the row's height.
        EXPECT_LE(lines.height, 64);
    }
    // A five-digit score keeps a size that reads at a glance: its line at least 40 units
    // high (68 at the full size).
    EXPECT_GE(board->scoreTexts()[2]->textBounds().height, 40);
}

std::string shapeName(const ::testing::TestParamInfo<Shape>& shape) {
    return std::string("shape") + shape.param.name;
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScoreColumn,
                         ::testing::Values(Shape{"desktop", "16x9"}, Shape{"tablet-4x3", "4x3"}),
                         shapeName);

}  // namespace
}  // namespace menuwalk
