/*
 * Builds a row back to front: a mirrored highlight and a face where their textures are given, then
 * name, score and an invisible bonus. showScore and showBonus rewrite only the texts; the stored
 * score and rank change through the setters, so the caller keeps text and value in step.
 */
#include "games/DragonRacer/ScoreHolder.h"

#include "Vardel2.h"
#include "platform/gpu/quad.h"
#include "platform/gpu/text_field.h"

namespace {

constexpr std::uint32_t kTextColour = 0xFFCE49;
constexpr double kRowHeight = 82;

// Every field is 82 high and centred vertically, so the name at size 22 and the numbers at size 44
// share one middle line.
std::shared_ptr<gpu::TextField> rowText(double width, const std::string& text, double size) {
    auto field = std::make_shared<gpu::TextField>(width, kRowHeight, text, Vardel2::Kinghorn, size,
                                                  kTextColour);
    field->setHAlign(gpu::HAlign::Left);
    field->setVAlign(gpu::VAlign::Center);
    field->setTouchable(false);
    return field;
}

}  // namespace

ScoreHolder::ScoreHolder(const Look& look) {
    if (look.highlight) {
        // Mirrored, it still spans x 358 to 358 + its width.
        highlight_ = addChild(std::make_shared<gpu::Image>(look.highlight));
        highlight_->setName("highlight");
        highlight_->setScaleX(-1);
        highlight_->setPosition(HIGHLIGHT_X + highlight_->width(), look.highlightY);
    }
    if (look.face) {
        face_ = addChild(std::make_shared<gpu::Image>(look.face));
        face_->setName("face");
        face_->setPosition(FACE_X, FACE_Y);
        // Only wider faces are scaled: one 85 wide gets 68 / 85 = 0.8, and a narrower one keeps
        // its size.
        if (face_->width() > FACE_MAX_WIDTH) face_->setScale(FACE_MAX_WIDTH / face_->width());
    }
    nameText_ = addChild(rowText(500, look.caption, 22));
    nameText_->setName("name");
    nameText_->setX(look.nameX);
    scoreText_ = addChild(rowText(150, "0", 44));
    scoreText_->setName("score");
    scoreText_->setX(SCORE_X);
    bonusText_ = addChild(rowText(150, "+0", 44));
    bonusText_->setName("bonus");
    bonusText_->setX(BONUS_X);
    bonusText_->setAlpha(0);
}

void ScoreHolder::showScore(int num) {
    scoreText_->setText(std::to_string(num));
}

void ScoreHolder::showBonus(int num) {
    bonusText_->setText("+" + std::to_string(num));
}
