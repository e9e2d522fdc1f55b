/*
 * Runs the scene as a chain in which the end of each stage starts the next. Load callbacks lead
 * from the dragon choice through startLevelLoading() to AddObjects(), which builds the race behind
 * the load screen. Events from the load screen and the count-down, with timed calls between them,
 * lead on through setupGame() and startCountDown() to startGame(). The race's result then goes to
 * setupScoreTally(), and scoreGoBack() either loops back for the next level or shows the board.
 * Once leaving_ is set it is never cleared, and the later steps return early on it.
 */
#include "games/DragonRacer/DragonRacer.h"

#include <vector>

#include "Root.h"
#include "Zentrova.h"
#include "games/DragonRacer/CharacterSelection.h"
#include "games/DragonRacer/LoadScreen.h"
#include "games/DragonRacer/ScoreTallyScreen.h"
#include "platform/assets/asset_set.h"
#include "platform/core/log.h"
#include "platform/gpu/button.h"
#include "platform/gpu/display_layer.h"
#include "platform/gpu/movie_clip.h"
#include "platform/host/runtime.h"
#include "platform/sound/sound_manager.h"
#include "platform/tween/tweener.h"
#include "ui/CountDown.h"
#include "ui/HighScore.h"

namespace {

// Added to x positions given in stage coordinates, such as the tap hint's 815; y positions go
// without it.
constexpr double kOffset = Zentrova::STAGE_OFFSET;
constexpr double kCentreX = Zentrova::STAGE_WIDTH / 2.0;
constexpr double kCentreY = Zentrova::STAGE_HEIGHT / 2.0;
constexpr int kLoops = 999;

// Stage 1 and stage 2 of loading, then each level's and the tally's entries.
const std::vector<std::string> kSelectionEntries = {"textures/1x/DragonRacer/CharacterSelection",
                                                    "audio/games/DragonRacer/Select"};
constexpr const char* kLoadScreenFolder = "textures/1x/DragonRacer/LoadScreen";
// The level number and the dragon's name become parts of paths: level 2 with "Sablewing" gives
// LevelAssets_2, Level_2.xml and Characters/Sablewing. The name must therefore match a folder
// exactly.
std::vector<std::string> levelEntries(int level, const std::string& character) {
    const std::string n = std::to_string(level);
    return {"textures/1x/DragonRacer/LevelAssets_" + n,
            "RacerLevels/Level_" + n + ".xml",
            "textures/1x/DragonRacer/Characters/" + character,
            "textures/1x/DragonRacer/EnemyDragons",
            "textures/1x/DragonRacer/Globals",
            "textures/1x/DragonRacer/HUD",
            "particles/sheepPoof.pex",
            "particles/sheepPoof.png",
            "audio/games/DragonRacer/Game"};
}
// The HUD folder is listed again although the level had loaded it, because releaseLevel() purges
// the scene's set before the tally loads.
const std::vector<std::string> kTallyEntries = {
    "textures/1x/DragonRacer/ScoreScreen", "textures/1x/DragonRacer/HUD",
    "audio/games/DragonRacer/ScoreTally", "audio/Highscore/HighscoreNextButton.mp3"};

// The sounds registered once a level is built (all from the scene's set).
const std::vector<std::string> kLevelSounds = {"flyLoop",
                                               "hit_1",
                                               "hit_2",
                                               "hit_3",
                                               "Intro1",
                                               "IntroVO",
                                               "shark_1",
                                               "shark_2",
                                               "speedBoost",
                                               "speedBoostAppears",
                                               "blackSheep",
                                               "sheepCollect_1",
                                               "sheepCollect_2",
                                               "sheepCollect_3",
                                               "sheepCollect_4",
                                               "sheepCollect_5",
                                               "boost_High",
                                               "boost_Medium",
                                               "boost_Low",
                                               "catapult",
                                               "charge_High",
                                               "charge_Medium",
                                               "charge_Low",
                                               "lapComplete",
                                               "greatjob",
                                               "finalLap",
                                               "Music_Level_1",
                                               "Music_Level_2",
                                               "Fast_Music_Level_1",
                                               "Fast_Music_Level_2"};
const std::vector<std::string> kTallySounds = {"scoreLoop", "tallyScores", "HighscoreNextButton"};
// What the home button silences.
constexpr const char* kHomeStops[] = {"Music_Level_1", "Fast_Music_Level_1",
                                      "Music_Level_2", "Fast_Music_Level_2",
                                      "Intro1",        "IntroVO"};

// Each number forms, together with the scene's pointer, the key of one listener, so the four must
// stay different.
constexpr int kLoadScreenListener = 1;
constexpr int kCountDoneListener = 2;
constexpr int kGoHomeListener = 3;
constexpr int kRestartListener = 4;

// Purges the whole juggler of the current layer, not just what this scene put there, so it belongs
// only at points where a stage is being left. Without a current layer it does nothing.
void emptyFrameClock() {
    if (auto* layer = gpu::DisplayLayer::current()) layer->juggler().purge();
}

}  // namespace

