// The high-score board's first phase: the stars, their shines, the count-up of the score and
// the Next button that rises once the score's place is known.
#include "Zentrova.h"
#include "platform/assets/asset_set.h"
#include "platform/gpu/button.h"
#include "platform/gpu/display_layer.h"
#include "platform/gpu/movie_clip.h"
#include "platform/gpu/text_field.h"
#include "platform/tween/tweener.h"
#include "ui/HighScore.h"
#include "ui/board/BoardLayout.h"

using namespace board;

namespace {

constexpr double kClipFps = 12;
// Seconds after the first star that each star drops.
constexpr double kStarDelay[] = {0, 1, 2};
constexpr double kCountUpSeconds = 0.3;
constexpr double kNextRiseSeconds = 0.5;
// The address only serves as an identity unique to this file. A key is needed because the lambda
// it is registered with could not be named again for removal.
constexpr core::ListenerKey kOnceKey{&kClipFps, 1};

// Null when there is no current display layer, so callers check before using the clock.
gpu::Juggler* frameClock() {
    gpu::DisplayLayer* layer = gpu::DisplayLayer::current();
    return layer ? &layer->juggler() : nullptr;
}

// The clip comes back stopped and hidden. Adding it to the frame clock does not start it; it must
// also be made visible and played.
std::shared_ptr<gpu::MovieClip> makeClip(const std::vector<std::shared_ptr<gpu::Texture>>& frames,
                                         double x, double y) {
    auto clip = std::make_shared<gpu::MovieClip>(frames, kClipFps);
    clip->setLoop(false);
    clip->stop();
    clip->setVisible(false);
    clip->setPosition(x + Zentrova::STAGE_OFFSET, y);
    return clip;
}

// Runs `fn` the first time the clip has played through.
void whenPlayedThrough(const std::shared_ptr<gpu::MovieClip>& clip, std::function<void()> fn) {
    // A raw pointer, because the clip stores this closure and a shared one would make the clip own
    // itself.
    gpu::MovieClip* raw = clip.get();
    clip->addEventListener(
        gpu::events::kComplete,
        [raw, fn = std::move(fn)](core::Event&) {
            auto run = fn;  // the listener is removed below, and with it this closure
            raw->removeEventListener(gpu::events::kComplete, kOnceKey);
            run();
        },
        kOnceKey);
}

}  // namespace

// Prepares the whole phase before anything moves: the replay button at its parked height, Next at
// its hidden height, and all three stars and shines whatever the number earned. Unearned clips
// simply stay hidden.
void HighScore::buildScoring() {
    panelBG_ = addCentred("Score_BG");

    replayButton_ = makeButton("Retry_BTN", "Retry_BTN_Push");
    replayButton_->setPosition(layout::kReplayX + Zentrova::STAGE_OFFSET, layout::kReplayParkedY);
    onTriggered(replayButton_, &HighScore::onReplay);
    sceneRoot->addChild(replayButton_);

    nextButton_ = makeButton("Next_BTN", "Next_BTN_Push");
    nextButton_->setPosition(layout::kCentreX + Zentrova::STAGE_OFFSET - nextButton_->width() / 2,
                             layout::kNextHiddenY);
    onTriggered(nextButton_, &HighScore::onNextScoring);
    sceneRoot->addChild(nextButton_);

    auto starFrames = assets().getTextures("star_");
    auto shineFrames = assets().getTextures("star2_");
    for (int i = 0; i < 3; ++i) {
        stars_[i] = sceneRoot->addChild(makeClip(starFrames, layout::kStarX[i], layout::kStarY));
        shines_[i] = sceneRoot->addChild(makeClip(shineFrames, layout::kStarX[i], layout::kStarY));
    }

    // The rows must be in before the animation starts, since onCountUpDone() ranks the score
    // against them.
    readTable();
    dropStars();
}

void HighScore::dropStars() {
    for (auto& clip : stars_) {
        if (auto* clock = frameClock()) clock->add(clip);
        sceneRoot->addChild(clip);  // on top
    }
    // The last star earned carries the sequence on, so its listener is attached before any star
    // plays. With two stars that is stars_[1], which drops after 1 s with the sound "star2".
    whenPlayedThrough(stars_[numOfStars - 1], core::weakBind(this, &HighScore::onLastStarPlayed));
    showStar(0, "star1");
    auto& tweener = tween::Tweener::instance();
    for (int i = 1; i < numOfStars; ++i) {
        const std::string sound = "star" + std::to_string(i + 1);
        tweener.delayedCall(kStarDelay[i], core::weakBind(this, &HighScore::showStar, i, sound),
                            callKey("star"));
    }
}

void HighScore::showStar(int index, const std::string& sound) {
    // The delayed call can reach a board that is still alive but already emptied.
    if (tornDown()) return;
    stars_[index]->setVisible(true);
    stars_[index]->play();
    playSound(sound);
}

