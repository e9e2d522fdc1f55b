/*
 * Loads, builds and takes down the high-score board, and holds the helpers its phases use. The
 * constructor requests the asset folders; build() then registers the sounds and goes either
 * straight to the table or into the scoring phase, depending on skipScoring. Everything but the
 * loading picture is placed in sceneRoot. The home and replay buttons send their event first and
 * then destroy the board, and handlers check tornDown() because a call may still arrive
 * afterwards.
 */
#include "ui/HighScore.h"

#include <algorithm>

#include "Root.h"
#include "Vardel2.h"
#include "Zentrova.h"
#include "common/WholeNumber.h"
#include "platform/assets/asset_set.h"
#include "platform/controls/text_input.h"
#include "platform/core/log.h"
#include "platform/core/weak_bind.h"
#include "platform/gpu/button.h"
#include "platform/gpu/movie_clip.h"
#include "platform/gpu/text_field.h"
#include "platform/host/runtime.h"
#include "platform/sound/sound_manager.h"
#include "platform/store/store.h"
#include "platform/tween/tweener.h"
#include "ui/board/BoardLayout.h"
#include "ui/board/GlobalPick.h"

using namespace board;

// CurrentScores is copied from the member Game, not from the parameter, which has been moved from
// by then; this relies on Game being declared first. The clamp keeps numOfStars - 1 a valid index
// into the three star clips: 0 becomes 1 and 5 becomes 3.
HighScore::HighScore(std::string game, std::int32_t currentScore, bool justDisplay,
                     std::int32_t howManyStars)
    : Scene("HighScore"),
      Game(std::move(game)),
      finalScore(currentScore),
      skipScoring(justDisplay),
      numOfStars(std::clamp(howManyStars, 1, 3)),
      CurrentScores(Game) {
    sceneRoot = addChild(std::make_shared<gpu::Sprite>());

    if (auto picture = globalTexture("loading")) {
        loading_ = addChild(std::make_shared<gpu::Image>(picture));
    }

    loadFolders(
        {"textures/" + std::to_string(Zentrova::SCALE_FACTOR) + "x/HighScore", "audio/Highscore"});
}

HighScore::~HighScore() {
    // Called here because in the base destructor disposeScene() would no longer resolve to this
    // class's version and these members would be gone.
    destroy();
}

bool HighScore::getProperty(std::string_view name, double& value) const {
    if (name == "risingScore") {
        value = risingScore;
        return true;
    }
    return gpu::Sprite::getProperty(name, value);
}

// Lets the tween engine drive the count-up by name: countUp() tweens "risingScore" on the board
// itself. Other names go to the sprite.
bool HighScore::setProperty(std::string_view name, double value) {
    if (name == "risingScore") {
        risingScore = wholeNumber(value);
        return true;
    }
    return gpu::Sprite::setProperty(name, value);
}

void HighScore::build() {
    registerSounds();
    mainBG_ = sceneRoot->addChildAt(std::make_shared<gpu::Image>(texture("MainBG")), 0);

    if (skipScoring) {
        readTable();
        showTable("Home_BTN_Push");
    } else {
        buildScoring();
    }

    // Taken away last, so it covers the board until the content is in place.
    if (loading_) {
        loading_->removeFromParent(true);
        loading_.reset();
    }
}

void HighScore::registerSounds() {
    for (const char* name : {"star1", "star2", "star3", "HighscoreNextButton",
                             "huntersButton_Highscore", "racingButton_Highscore"}) {
        sounds().add(name, assets().getSound(name));
    }
    for (const char* name : {"homeButton", "replayButton"}) {
        sounds().add(name, globalSound(name));
    }
}

void HighScore::playSound(const std::string& name) {
    // The sound manager is disposed with the board, so nothing may be played through it
    // afterwards.
    if (!tornDown()) sounds().play(name, Zentrova::soundVolume);
}

std::shared_ptr<gpu::Texture> HighScore::texture(const std::string& name) const {
    auto t = assets().getTexture(name);
    if (!t) core::Log::debug("HighScore: no picture \"" + name + "\"");
    return t;
}

std::shared_ptr<gpu::Image> HighScore::addCentred(const std::string& picture) {
    auto image = std::make_shared<gpu::Image>(texture(picture));
    // Positions refer to the left and top edges, hence the halves: a picture 600 wide starts 300
    // left of the centre.
    image->setPosition(layout::kCentreX + Zentrova::STAGE_OFFSET - image->width() / 2,
                       layout::kCentreY - image->height() / 2);
    // Right above the bottom layer.
    sceneRoot->addChildAt(image, mainBG_ ? sceneRoot->getChildIndex(mainBG_.get()) + 1 : 0);
    return image;
}

std::shared_ptr<gpu::Button> HighScore::makeButton(const std::string& up, const std::string& down) {
    return std::make_shared<gpu::Button>(texture(up), down.empty() ? nullptr : texture(down));
}

void HighScore::onTriggered(const std::shared_ptr<gpu::Button>& button,
                            void (HighScore::*handler)()) {
    // Bound weakly, so a button the board owns does not keep the board alive in turn.
    button->addEventListener(gpu::events::kTriggered, core::weakBind(this, handler));
}

void HighScore::readTable() {
    gameHS = store::Store::open(CurrentScores);
    scoresArray = ScoreTable::read(*gameHS);
}

void HighScore::onHome() {
    if (tornDown()) return;
    playSound("homeButton");
    auto keep = shared();  // the board may be removed by whoever answers
    if (!skipScoring) dispatchEventWith(GO_HOME, true);
    destroy();
}

void HighScore::onReplay() {
    if (tornDown()) return;
    playSound("replayButton");
    auto keep = shared();
    dispatchEventWith(RESTART_GAME, true);
    destroy();
}

void HighScore::destroy() {
    tearDown();
}

void HighScore::disposeScene() {
    auto& tweener = tween::Tweener::instance();
    // The scoring phase tweens two targets, the board for the count-up and the Next button for its
    // rise; both must stop before the content goes.
    tweener.killTweensOf(static_cast<core::PropertyTarget*>(this));
    if (nextButton_) tweener.killTweensOf(static_cast<core::PropertyTarget*>(nextButton_.get()));
    if (nameInput_) nameInput_->clearFocus();
    // The star calls, the sounds, the set and every child go with the shared release; clips
    // leave the frame clock as they are disposed (it holds them weakly).
    loading_.reset();
}
