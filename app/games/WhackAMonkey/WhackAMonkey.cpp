/*
 * Carries the target game from loading through the difficulty screen, the stages and the end
 * picture to a replay or back to the lobby. The pick of a difficulty sets pointsNeeded, which from
 * then on also tells which stage is on: the score text, the next stage, the ending and the replay
 * all branch on it. Steps follow each other through delayed calls, tweens and touch listeners, and
 * keys and listener ids allow a waiting step to be cancelled. The constructor makes only
 * sceneRoot; the other display objects exist from build() on.
 */
#include "games/WhackAMonkey/WhackAMonkey.h"

#include "Root.h"
#include "Zentrova.h"
#include "games/WhackAMonkey/StageLayouts.h"
#include "games/WhackAMonkey/WhackAMonkeySounds.h"
#include "platform/assets/asset_set.h"
#include "platform/assets/xml.h"
#include "platform/core/log.h"
#include "platform/gpu/button.h"
#include "platform/gpu/display_layer.h"
#include "platform/gpu/movie_clip.h"
#include "platform/gpu/quad.h"
#include "platform/gpu/text_field.h"
#include "platform/host/runtime.h"
#include "platform/particles/particle_system.h"
#include "platform/sound/sound_manager.h"
#include "ui/CountDown.h"
#include "ui/HighScore.h"
#include "utils/ParticleSystem/ParticleEmitter.h"

namespace {

// Added to x positions only. Centred pictures use 683 and 384 as their middle, and this shift
// brings the 683 to its place on the stage.
constexpr double kOffset = Zentrova::STAGE_OFFSET;
// The closing slash matters, as folder names are appended directly.
constexpr const char* kArt = "textures/1x/WhackAMonkey/";
constexpr int kLoopRepeats = 999;

// Listener ids on the scene and its root.
constexpr int kGoHomeListener = 1, kRestartListener = 2, kFrameListener = 3;
// The tap, next-stage and game-over listeners all wait for touches on sceneRoot. Different ids let
// one be removed while the others stay.
constexpr int kTapListener = 4, kNextStageListener = 5, kGameOverListener = 6;

// Times of the start sequence, from the pick.
constexpr double kInstructionsAt = 1, kCountDownAt = 6, kPlayAt = 10;
// From play's start (the forest) or the stage's start (later stages) to the loop's first steps.
constexpr double kFirstSpawn = 1, kFirstSpawnLater = 2, kRampLater = 31;
// A replay has no spoken instructions and begins with the count-down, so play follows after 3
// seconds. In the first game, 4 seconds lie between kCountDownAt and kPlayAt.
constexpr double kReplayPlayDelay = 3;
constexpr double kPictureFade = 2, kCoverFade = 1;

// Any text other than "medium" or "master", an empty one included, gets the easy goal.
std::int32_t forestGoal(const std::string& difficulty) {
    if (difficulty == "medium") return WhackAMonkey::forestMed;
    if (difficulty == "master") return WhackAMonkey::forestHard;
    return WhackAMonkey::forestEasy;
}

// Recognises the ice stage by its goal, so a goal value must not be used by two stages.
bool isIceGoal(std::int32_t goal) {
    return goal == WhackAMonkey::iceEasy || goal == WhackAMonkey::iceMed ||
           goal == WhackAMonkey::iceHard;
}

// Null while no display layer is current, so each caller checks before adding or removing.
gpu::Juggler* frameClock() {
    auto* layer = gpu::DisplayLayer::current();
    return layer ? &layer->juggler() : nullptr;
}

}  // namespace

// Scenes are made here and not by the constructor alone, because binding the listeners needs the
// shared_ptr, which does not exist while the constructor runs.
std::shared_ptr<WhackAMonkey> WhackAMonkey::make(int num) {
    auto scene = std::make_shared<WhackAMonkey>(num);
    scene->addEventListener(HighScore::GO_HOME, core::weakBind(scene, &WhackAMonkey::GameOver),
                            {scene.get(), kGoHomeListener});
    scene->addEventListener(HighScore::RESTART_GAME, core::weakBind(scene, &WhackAMonkey::Reset),
                            {scene.get(), kRestartListener});
    const std::string art = kArt;
    // Of the stages' art only the forest's is requested at the start. Each particle description
    // and its picture share a name, because makeShotObjects() looks both up under one name.
    scene->loadFolders({art + "animations", art + "extra", art + StageLayouts::artFolder(1),
                        "particles/sablewingShot.pex", "particles/sablewingShot.png",
                        "particles/amazing job particles.pex",
                        "particles/amazing job particles.png", "audio/games/WhackAMonkey"});
    return scene;
}