// Loading starts after make_shared has returned, not in the constructor, so that the load's later
// steps can bind weakly to the scene.
std::shared_ptr<DragonRacer> DragonRacer::make(int num) {
    auto scene = std::make_shared<DragonRacer>(num);
    scene->loadFolders(kSelectionEntries);
    return scene;
}

// The load screen's art has a set of its own because releaseLevel() purges the scene's set, and
// setupScoreTally() needs a load screen straight after that.
DragonRacer::DragonRacer(int)
    : Scene("DragonRacer"),
      loadScreenAssets(
          std::make_unique<assets::AssetSet>(Zentrova::SCALE_FACTOR, Zentrova::mipmapsEnabled)) {
    Root::RemoveSM(soundManager());
    loadScreenAssets->setName("DragonRacer load screen");
    // The parent of every screen the scene shows, which lets releaseLevel() clear them with one
    // removeChildren() while the root itself stays for the next level.
    sceneRoot = addChild(std::make_shared<gpu::Sprite>());
    sceneRoot->setName("sceneRoot");
    // Listeners on the scene itself go with the scene, so they may use `this` (a weak binding
    // cannot be made before the scene is in its shared pointer).
    addEventListener(LoadScreen::LOAD_SCREEN, [this](core::Event&) { setupGame(); },
                     {this, kLoadScreenListener});
    addEventListener(CountDown::COUNT_DONE, [this](core::Event&) { startGame(); },
                     {this, kCountDoneListener});
    addEventListener(HighScore::GO_HOME, [this](core::Event&) { highscoreDone(); },
                     {this, kGoHomeListener});
    addEventListener(HighScore::RESTART_GAME, [this](core::Event&) { highscoreReset(); },
                     {this, kRestartListener});
}

DragonRacer::~DragonRacer() {
    // A scene freed without "dispose" (the program ending mid-race): the race lets go of its
    // player while its skeleton clock still stands.
    if (race_) race_->destroy();
}

// This is the aliasing constructor with an empty owner: the pointer is usable but its use count is
// 0. A weak_ptr made from it would count as expired at once, so users must keep the shared_ptr
// itself.
std::shared_ptr<assets::AssetSet> DragonRacer::levelAssets() {
    // The race reads the scene's own set, which lives as long as the scene; the race is the
    // scene's child and is released before it, so it holds the set without owning it.
    return std::shared_ptr<assets::AssetSet>(std::shared_ptr<assets::AssetSet>(), assetSet());
}

// Registers a sound from the application-wide set under a name that may differ from its source, as
// "tapToContinue" does from "tap to continue". If that set does not exist, the name is registered
// with a null sound.
void DragonRacer::addGlobalSound(const std::string& name, const std::string& source) {
    const auto& global = Root::assets();
    sounds().add(name, global ? global->getSound(source) : nullptr);
}

void DragonRacer::addSound(const std::string& name) {
    sounds().add(name, assets().getSound(name));
}

