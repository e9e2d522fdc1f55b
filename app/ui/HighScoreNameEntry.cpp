// The high-score board's name entry: shown when the score earns a place in the table.
#include "Vardel2.h"
#include "Zentrova.h"
#include "platform/controls/text_input.h"
#include "platform/gpu/button.h"
#include "platform/gpu/text_field.h"
#include "platform/store/store.h"
#include "ui/HighScore.h"
#include "ui/board/BoardLayout.h"
#include "ui/board/NameRules.h"

using namespace board;

void HighScore::openNameEntry() {
    nameInput_ = std::make_shared<controls::TextInput>(layout::kNameFieldW, layout::kNameFieldH);
    nameInput_->setMaxChars(NAME_MAX_CHARS);
    const auto& field = nameInput_->textField();
    field->setFontName(layout::kFont);
    field->setFontSize(layout::kNameFieldSize);
    field->setColor(0xFFFFFF);
    field->setHAlign(gpu::HAlign::Center);
    nameInput_->setPosition(layout::kCentreX + Zentrova::STAGE_OFFSET - layout::kNameFieldW / 2,
                            layout::kNameFieldY);
    nameInput_->setText(Zentrova::lastNameEntered);
    nameInput_->addEventListener(controls::events::kFocusOut,
                                 core::weakBind(this, &HighScore::onNameFocusOut));
    sceneRoot->addChild(nameInput_);
    setNextShown(!nameInput_->text().empty());
}

void HighScore::setNextShown(bool shown) {
    nextButton_->setVisible(shown);
    nextButton_->setTouchable(shown);
}

// The Next button and the capitals change only here, never while the user types.
void HighScore::onNameFocusOut() {
    if (tornDown() || Phase != 1) return;
    if (nameInput_->text().empty()) {
        setNextShown(false);
        return;
    }
    setNextShown(true);
    nameInput_->setText(capitalizedName(nameInput_->text()));
}

void HighScore::onNextName() {
    if (tornDown() || Phase != 1) return;
    // Ending the editing first gives the name its capitals (and hides Next when it is empty).
    nameInput_->clearFocus();
    const std::string name = nameInput_->text();
    if (name.empty()) return;
    playSound("HighscoreNextButton");

    Zentrova::lastNameEntered = name;
    if (Vardel2::savedVariablesObject) {
        Vardel2::savedVariablesObject->setText("lastNameEntered", name);
        Vardel2::savedVariablesObject->flush();
    }

    panelBG_->removeFromParent(true);
    panelBG_.reset();
    scoreText_->removeFromParent(true);
    scoreText_.reset();
    nameInput_->removeFromParent(true);
    nameInput_.reset();
    nextButton_->removeFromParent(true);
    nextButton_.reset();

    ScoreTable::insert(scoresArray, newScoreIndex, {finalScore, name});
    showTablePhase();
}