WhackAMonkey::WhackAMonkey(int) : Scene("WhackAMonkey") {
    sceneRoot = addChild(std::make_shared<gpu::Sprite>());
    sceneRoot->setName("sceneRoot");
}

WhackAMonkey::~WhackAMonkey() = default;

void WhackAMonkey::build() {
    // Set before the frame listener is added, so the first frame already finds a current time.
    lastClockMs = host::Runtime::instance().milliseconds();
    addEventListener(gpu::events::kEnterFrame,
                     core::weakBind(this, &WhackAMonkey::onEnterFrameHandler),
                     {this, kFrameListener});
    sceneRoot->addEventListener(
        gpu::events::kTouch, core::weakBind(this, &WhackAMonkey::tapAnimals), {this, kTapListener});
    addObjects();
}

void WhackAMonkey::addObjects() {
    addSounds();
    makeHud();

    countDownTimer = std::make_shared<CountDown>("Go!", 3, 0, 250, "Vardel2FONT");
    countDownTimer->setName("countDown");
    countDownTimer->setPosition(683 + kOffset, 384);
    // Touches anywhere reach the scene root, whatever art there is.
    auto touchArea = std::make_shared<gpu::Quad>(Zentrova::STAGE_WIDTH, Zentrova::STAGE_HEIGHT);
    touchArea->setName("touchArea");
    touchArea->setAlpha(0);
    sceneRoot->addChild(touchArea);
    sceneRoot->addChild(countDownTimer);

    forestStage = sceneRoot->addChild(std::make_shared<gpu::Sprite>());
    forestStage->setName("forestStage");
    iceStage = sceneRoot->addChild(std::make_shared<gpu::Sprite>());
    iceStage->setName("iceStage");
    boatStage = sceneRoot->addChild(std::make_shared<gpu::Sprite>());
    boatStage->setName("boatStage");
    // The HUD must exist before loadStages(), because the dragon built there is put into it. It
    // joins sceneRoot only after the shot objects, so that it is drawn above them.
    HUDStage = std::make_shared<gpu::Sprite>();
    HUDStage->setName("HUDStage");
    loadStages(StageLayouts::FOREST);

    makeShotObjects();
    sceneRoot->addChild(HUDStage);
    // The order is the depth: the score text lies over its holder, and the strikes added next lie
    // over theirs. The list is typed as base pointers because the members are of different types.
    for (const gpu::DisplayObjectPtr& o : std::vector<gpu::DisplayObjectPtr>{
             homeBtn, scoreHolder, infiniteSymbol, scoreTxt, missesHolder}) {
        HUDStage->addChild(o);
    }
    for (const auto& mark : strikes) HUDStage->addChild(mark);
    // The dragon, built by the layout, stays above the HUD's pictures.
    if (!armatureVector.empty())
        HUDStage->setChildIndex(armatureVector.back()->sprite().get(), HUDStage->numChildren() - 1);

    auto banana = assets().getTexture("Banana");
    ownEmitter = std::make_shared<ParticleEmitter>(banana);
    ownEmitter->setName("ownEmitter");
    ownEmitter->setPosition(scoreTxt->x() + 50 + kOffset, scoreTxt->y() + 50);
    sceneRoot->addChild(ownEmitter);
    sceneRoot->addChild(praiseParticleSystem);
    sceneRoot->addChild(sorryTryAgain);
    sceneRoot->addChild(greatJob);
    sceneRoot->addChild(amazingJob);

    makeDifficultyScreen();
    makeCover();
    // Set before the event goes out, so a handler that runs during the dispatch already finds the
    // scene built.
    built_ = true;
    dispatchEventWith(Root::SCENE_LOADED, true);
}

