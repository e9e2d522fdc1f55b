#include "ui/HighScore.h"

#include <algorithm>

#include "Root.h"
#include "Vardel2.h"
#include "Zentrova.h"
#include "common/WholeNumber.h"
#include "platform/assets/asset_set.h"
#include "platform/controls/text_input.h"
#include "platform/core/log.h"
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

HighScore::HighScore(std::string game, std::int32_t currentScore, bool justDisplay,
                     std::int32_t howManyStars)
    : Game(std::move(game)),
      finalScore(currentScore),
      skipScoring(justDisplay),
      numOfStars(std::clamp(howManyStars, 1, 3)),
      CurrentScores(Game) {
    sceneRoot = addChild(std::make_shared<gpu::Sprite>());
    sounds_ = std::make_unique<sound::SoundManager>();
    Root::AddSM(sounds_.get());

    if (auto picture = globalTexture("loading")) {
        loading_ = addChild(std::make_shared<gpu::Image>(picture));
    }

    assets_ = std::make_unique<assets::AssetSet>(Zentrova::SCALE_FACTOR, Zentrova::mipmapsEnabled);
    assets_->enqueue("textures/" + std::to_string(Zentrova::SCALE_FACTOR) + "x/HighScore");
    assets_->enqueue("audio/Highscore");
    // The set is the board's own and cancels its reports when it is disposed.
    assets_->loadQueue([this](double ratio) {
        if (ratio >= 1) onAssetsLoaded();
    });
}

HighScore::~HighScore() {
    destroy();
}

std::weak_ptr<HighScore> HighScore::weakSelf() {
    return std::static_pointer_cast<HighScore>(shared());
}

bool HighScore::getProperty(std::string_view name, double& value) const {
    if (name == "risingScore") {
        value = risingScore;
        return true;
    }
    return gpu::Sprite::getProperty(name, value);
}

bool HighScore::setProperty(std::string_view name, double value) {
    if (name == "risingScore") {
        risingScore = wholeNumber(value);
        return true;
    }
    return gpu::Sprite::setProperty(name, value);
}

void HighScore::onAssetsLoaded() {
    if (destroyed_ || built_) return;
    tween::Tweener::instance().delayedCall(
        0.15, [] { host::Runtime::instance().requestGarbageCollection(); });
    built_ = true;
    registerSounds();
    mainBG_ = sceneRoot->addChildAt(std::make_shared<gpu::Image>(texture("MainBG")), 0);

    if (skipScoring) {
        readTable();
        showTable("Home_BTN_Push");
    } else {
        buildScoring();
    }

    if (loading_) {
        loading_->removeFromParent(true);
        loading_.reset();
    }
}

void HighScore::registerSounds() {
    for (const char* name : {"star1", "star2", "star3", "HighscoreNextButton",
                             "huntersButton_Highscore", "racingButton_Highscore"}) {
        sounds_->add(name, assets_->getSound(name));
    }
    for (const char* name : {"homeButton", "replayButton"}) {
        sounds_->add(name, globalSound(name));
    }
}

void HighScore::playSound(const std::string& name) {
    if (!destroyed_) sounds_->play(name, Zentrova::soundVolume);
}

std::shared_ptr<gpu::Texture> HighScore::texture(const std::string& name) const {
    auto t = assets_->getTexture(name);
    if (!t) core::Log::debug("HighScore: no picture \"" + name + "\"");
    return t;
}

std::shared_ptr<gpu::Image> HighScore::addCentred(const std::string& picture) {
    auto image = std::make_shared<gpu::Image>(texture(picture));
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
    std::weak_ptr<HighScore> self = weakSelf();
    button->addEventListener(gpu::events::kTriggered, [self, handler](core::Event&) {
        if (auto me = self.lock()) ((*me).*handler)();
    });
}

void HighScore::readTable() {
    gameHS = store::Store::open(CurrentScores);
    scoresArray = ScoreTable::read(*gameHS);
}

void HighScore::onHome() {
    if (destroyed_) return;
    playSound("homeButton");
    auto keep = shared();  // the board may be removed by whoever answers
    if (!skipScoring) dispatchEventWith(GO_HOME, true);
    destroy();
}

void HighScore::onReplay() {
    if (destroyed_) return;
    playSound("replayButton");
    auto keep = shared();
    dispatchEventWith(RESTART_GAME, true);
    destroy();
}

void HighScore::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    auto& tweener = tween::Tweener::instance();
    tweener.killDelayedCalls({this, "star"});
    tweener.killTweensOf(static_cast<core::PropertyTarget*>(this));
    if (nextButton_) tweener.killTweensOf(static_cast<core::PropertyTarget*>(nextButton_.get()));
    if (nameInput_) nameInput_->clearFocus();
    if (sounds_) {
        Root::RemoveSM(sounds_.get());
        sounds_->dispose();
    }
    if (assets_) {
        assets_->purge();
        assets_->dispose();
    }
    // Clips leave the frame clock as they are disposed (it holds them weakly).
    if (sceneRoot) sceneRoot->removeChildren(0, -1, true);
    if (loading_) {
        loading_->removeFromParent(true);
        loading_.reset();
    }
}