void DragonRacer::stopIfPlaying(const char* name) {
    if (sounds().isPlaying(name)) sounds().stop(name);
}

// ---- loading -------------------------------------------------------------------------------

void DragonRacer::build() {
    loadScreenAssets->enqueue(kLoadScreenFolder);
    loadScreenAssets->loadQueue(core::weakBind(this, &DragonRacer::onLoadScreenAssets));
}

// Called with the load's progress, so ratios below 1 are passed over. The tornDown() test covers a
// load that finishes after the scene has been disposed.
void DragonRacer::onLoadScreenAssets(double ratio) {
    if (ratio < 1 || tornDown()) return;
    showSelection();
}

void DragonRacer::showSelection() {
    addGlobalSound("Select_Dragon", "Select_Dragon");
    addGlobalSound("homeButton", "homeButton");
    addGlobalSound("tapToContinue", "tap to continue");
    addSound("sablewingSelect");
    addSound("thornglideSelect");
    charSelector = std::make_shared<CharacterSelection>(
        assetSet(), soundManager(), core::weakBind(this, &DragonRacer::chooseDragon));
    sceneRoot->addChild(charSelector);
    core::Log::debug("DragonRacer: choose a dragon");
    // Sent last, so that whoever reacts to it finds the dragon choice already on display.
    dispatchEventWith(Root::SCENE_LOADED, true);
}

void DragonRacer::chooseDragon(const std::string& name) {
    // The name has to be stored first, since startLevelLoading() builds the character folder's
    // path from it.
    setPlayerString(name);
    startLevelLoading();
}

// Serves both levels. On level 1 it takes down the dragon choice; when scoreGoBack() calls it for
// level 2, releaseLevel() has already dropped the choice and that block is skipped.
void DragonRacer::startLevelLoading() {
    if (leaving_) return;
    if (charSelector) {
        charSelector->destroy();
        charSelector.reset();
    }
    loadScreen =
        std::make_shared<LoadScreen>(loadScreenAssets.get(), soundManager(), CurrentLevel == 1);
    loadScreen->setPosition(kCentreX + kOffset, kCentreY);
    sceneRoot->addChild(loadScreen);
    loadScreen->start();
    core::Log::debug("DragonRacer: loading level " + std::to_string(CurrentLevel) + " for " +
                     playerString);
    for (const std::string& entry : levelEntries(CurrentLevel, playerString)) {
        assets().enqueue(entry);
    }
    assets().loadQueue(core::weakBind(this, &DragonRacer::onLevelLoaded));
}

void DragonRacer::onLevelLoaded(double ratio) {
    if (ratio < 1 || tornDown() || leaving_) return;
    // Put off by 0.15 s, so the collection is requested after AddObjects() below has built the
    // level rather than in the middle of it.
    tween::Tweener::instance().delayedCall(
        0.15, [] { host::Runtime::instance().requestGarbageCollection(); }, callKey("gc"));
    AddObjects();
}

// Runs again for level 2, because the sounds come from the scene's set and that set was purged
// after level 1.
void DragonRacer::addLevelSounds() {
    for (const std::string& name : kLevelSounds) addSound(name);
    addGlobalSound("tapToContinue", "tap to continue");
}