// Fills the scene's sounds from the table, taking each from the global set or the scene's own
// assets as its entry says. A sound that is not found is still registered under its id, with a
// null pointer.
void WhackAMonkey::addSounds() {
    const auto& global = Root::assets();
    for (const WhackAMonkeySounds::Entry& e : WhackAMonkeySounds::table()) {
        std::shared_ptr<const sound::Sound> s;
        if (e.global) {
            s = global ? global->getSound(e.asset) : nullptr;
            if (!global) core::Log::warnOnce("WhackAMonkey: no global set for sound " + e.asset);
        } else {
            s = assets().getSound(e.asset);
        }
        sounds().add(e.id, s);
    }
}

std::shared_ptr<gpu::Image> WhackAMonkey::image(const std::string& name) const {
    auto picture = std::make_shared<gpu::Image>(assets().getTexture(name));
    picture->setName(name);
    return picture;
}

// A picture 400 wide gets x 683 - 200 = 483 plus the offset. It starts transparent, and its alpha
// later serves as a signal: taps count only once it has reached 1.
std::shared_ptr<gpu::Image> WhackAMonkey::centred(const std::string& name) const {
    auto picture = image(name);
    picture->setPosition(683 - picture->width() / 2 + kOffset, 384 - picture->height() / 2);
    picture->setAlpha(0);
    return picture;
}

// Called once for the HUD and once for the difficulty screen, since each needs a button of its
// own. Without a global asset set the button is still made, with null textures.
std::shared_ptr<gpu::Button> WhackAMonkey::homeButton() {
    const auto& global = Root::assets();
    auto button =
        std::make_shared<gpu::Button>(global ? global->getTexture("Home_BTN") : nullptr,
                                      global ? global->getTexture("Home_BTN_Push") : nullptr);
    button->setPosition(Zentrova::SCREEN_START_X + kOffset + 15, 6);
    button->addEventListener(gpu::events::kTriggered, core::weakBind(this, &WhackAMonkey::goBack));
    return button;
}

// Only creates and places the parts; addObjects() adds them to the display. The holders come first
// because the other positions are measured from them.
void WhackAMonkey::makeHud() {
    homeBtn = homeButton();
    homeBtn->setName("homeButton");
    scoreHolder = image("Score_Holder");
    scoreHolder->setPosition(Zentrova::SCREEN_START_X + kOffset + 15, 673);
    infiniteSymbol = image("infinite_symbol");
    // Right-aligned, 30 inside the holder's edge: a holder at x 20 and 300 wide with a symbol 60
    // wide gives 20 + 300 - 60 - 30 = 230.
    infiniteSymbol->setPosition(
        scoreHolder->x() + scoreHolder->width() - infiniteSymbol->width() - 30, 698);
    infiniteSymbol->setVisible(false);
    scoreTxt =
        std::make_shared<gpu::TextField>(189, 50, "0", "Vardel2FONT", TEXT_SIZE, 0xFFCE49, true);
    scoreTxt->setName("scoreTxt");
    scoreTxt->setAutoScale(true);
    scoreTxt->setTouchable(false);
    scoreTxt->setPosition(scoreHolder->x() + 12, scoreHolder->y() + 7);
    missesHolder = image("Misses_Holder");
    missesHolder->setPosition(
        Zentrova::STAGE_WIDTH + Zentrova::WIDESCREEN_WIDTH_OFFSET - missesHolder->width() - 15,
        673);
    double x = missesHolder->x() + 16;
    for (std::size_t i = 0; i < strikes.size(); ++i) {
        auto mark = image("STRIKE");
        mark->setName("STRIKE" + std::to_string(i + 1));
        mark->setPosition(x, 696);
        mark->setVisible(false);
        mark->setTouchable(false);
        // The gap before the last mark is 4, the others are 5. With three marks, i = 0 adds 5 and
        // i = 1 adds 4, because 1 + 1 equals 3 - 1.
        x += mark->width() + (i + 1 == strikes.size() - 1 ? 4 : 5);
        strikes[i] = mark;
    }
    sorryTryAgain = centred("SorryTryAgain");
    greatJob = centred("GreatJob");
    amazingJob = centred("AmazingJob");
}