void HighScore::onLastStarPlayed() {
    if (tornDown()) return;
    for (auto& clip : shines_) {
        if (auto* clock = frameClock()) clock->add(clip);
        sceneRoot->addChild(clip);
    }
    // At least one star is always awarded, so the first shine is sure to play and can trigger the
    // count-up. The shines start together and use the same frames, so one listener is enough.
    whenPlayedThrough(shines_[0], core::weakBind(this, &HighScore::countUp));
    for (int i = 0; i < numOfStars; ++i) {
        shines_[i]->setVisible(true);
        shines_[i]->play();
    }
}

void HighScore::countUp() {
    if (tornDown()) return;
    scoreText_ = std::make_shared<gpu::TextField>(layout::kCountBoxW, layout::kCountBoxH, "0",
                                                  layout::kFont, layout::kCountSize, 0xFFFFFF);
    scoreText_->setHAlign(gpu::HAlign::Center);
    scoreText_->setVAlign(gpu::VAlign::Center);
    scoreText_->setAutoScale(true);
    scoreText_->setPosition(layout::kCentreX + Zentrova::STAGE_OFFSET - layout::kCountBoxW / 2 + 5,
                            layout::kCountY);
    sceneRoot->addChild(scoreText_);

    // The tween runs from the current value to finalScore, so the start has to be set first. For a
    // score of 1000 the linear ease shows about 500 after 0.15 s.
    risingScore = 0;
    tween::Tweener::instance().to(core::weakFrom(this), kCountUpSeconds,
                                  {{"risingScore", static_cast<double>(finalScore)}},
                                  {.ease = "linear",
                                   .onUpdate = core::weakBind(this, &HighScore::showRisingScore),
                                   .onComplete = core::weakBind(this, &HighScore::onCountUpDone)});
}

void HighScore::showRisingScore() {
    if (scoreText_) scoreText_->setText(std::to_string(risingScore));
}

void HighScore::onCountUpDone() {
    if (tornDown()) return;
    // A negative index means the score earned no place in the table.
    newScoreIndex = ScoreTable::placeFor(scoresArray, finalScore);
    newScore = newScoreIndex >= 0;
    // Set as the rise begins, so Next already answers while it is still moving; onNextScoring()
    // ignores it before this point.
    placeDecided_ = true;
    tween::Tweener::instance().to(nextButton_, kNextRiseSeconds, {{"y", layout::kButtonsY}},
                                  {.ease = "bounceOut"});
}

// Clears the clips, the panel and the Next button but leaves scoreText_, which the caller either
// removes or reuses for the name entry. The replay button stays too.
void HighScore::removeScoring() {
    for (auto* clips : {&stars_, &shines_}) {
        for (auto& clip : *clips) {
            if (!clip) continue;
            // Off the clock before the clip is disposed, so no further frame is advanced on it.
            if (auto* clock = frameClock()) clock->remove(clip.get());
            clip->removeFromParent(true);
            clip.reset();
        }
    }
    if (panelBG_) panelBG_->removeFromParent(true);
    panelBG_.reset();
    // Next can be pressed during its rise, and that tween must not go on moving a removed button.
    tween::Tweener::instance().killTweensOf(static_cast<core::PropertyTarget*>(nextButton_.get()));
    nextButton_->removeFromParent(true);
    nextButton_.reset();
}

void HighScore::onNextScoring() {
    if (tornDown() || Phase != 0 || !placeDecided_) return;
    playSound("HighscoreNextButton");
    removeScoring();
    if (!newScore) {
        scoreText_->removeFromParent(true);
        scoreText_.reset();
        showTablePhase();
        return;
    }
    Phase = 1;
    // This goes in just above the background, so the score text kept from the count-up remains
    // visible over the new panel.
    panelBG_ = addCentred("EnterName_BG");
    scoreText_->setWidth(layout::kNameScoreW);
    scoreText_->setHeight(layout::kNameScoreH);
    scoreText_->setFontSize(layout::kNameScoreSize);
    scoreText_->setPosition(layout::kNameScoreX + Zentrova::STAGE_OFFSET, layout::kNameScoreY);

    // A fresh button is made because the old one was bound to onNextScoring(); this one leads to
    // onNextName() and stands at its final height without a rise.
    nextButton_ = makeButton("Next_BTN", "Next_BTN_Push");
    nextButton_->setPosition(layout::kCentreX + Zentrova::STAGE_OFFSET - nextButton_->width() / 2,
                             layout::kButtonsY);
    onTriggered(nextButton_, &HighScore::onNextName);
    sceneRoot->addChild(nextButton_);
    // Comes last because it shows or hides nextButton_ according to whether a name is already
    // filled in, so the button must exist.
    openNameEntry();
}