// Needs the level's entries loaded and the load screen still in place. The race comes first, since
// the button, the count-down and the tap hint are all attached to it.
void DragonRacer::AddObjects() {
    addLevelSounds();
    race_ = Race::make(levelAssets(), CurrentLevel, playerString, sounds());
    if (!race_) {
        // A level that cannot be raced would never end: back to the menu.
        core::Log::error("DragonRacer: level " + std::to_string(CurrentLevel) +
                         " cannot be raced; back to the menu");
        leaving_ = true;
        dispatchEventWith(Root::LOAD_LOBBY, true);
        return;
    }
    race_->setName("race");
    // Index 0 puts the race beneath the load screen, which is already a child and hides the
    // building.
    sceneRoot->addChildAt(race_, 0);

    homeButton = std::make_shared<gpu::Button>(assets().getTexture("Button_Home"),
                                               assets().getTexture("Button_Home_Push"));
    homeButton->setName("homeButton");
    homeButton->setPosition(Zentrova::SCREEN_START_X + kOffset + 15, 10);
    homeButton->addEventListener(gpu::events::kTriggered,
                                 core::weakBind(this, &DragonRacer::goBack));
    race_->addHud(homeButton);

    countDown = std::make_shared<CountDown>("Go!", 3, 0.25, 250, "Vardel2FONT");
    countDown->setName("countDown");
    countDown->setTouchable(false);
    countDown->setPosition(kCentreX + kOffset, kCentreY);
    race_->addHud(countDown);

    tapMC = std::make_shared<gpu::MovieClip>(assets().getTextures("Tap_"));
    tapMC->setName("tapMC");
    // Starts at scale 0, and so unseen, until startCountDown() grows it to full size.
    tapMC->setScale(0);
    tapMC->setTouchable(false);
    tapMC->setPosition(TAP_HINT_X + kOffset, TAP_HINT_Y);
    // One above the boost meter's index, so the hint is drawn directly over the meter; the meter
    // must already be a child of the race.
    race_->addChildAt(tapMC, race_->getChildIndex(race_->boostMeter.get()) + 1);
    // The juggler advances the clip's frames. Whatever drops tapMC has to take it out of the
    // juggler too, as removeTapHint() and releaseLevel() do.
    if (auto* layer = gpu::DisplayLayer::current()) layer->juggler().add(tapMC);

    race_->onTapToContinue = core::weakBind(this, &DragonRacer::setupScoreTally);

    // A second owner for the calls below: if loadingDone() leads to setupGame() at once, that
    // method resets the member while the screen is still in use here.
    auto screen = loadScreen;
    screen->loadingDone();
    if (CurrentLevel == 1) sceneRoot->setChildIndex(screen.get(), sceneRoot->numChildren() - 1);
}

// ---- the race's phases --------------------------------------------------------------------

void DragonRacer::setupGame() {
    loadScreen.reset();
    if (!race_ || leaving_) return;
    race_->setupStep();
    if (CurrentLevel == 1) sounds().play("IntroVO", Zentrova::voiceVolume);
    auto& tweener = tween::Tweener::instance();
    double delay = 0;
    // The rivals set off at 0, 0.5 and 1 s and each flies for 2 s, so the last arrives at 3 s,
    // exactly when START_COUNT_DOWN_AT fires. A longer flight or stagger needs a later count-down.
    for (const auto& rival : {race_->cragpaw, race_->snargSnorl, race_->embermaw}) {
        tweener.to(rival, INTRO_FLY_SECONDS, {{"x", Race::PLAYER_X + kOffset}}, {.delay = delay});
        delay += INTRO_FLY_STAGGER;
    }
    tweener.delayedCall(START_COUNT_DOWN_AT, core::weakBind(this, &DragonRacer::startCountDown),
                        callKey("startCountDown"));
    // Once for the scene, whichever level comes first; they go with the scene.
    auto& runtime = host::Runtime::instance();
    if (!activated_.connected()) {
        activated_ =
            runtime.activated.connectScoped(core::weakBind(this, &DragonRacer::onActivate));
    }
    if (!deactivated_.connected()) {
        deactivated_ =
            runtime.deactivated.connectScoped(core::weakBind(this, &DragonRacer::onDeactivate));
    }
}

// The hint waits 0.6 s and grows for 0.5 s, so it reaches full size at 1.1 s, just after the
// counting begins at 1 s. The meter starts at once.
void DragonRacer::startCountDown() {
    if (!race_ || leaving_) return;
    sounds().play("Intro1", Zentrova::soundVolume);
    tapMC->play();
    auto& tweener = tween::Tweener::instance();
    tweener.to(tapMC, 0.5, {{"scale", 1.0}}, {.delay = 0.6, .ease = "elasticOut"});
    tweener.delayedCall(COUNT_DOWN_AFTER, core::weakBind(this, &DragonRacer::startCounting),
                        callKey("countDown"));
    race_->startMeter();
}

