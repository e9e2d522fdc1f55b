// Names longer than the table's name column (a damaged or foreign store can hold any) are
// clipped when shown; the stored names stay whole.
#include <gtest/gtest.h>

#include <string>

#include "platform/assets/load_pump.h"
#include "platform/gpu/text_field.h"
#include "tests/app/board/board_fixture.h"

namespace {

using board_test::BoardTest;

// The board's font as the pack has it: 40 units high, every letter 32 units wide, so a row's
// size of 80 makes each character 64 units and about eight fit the 523-unit column.
std::shared_ptr<gpu::BitmapFont> boardFont() {
    std::string xml =
        R"(<font><info face="Vardel2FONT" size="40"/><common lineHeight="48" base="38"/><chars>)";
    std::vector<int> ids = {32, 45, 201};
    for (int c = 'A'; c <= 'Z'; ++c) ids.push_back(c);
    for (int id : ids) {
        xml += "<char id=\"" + std::to_string(id) +
               R"(" x="0" y="0" width="30" height="40" xoffset="1" yoffset="4" xadvance="32"/>)";
    }
    xml += "</chars></font>";
    return gpu::BitmapFont::fromXml(gpu::Texture::fromImage(core::Image(64, 64)), xml, "test");
}

class BoardNames : public BoardTest {
  protected:
    void SetUp() override {
        BoardTest::SetUp();
        gpu::FontRegistry::registerBitmapFont("Vardel2FONT", boardFont());
    }
    void TearDown() override {
        BoardTest::TearDown();
        gpu::FontRegistry::unregisterBitmapFont("Vardel2FONT");
    }
    // The display-only board, built however long its pictures take to decode on a busy machine.
    void openDisplayOnly() {
        board = std::make_shared<HighScore>("Hunter", 0, true, 3);
        scene->addChild(board);
        for (int i = 0; i < 6000 && !board->built(); ++i) {
            assets::waitForLoadActivity(5);
            frames(1);
        }
        ASSERT_TRUE(board->built()) << "the board's assets never loaded";
    }
};

TEST_F(BoardNames, LongNamesAreClippedToTheirColumnAndKeptWholeInTheStore) {
    const std::string longName(60, 'W');
    const std::string longWords = "Mia the very brave dragon rider of the northern hills";
    const std::string accented = "\xC3\x89lodie-" + std::string(40, 'x');  // Élodie-xxx...
    presetTable("Hunter", {{500, longName}, {400, longWords}, {300, accented}, {200, "Bo"}});
    openDisplayOnly();

    const auto& texts = board->nameTexts();
    const std::string shown[] = {"WWWWWWWW", "MIA THE", "\xC3\x89LODIE-X", "BO", ""};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const gpu::TextField& t = *texts[i];
        EXPECT_EQ(t.text().substr(0, shown[i].size()), shown[i]);
        EXPECT_LE(t.text().size(), shown[i].size() + 1) << t.text();  // a space may follow
        EXPECT_LE(t.textBounds().width, 523.5);
        EXPECT_LE(t.textBounds().height, 96.5);  // one line
    }
    EXPECT_EQ(texts[3]->text(), "BO");
    // A clipped name still fills its column: one more character would not fit.
    gpu::TextField probe(523, 64, texts[0]->text() + "W", texts[0]->fontName(),
                         texts[0]->fontSize());
    EXPECT_GT(probe.textBounds().width, 523.5);

    auto hunter = table("Hunter");
    EXPECT_EQ(hunter->text("name1"), longName);
    EXPECT_EQ(hunter->text("name2"), longWords);
    EXPECT_EQ(hunter->text("name3"), accented);
}

}  // namespace
