// The high-score board's table: five rows of names and scores, and a tab for each game.
#include "Zentrova.h"
#include "platform/controls/utf8.h"
#include "platform/core/weak_bind.h"
#include "platform/gpu/button.h"
#include "platform/gpu/text_field.h"
#include "platform/gpu/touch.h"
#include "platform/store/store.h"
#include "ui/HighScore.h"
#include "ui/board/BoardLayout.h"
#include "ui/board/NameRules.h"

using namespace board;

namespace {

std::shared_ptr<gpu::TextField> rowText(double x, double y, double width, std::uint32_t colour) {
    auto text = std::make_shared<gpu::TextField>(width, layout::kRowH, "", layout::kFont,
                                                 layout::kRowSize, colour);
    text->setHAlign(gpu::HAlign::Left);
    text->setVAlign(gpu::VAlign::Center);
    text->setPosition(x + Zentrova::STAGE_OFFSET, y);
    text->setTouchable(false);
    return text;
}

// Shows a name in its row's box, dropping characters from its end until it fits the box's
// width on one line: a damaged store can hold a name of any length (the stored name is kept
// whole).
void showClipped(gpu::TextField& field, const std::string& name) {
    const std::vector<std::string_view> chars = controls::utf8::characters(name);
    auto firstChars = [&](std::size_t n) {
        std::string out;
        for (std::size_t i = 0; i < n; ++i) out.append(chars[i]);
        return out;
    };
    if (chars.size() <= 1) {
        field.setText(name);
        return;
    }
    field.setText(firstChars(1));
    // Half a unit of slack for the rounding of glyph edges.
    const double oneLine = field.textBounds().height + 0.5;
    const double width = field.box().width + 0.5;
    auto fits = [&] {
        const gpu::Rect text = field.textBounds();
        return text.width <= width && text.height <= oneLine;
    };
    field.setText(name);
    if (fits()) return;
    std::size_t fitting = 1, tooLong = chars.size();
    while (tooLong - fitting > 1) {
        const std::size_t mid = fitting + (tooLong - fitting) / 2;
        field.setText(firstChars(mid));
        (fits() ? fitting : tooLong) = mid;
    }
    field.setText(firstChars(fitting));
}

}  // namespace

void HighScore::showTablePhase() {
    if (replayButton_) {
        replayButton_->setPosition(layout::kReplayX + Zentrova::STAGE_OFFSET, layout::kButtonsY);
    }
    showTable("");
}

void HighScore::showTable(const std::string& homePressed) {
    Phase = 2;
    panelBG_ = addCentred("HighScore_BG");
    homeButton_ = makeButton("Home_BTN", homePressed);
    homeButton_->setPosition(layout::kHomeX + Zentrova::STAGE_OFFSET, layout::kButtonsY);
    onTriggered(homeButton_, &HighScore::onHome);
    sceneRoot->addChild(homeButton_);
    createTableTexts();
    saveTable();
    fillTableTexts();
}

void HighScore::createTableTexts() {
    for (int i = 0; i < ScoreTable::ROWS; ++i) {
        nameTexts_[i] = sceneRoot->addChild(
            rowText(layout::kNameX, layout::kRowY[i], layout::kNameW, layout::kNameColour));
        scoreTexts_[i] = sceneRoot->addChild(
            rowText(layout::kScoreX, layout::kRowY[i], layout::kScoreW, layout::kScoreColour));
        // A score wider than its column (from five digits on, up to the ten of a 32-bit
        // score) is drawn smaller instead of running past the column's end.
        scoreTexts_[i]->setAutoScale(true);
    }
    struct TabSpec {
        std::shared_ptr<gpu::Image>* tab;
        const char* picture;
        double x;
        const char* table;
    };
    const TabSpec tabs[] = {{&hunterTab_, "Dragon_Hunters_glow", layout::kHunterTabX, "Hunter"},
                            {&racingTab_, "Dragon_Racing_glow", layout::kRacingTabX, "Racing"}};
    for (const TabSpec& spec : tabs) {
        auto tab = std::make_shared<gpu::Image>(texture(spec.picture));
        tab->setName(spec.table);
        tab->setPosition(spec.x + Zentrova::STAGE_OFFSET, layout::kTabY);
        tab->setAlpha(CurrentScores == spec.table ? 1 : 0);
        tab->addEventListener(gpu::events::kTouch, core::weakBindEvent<gpu::TouchEvent>(
                                                       this, &HighScore::onTabTouch, tab.get(),
                                                       std::string(spec.table)));
        *spec.tab = sceneRoot->addChild(tab);
    }
}

void HighScore::onTabTouch(gpu::TouchEvent& event, gpu::Image* tab, const std::string& table) {
    if (event.getTouch(tab, gpu::TouchPhase::Began)) onTabTouched(table);
}

void HighScore::fillTableTexts() {
    for (int i = 0; i < ScoreTable::ROWS; ++i) {
        showClipped(*nameTexts_[i], shownName(scoresArray[i].name));
        scoreTexts_[i]->setText(std::to_string(scoresArray[i].score));
    }
}

void HighScore::onTabTouched(const std::string& table) {
    if (tornDown()) return;
    hunterTab_->setAlpha(table == "Hunter" ? 1 : 0);
    racingTab_->setAlpha(table == "Racing" ? 1 : 0);
    if (table == CurrentScores) return;
    playSound(table == "Hunter" ? "huntersButton_Highscore" : "racingButton_Highscore");
    CurrentScores = table;
    readTable();
    fillTableTexts();
}

void HighScore::saveTable() {
    ScoreTable::write(*gameHS, scoresArray);
    gameHS->flush();
}