void WhackAMonkey::makeShotObjects() {
    laserOrb = image("Laser_Orb");
    // The pivot is the middle of the lower edge, so turning or stretching the orb leaves that end
    // where it is.
    laserOrb->setPivot(laserOrb->width() / 2, laserOrb->height());
    laserOrb->setTouchable(false);
    laserOrb->setPosition(1500, 0);
    sceneRoot->addChild(laserOrb);

    // A missing description is logged and replaced by a default configuration, so the result is
    // never null and callers need no check. The system also joins the frame clock, which is why
    // disposeScene() has to take it off again.
    auto particlesOf = [this](const std::string& name) {
        std::optional<particles::EmitterConfig> config;
        if (auto pex = assets().getXml(name))
            config = particles::EmitterConfig::fromPex(assets::canonicalXml(*pex), name);
        if (!config)
            core::Log::warnOnce("WhackAMonkey: particle description " + name + " is missing");
        auto system = std::make_shared<particles::ParticleSystem>(
            config.value_or(particles::EmitterConfig{}), assets().getTexture(name));
        system->setName(name);
        system->setTouchable(false);
        if (auto* juggler = frameClock()) juggler->add(system);
        return system;
    };
    shotParticleSystem = particlesOf("sablewingShot");
    sceneRoot->addChild(shotParticleSystem);

    impact = std::make_shared<gpu::MovieClip>(assets().getTextures("Impact_"), 24);
    if (impact->numFrames() == 0) core::Log::warnOnce("WhackAMonkey: no frames Impact_");
    impact->setName("impact");
    impact->setPivot(impact->width() / 2, impact->height() / 2);
    impact->setTouchable(false);
    impact->stop();
    impact->setPosition(1500, 0);
    if (auto* juggler = frameClock()) juggler->add(impact);
    sceneRoot->addChild(impact);

    praiseParticleSystem = particlesOf("amazing job particles");
}

// Each button picture lies exactly in front of its pressed picture, so hiding the button is enough
// to show it pressed. The order easy, medium, master is fixed: touchImageHandler() uses a button's
// index to choose its sound and difficulty name.
void WhackAMonkey::makeDifficultyScreen() {
    auto background = image("background");
    background->setPosition(0 + kOffset, 0);
    screenHomeBtn = homeButton();
    screenHomeBtn->setName("homeButton");
    difficultyItems = {background, screenHomeBtn};
    struct Choice {
        const char* name;
        double pushX, pushY, x, y;
    };
    for (const Choice& c :
         {Choice{"easy", 263, 306, 232, 305}, Choice{"medium", 518, 305, 518, 305},
          Choice{"master", 891, 306, 860, 305}}) {
        auto pushed = image(std::string(c.name) + "_Push");
        pushed->setPosition(c.pushX + kOffset, c.pushY);
        pushed->setTouchable(false);
        auto button = image(c.name);
        button->setPosition(c.x + kOffset, c.y);
        button->addEventListener(gpu::events::kTouch,
                                 core::weakBind(this, &WhackAMonkey::touchImageHandler));
        difficultyItems.push_back(pushed);
        difficultyItems.push_back(button);
        difficultyButtons.push_back(button);
    }
    for (const auto& item : difficultyItems) sceneRoot->addChild(item);
    playMusic("Select_Dragon");
}

// Called last in addObjects(), so that the cover lies above everything added before it. While
// transparent it must not take touches, or it would block the screen below; the stage change turns
// them on for as long as it covers.
void WhackAMonkey::makeCover() {
    coverBlack =
        std::make_shared<gpu::Quad>(Zentrova::STAGE_WIDTH, Zentrova::STAGE_HEIGHT, 0x000000);
    coverBlack->setName("loadingCover");
    coverDragon = image("loading_dragon");
    coverDragon->setPosition(683 - coverDragon->width() / 2 + kOffset,
                             384 - coverDragon->height() / 2);
    for (const gpu::DisplayObjectPtr& part :
         std::vector<gpu::DisplayObjectPtr>{coverBlack, coverDragon}) {
        part->setAlpha(0);
        part->setTouchable(false);
        sceneRoot->addChild(part);
    }
}

// Any number other than the two later stages gives the forest's container, the same rule as in
// StageLayouts::layout().
const std::shared_ptr<gpu::Sprite>& WhackAMonkey::stageContainer(int stage) const {
    if (stage == StageLayouts::ICE_CAVE) return iceStage;
    if (stage == StageLayouts::SHIP) return boatStage;
    return forestStage;
}