// The count-down may have been released, or the player may have left, during the second before
// this call. Its end comes back as COUNT_DONE, which runs startGame().
void DragonRacer::startCounting() {
    if (countDown && !leaving_) countDown->start(true);
}

// The gameStarted test makes a repeated COUNT_DONE harmless. The race does not wait for the tap
// hint, which shrinks for 0.2 s and is then removed by the tween's completion.
void DragonRacer::startGame() {
    if (!race_ || leaving_ || race_->gameStarted) return;
    tween::Tweener::instance().to(
        tapMC, 0.2, {{"scale", 0.0}},
        {.onComplete = core::weakBind(this, &DragonRacer::removeTapHint)});
    race_->startGame();
    core::Log::debug("DragonRacer: the race starts, the player in place " +
                     std::to_string(race_->player->getRacePosition()));
}

void DragonRacer::removeTapHint() {
    if (!tapMC) return;
    tapMC->stop();
    // The juggler is given the raw pointer, so this must come before tapMC is reset.
    if (auto* layer = gpu::DisplayLayer::current()) layer->juggler().remove(tapMC.get());
    tapMC->removeFromParent(true);
    tapMC.reset();
}

void DragonRacer::goBack() {
    if (leaving_) return;
    // Set before anything is torn down, so a second tap, or a phase step still called during the
    // shutdown, returns at its own check.
    leaving_ = true;
    // Holds the scene until the method ends, since the LOAD_LOBBY event may lead to its release
    // while this code is still running.
    auto keep = core::sharedFrom(this);
    auto& tweener = tween::Tweener::instance();
    tweener.killDelayedCalls(callKey("startCountDown"));
    tweener.killDelayedCalls(callKey("countDown"));
    if (race_) race_->cancelPending();
    for (const char* name : kHomeStops) stopIfPlaying(name);
    sounds().play("homeButton", Zentrova::soundVolume);
    if (race_) race_->detachStep();
    emptyFrameClock();
    tweener.killAll(true);
    core::Log::debug("DragonRacer: home");
    dispatchEventWith(Root::LOAD_LOBBY, true);
}

void DragonRacer::onDeactivate() {
    paused = true;
    if (race_) race_->Pause(true);
}

void DragonRacer::onActivate() {
    // Acts only after a matching onDeactivate(), so an activation that no pause came before leaves
    // the race alone.
    if (!paused) return;
    paused = false;
    if (race_) race_->Pause(false);
}

// ---- after the race -----------------------------------------------------------------------

void DragonRacer::setupScoreTally(const Race::Result& result) {
    if (leaving_ || !race_) return;
    // The result comes by reference and the race is destroyed below, so everything the tally needs
    // is copied first.
    lastResult_ = result;
    playerPos = result.playerPlace;
    core::Log::debug("DragonRacer: level " + std::to_string(CurrentLevel) + " finished in place " +
                     std::to_string(playerPos) + " with " + std::to_string(result.numSheepStored) +
                     " sheep");
    inGameDispose = true;
    releaseLevel();
    inGameDispose = false;

    // This one is neither started nor told loadingDone(); startScore() takes it off the stage
    // itself once the tally's entries are loaded.
    loadScreen = std::make_shared<LoadScreen>(loadScreenAssets.get(), soundManager(), false);
    loadScreen->setPosition(kCentreX + kOffset, kCentreY);
    sceneRoot->addChild(loadScreen);
    for (const std::string& entry : kTallyEntries) assets().enqueue(entry);
    assets().loadQueue(core::weakBind(this, &DragonRacer::startScore));
}