// An unknown name gives a null pointer. It is static because a reference is returned, which must
// not point at a local.
const std::shared_ptr<gpu::Image>& WhackAMonkey::picture(const std::string& name) const {
    static const std::shared_ptr<gpu::Image> none;
    if (name == "SorryTryAgain") return sorryTryAgain;
    if (name == "GreatJob") return greatJob;
    if (name == "AmazingJob") return amazingJob;
    if (name == "loading_dragon") return coverDragon;
    return none;
}

// Without a sound manager the answer is false.
bool WhackAMonkey::soundPlaying(const std::string& id) const {
    return soundManager() && soundManager()->isPlaying(id);
}

void WhackAMonkey::playSound(const std::string& id, double volume) {
    sounds().play(id, volume);
}

void WhackAMonkey::playMusic(const std::string& id) {
    sounds().play(id, Zentrova::musicVolume, kLoopRepeats);
}

// The difficulty screen.

void WhackAMonkey::touchImageHandler(core::Event& event) {
    auto& touchEvent = static_cast<gpu::TouchEvent&>(event);
    // The handler is attached to every button, so it asks the event about each of them in turn.
    for (std::size_t i = 0; i < difficultyButtons.size(); ++i) {
        const auto& button = difficultyButtons[i];
        // The transparent button reveals the pressed picture beneath it. Any release on a button
        // makes all of them opaque again.
        if (touchEvent.getTouch(button.get(), core::TouchPhase::Began)) button->setAlpha(0);
        if (!touchEvent.getTouch(button.get(), core::TouchPhase::Ended)) continue;
        for (const auto& b : difficultyButtons) b->setAlpha(1);
        // Only the first pick counts; further releases would start the sequence of delayed calls a
        // second time.
        if (!canTap) return;
        canTap = false;
        static const char* const kSounds[] = {"easySound", "proSound", "masterSound"};
        static const char* const kNames[] = {"easy", "medium", "master"};
        playSound(kSounds[i], Zentrova::soundVolume);
        difficulty = kNames[i];
        pointsNeeded = forestGoal(difficulty);
        // This empties difficultyButtons, into which the reference button points. Nothing after
        // this line may use it, and the handler returns instead of going on with the loop.
        removeDifficultyScreen();
        showScore();
        EnableGame();
        return;
    }
}

// Drops both lists and the button's own pointer after disposing the items, so the scene keeps no
// reference to the screen.
void WhackAMonkey::removeDifficultyScreen() {
    screenHomeBtn->removeEventListeners(gpu::events::kTriggered);
    for (const auto& item : difficultyItems) item->removeFromParent(true);
    difficultyItems.clear();
    difficultyButtons.clear();
    screenHomeBtn.reset();
}

// The start sequence and play.

void WhackAMonkey::EnableGame() {
    sounds().stop("Select_Dragon");
    // The timer was added before the stages and would be hidden behind them, so it is raised to
    // the top.
    sceneRoot->setChildIndex(countDownTimer.get(), sceneRoot->numChildren() - 1);
    // All three calls are set at once and counted from the pick: instructions after 1 second, the
    // count-down after 6 and play after 10. Changing one time does not move the others.
    auto& tweener = tween::Tweener::instance();
    tweener.delayedCall(kInstructionsAt, core::weakBind(this, &WhackAMonkey::playInstructions),
                        callKey("playInstructions"));
    tweener.delayedCall(kCountDownAt, core::weakBind(this, &WhackAMonkey::countDownSound),
                        callKey("countDownSound"));
    tweener.delayedCall(kPlayAt, core::weakBind(this, &WhackAMonkey::StartGame),
                        callKey("StartGame"));
}

void WhackAMonkey::playInstructions() {
    playSound("instructions", Zentrova::voiceVolume);
}

void WhackAMonkey::countDownSound() {
    if (countDownTimer) countDownTimer->start();
    playSound("321", Zentrova::voiceVolume);
}

// Both the first game and a replay begin the forest here; later stages start their loop in
// resume() instead.
void WhackAMonkey::StartGame() {
    playMusic("BGmusicRock");
    auto& tweener = tween::Tweener::instance();
    tweener.delayedCall(kFirstSpawn, core::weakBind(this, &WhackAMonkey::timerComplete),
                        callKey("timerComplete"));
    tweener.delayedCall(MONKEY_INCREASE_TIMER, core::weakBind(this, &WhackAMonkey::IncreaseMonkeys),
                        callKey("IncreaseMonkeys"));
}

// The keys must match those used in StartGame() and resume(). Otherwise a waiting call would still
// run after the stage has ended.
void WhackAMonkey::killLoopCalls() {
    auto& tweener = tween::Tweener::instance();
    tweener.killDelayedCalls(callKey("timerComplete"));
    tweener.killDelayedCalls(callKey("IncreaseMonkeys"));
}

// Tries all three tracks, so callers need not know which stage is on.
void WhackAMonkey::stopStageMusic() {
    for (const char* music : {"BGmusicRock", "BGmusicIce", "BGmusicBoat"})
        if (sounds().isPlaying(music)) sounds().stop(music);
}

// Call this after every change of score or pointsNeeded, as the text is not updated by itself. A
// score of 12 with a goal of 30 reads "12/30"; the endless stage shows "12/" followed by the
// infinity symbol.
void WhackAMonkey::showScore() {
    if (pointsNeeded == boatInfinite) {
        scoreTxt->setText(std::to_string(score) + "/");
        scoreTxt->setHAlign(gpu::HAlign::Right);
        // The field is 189 wide, so its right edge, where the text ends, touches the symbol.
        scoreTxt->setX(infiniteSymbol->x() - 189);
        infiniteSymbol->setVisible(true);
    } else {
        scoreTxt->setText(std::to_string(score) + "/" + std::to_string(pointsNeeded));
        scoreTxt->setHAlign(gpu::HAlign::Center);
        // Puts the field back in case the endless stage had moved it beside the symbol.
        scoreTxt->setPosition(scoreHolder->x() + 12, scoreHolder->y() + 7);
        infiniteSymbol->setVisible(false);
    }
}

void WhackAMonkey::hideMissMarks() {
    for (const auto& mark : strikes) mark->setVisible(false);
}

// Fades the black sheet and the dragon together. The callback hangs on the dragon's tween alone,
// so it runs once and not twice.
void WhackAMonkey::fadeCover(double alpha, double seconds, std::function<void()> done) {
    auto& tweener = tween::Tweener::instance();
    tweener.to(coverBlack, seconds, {{"alpha", alpha}});
    tweener.to(coverDragon, seconds, {{"alpha", alpha}}, {.onComplete = std::move(done)});
}

// A stage won.

void WhackAMonkey::changeStage() {
    // The loop is stopped before the picture fades in, so no new step starts while the player is
    // being congratulated. The next stage waits for a tap, handled by moveNextStage().
    killLoopCalls();
    stopStageMusic();
    playSound("greatJobSound", Zentrova::soundVolume);
    tween::Tweener::instance().to(greatJob, kPictureFade, {{"alpha", 1.0}});
    sceneRoot->addEventListener(gpu::events::kTouch,
                                core::weakBind(this, &WhackAMonkey::moveNextStage),
                                {this, kNextStageListener});
}

void WhackAMonkey::moveNextStage(core::Event& event) {
    auto& touchEvent = static_cast<gpu::TouchEvent&>(event);
    if (!touchEvent.getTouch(sceneRoot.get(), core::TouchPhase::Began)) return;
    // Taps during the 2 seconds of the fade are ignored. The listener stays, so a later tap still
    // works.
    if (greatJob->alpha() != 1) return;
    greatJob->setAlpha(0);
    // Removed at the first accepted tap; a second one would start the move again and skip a stage.
    sceneRoot->removeEventListener(gpu::events::kTouch, {this, kNextStageListener});
    if (sounds().isPlaying("greatJobSound")) sounds().stop("greatJobSound");
    // From here the cover takes the touches, until resume() lets them through again.
    coverBlack->setTouchable(true);
    playSound("tapToContinue", Zentrova::soundVolume);
    fadeCover(1, kCoverFade, core::weakBind(this, &WhackAMonkey::goStageMove));
}