void DragonRacer::startScore(double ratio) {
    if (ratio < 1 || tornDown() || leaving_) return;
    stopIfPlaying("greatjob");
    for (const std::string& name : kTallySounds) addSound(name);
    if (loadScreen) {
        loadScreen->removeFromParent();
        loadScreen.reset();
    }
    ScoreTallyScreen::Args args;
    args.parentAssets = assetSet();
    args.sm = soundManager();
    args.playerPositions = lastResult_.places;
    // The totals carried from level to level: all 0 at the first tally, then whatever
    // scoreGoBack() read from the last one. Index 0 is the player's, as the board's score shows.
    args.scores = dragonScores;
    args.sheepNum = lastResult_.numSheepStored;
    args.playerPos = playerPos;
    args.playerName = playerString;
    args.currLevel = CurrentLevel;
    args.scoreGoBack = core::weakBind(this, &DragonRacer::scoreGoBack);
    scoreScreen = ScoreTallyScreen::make(std::move(args));
    sceneRoot->addChild(scoreScreen);
}

void DragonRacer::scoreGoBack() {
    if (!scoreScreen || leaving_) return;
    auto keep = core::sharedFrom(this);
    // Both values must be read before the tally is destroyed. Moving the pointer out afterwards
    // empties the member, so a second call returns at the first check.
    dragonScores = scoreScreen->getScores();
    playerPos = scoreScreen->getPlayerPos();
    auto screen = std::move(scoreScreen);
    screen->destroy();
    emptyFrameClock();
    tween::Tweener::instance().killAll(true);
    // With LEVELS at 2, the first tally finds 1 < 2 and loads level 2; the second finds 2 < 2
    // false and goes on to the board.
    if (CurrentLevel < LEVELS) {
        CurrentLevel = CurrentLevel + 1;
        // Otherwise a pause left over from the last level would make the next activation resume a
        // race that had not been paused.
        paused = false;
        startLevelLoading();
        return;
    }
    // playerPos now holds the tally's rank, not the place in the last race: rank 1 gives 3 stars,
    // rank 2 gives 2, and 3 or 4 gives 1.
    const int stars = starsFor(playerPos);
    core::Log::debug("DragonRacer: total " + std::to_string(dragonScores[0]) + ", rank " +
                     std::to_string(playerPos) + ", " + std::to_string(stars) + " stars");
    highScore = std::make_shared<HighScore>("Racing", dragonScores[0], false, stars);
    highScore->setName("highScore");
    sceneRoot->addChild(highScore);
}

void DragonRacer::highscoreDone() {
    if (leaving_) return;
    leaving_ = true;
    dispatchEventWith(Root::LOAD_LOBBY, true);
}

void DragonRacer::highscoreReset() {
    // Shares leaving_ with highscoreDone(), so the first button pressed decides between the lobby
    // and a new game.
    if (leaving_) return;
    leaving_ = true;
    dispatchEventWith(Root::LOAD_ROOM, true);
}

// ---- release -------------------------------------------------------------------------------

void DragonRacer::releaseLevel() {
    auto& tweener = tween::Tweener::instance();
    // The race goes first, while its assets and display objects still exist. A repeated call is
    // allowed and happens when the scene is disposed after a tally: each pointer is null by then
    // and its step is skipped.
    if (race_) race_->destroy();
    tweener.killAll();
    if (tapMC) {
        if (auto* layer = gpu::DisplayLayer::current()) layer->juggler().remove(tapMC.get());
    }
    assets().purge();
    sceneRoot->removeChildren(0, -1, true);
    race_.reset();
    homeButton.reset();
    countDown.reset();
    tapMC.reset();
    loadScreen.reset();
    charSelector.reset();
}

void DragonRacer::disposeScene() {
    leaving_ = true;
    // Disconnected before the release, so that no activation signal reaches a half-released scene.
    activated_.disconnect();
    deactivated_.disconnect();
    if (scoreScreen) scoreScreen.reset();
    if (highScore) {
        highScore->destroy();
        highScore.reset();
    }
    releaseLevel();
    // Comes after releaseLevel(), because a load screen still on show was given a raw pointer to
    // this set.
    loadScreenAssets->purge();
    loadScreenAssets->dispose();
    core::Log::debug("DragonRacer: released");
}