// Runs once the cover is opaque, so the player does not see the stages being exchanged.
void WhackAMonkey::goStageMove() {
    // The stage's points must be added before score is cleared, because the high score board shows
    // the total.
    totalScore += score;
    score = 0;
    hideMissMarks();
    removeStages();
    // The goal is both the test and the result: medium goes from forestMed to iceMed and, at the
    // next win, to boatInfinite. The new goal must be set before showScore(), which prints it.
    if (pointsNeeded == forestEasy || pointsNeeded == forestMed || pointsNeeded == forestHard) {
        pointsNeeded = pointsNeeded == forestEasy  ? iceEasy
                       : pointsNeeded == forestMed ? iceMed
                                                   : iceHard;
        showScore();
        loadStages(StageLayouts::ICE_CAVE);
    } else {
        pointsNeeded = boatInfinite;
        showScore();
        loadStages(StageLayouts::SHIP);
    }
}

// Uncovers the new stage and restarts the loop that changeStage() had stopped. The first step
// comes after 2 seconds and the first increase after 31, both counted from here and so including
// the 1 second of the fade.
void WhackAMonkey::resume() {
    coverBlack->setTouchable(false);
    fadeCover(0, kCoverFade);
    resetLoop();
    auto& tweener = tween::Tweener::instance();
    tweener.delayedCall(kFirstSpawnLater, core::weakBind(this, &WhackAMonkey::timerComplete),
                        callKey("timerComplete"));
    tweener.delayedCall(kRampLater, core::weakBind(this, &WhackAMonkey::IncreaseMonkeys),
                        callKey("IncreaseMonkeys"));
}

// The end of a game.

void WhackAMonkey::EndGame() {
    stopStageMusic();
    killLoopCalls();
    // The endless stage has no goal to miss, so its end is shown as a success. On the other stages
    // an ended game is a lost one.
    if (pointsNeeded == boatInfinite) {
        playSound("greatJobSound", Zentrova::soundVolume);
        tween::Tweener::instance().to(amazingJob, kPictureFade, {{"alpha", 1.0}});
    } else {
        playSound("gameOver", Zentrova::soundVolume);
        tween::Tweener::instance().to(sorryTryAgain, kPictureFade, {{"alpha", 1.0}});
    }
    sceneRoot->addEventListener(gpu::events::kTouch,
                                core::weakBind(this, &WhackAMonkey::ShowGameOverScreen),
                                {this, kGameOverListener});
}

void WhackAMonkey::ShowGameOverScreen(core::Event& event) {
    auto& touchEvent = static_cast<gpu::TouchEvent&>(event);
    if (!touchEvent.getTouch(sceneRoot.get(), core::TouchPhase::Began)) return;
    // EndGame() fades in just one of the two pictures, so the tap is accepted once either is fully
    // visible.
    if (sorryTryAgain->alpha() != 1 && amazingJob->alpha() != 1) return;
    // Earlier stages are already in the total, so only the last one is added: 50 so far and 12 on
    // the ship give 62. The listener goes right after, so another tap cannot count the points
    // twice.
    totalScore += score;
    sceneRoot->removeEventListener(gpu::events::kTouch, {this, kGameOverListener});
    for (const char* s : {"gameOver", "greatJobSound"})
        if (sounds().isPlaying(s)) sounds().stop(s);
    amazingJob->setAlpha(0);
    playSound("tapToContinue", Zentrova::soundVolume);
    highScoreBoard = std::make_shared<HighScore>("Hunter", totalScore, false, highScoreStars);
    highScoreBoard->setName("highScore");
    sceneRoot->addChild(highScoreBoard);
}

// Replay.

void WhackAMonkey::Reset() {
    // The board is there when the restart comes from it, but the pointer is checked so that a
    // reset without one works too.
    if (highScoreBoard) {
        highScoreBoard->destroy();
        highScoreBoard->removeFromParent(true);
        highScoreBoard.reset();
    }
    for (const auto& p : {sorryTryAgain, greatJob, amazingJob}) p->setAlpha(0);
    totalScore = 0;
    score = 0;
    // Must be worked out before pointsNeeded returns to the forest's goal, since the old value is
    // what tells which stage was on.
    const bool reload = isIceGoal(pointsNeeded) || pointsNeeded == boatInfinite;
    if (isIceGoal(pointsNeeded)) unloadStage(StageLayouts::ICE_CAVE);
    if (pointsNeeded == boatInfinite) unloadStage(StageLayouts::SHIP);
    if (reload) {
        // The cover appears at once, without a fade, because the loading starts within this same
        // call.
        coverBlack->setAlpha(1);
        coverDragon->setAlpha(1);
        coverBlack->setTouchable(true);
    }
    pointsNeeded = forestGoal(difficulty);
    showScore();
    resetLoop();
    highScoreStars = 1;
    hideMissMarks();
    // The game ended in the forest, whose art is still loaded, so the replay needs no loading and
    // no cover.
    if (!reload) {
        replayForest();
        return;
    }
    assets().enqueue(kArt + StageLayouts::artFolder(StageLayouts::FOREST));
    // Loading can outlast the scene. A weak pointer lets the callback find that out without
    // keeping the scene alive.
    std::weak_ptr<WhackAMonkey> weak = core::weakFrom(this);
    assets().loadQueue([weak](double ratio) {
        // The callback also reports progress; only a ratio of 1 means that everything is loaded.
        if (ratio < 1) return;
        if (auto self = weak.lock()) self->afterForestLoaded();
    });
}

void WhackAMonkey::afterForestLoaded() {
    // The object may still be held by someone after its scene was taken down, so a successful
    // lock() alone is not enough.
    if (tornDown()) return;
    // The stage is built while the cover still hides it; only then is the cover removed.
    replayForest();
    coverBlack->setAlpha(0);
    coverDragon->setAlpha(0);
    coverBlack->setTouchable(false);
}

void WhackAMonkey::replayForest() {
    removeStages();
    loadStages(StageLayouts::FOREST);
    // The voice counts down with a count-down of its own, on top of everything.
    countDownTimer = std::make_shared<CountDown>("Go!", 3, 0, 250, "Vardel2FONT");
    countDownTimer->setName("countDown");
    countDownTimer->setPosition(683 + kOffset, 384);
    sceneRoot->addChild(countDownTimer);
    countDownTimer->start();
    playSound("321", Zentrova::voiceVolume);
    // From here a replay follows the same path as the first game, with music and loop started by
    // StartGame().
    tween::Tweener::instance().delayedCall(
        kReplayPlayDelay, core::weakBind(this, &WhackAMonkey::StartGame), callKey("StartGame"));
}

// Home and disposal.

void WhackAMonkey::goBack() {
    GameOver();
}

void WhackAMonkey::GameOver() {
    // Silence comes first, or it would cut off the button's own sound as well.
    sounds().stopAll();
    playSound("homeButton", Zentrova::soundVolume);
    // Cancels every waiting call, so a StartGame() still pending from the start sequence cannot
    // run after the player has left.
    tween::Tweener::instance().killAll();
    if (auto* juggler = frameClock()) juggler->purge();
    // Sent last, because a handler may take this scene down during the dispatch.
    dispatchEventWith(Root::LOAD_LOBBY, true);
}

// The null checks allow a scene to be disposed before build() has made these objects. Taking the
// effects off the frame clock first means it no longer advances them once they are disposed.
void WhackAMonkey::disposeScene() {
    if (auto* juggler = frameClock()) {
        for (const auto& system : {shotParticleSystem, praiseParticleSystem})
            if (system) juggler->remove(system.get());
        if (impact) juggler->remove(impact.get());
    }
    if (shotParticleSystem) shotParticleSystem->dispose();
    if (praiseParticleSystem) praiseParticleSystem->dispose();
    disposeFigures();
    tween::Tweener::instance().killAll();
    factory.dispose();
    // The ids are those given in make() and build(); a listener added there under another id would
    // stay attached.
    removeEventListener(gpu::events::kEnterFrame, {this, kFrameListener});
    removeEventListener(HighScore::GO_HOME, {this, kGoHomeListener});
    removeEventListener(HighScore::RESTART_GAME, {this, kRestartListener});
    if (highScoreBoard) highScoreBoard->destroy();
    sceneRoot->removeChildren(0, -1, true);
}
