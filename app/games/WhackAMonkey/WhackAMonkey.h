#pragma once
// The target game: a difficulty screen, a timed start with the count-down, then three stages
// in turn (the forest and the ice cave each until their goal, the endless ship), each ending
// at the fifth miss; the end hands the total and the stars to the high-score board, whose
// replay starts again from the forest at the same difficulty.
//
// The flow lives in WhackAMonkey.cpp, the stages and figures in WhackAMonkeyStages.cpp, the
// pop-up loop, shots and scoring in WhackAMonkeyLoop.cpp, the sound table in
// WhackAMonkeySounds.cpp.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "games/WhackAMonkey/Target.h"
#include "platform/gpu/container.h"
#include "platform/gpu/touch.h"
#include "platform/skeleton/factory.h"
#include "platform/skeleton/world_clock.h"
#include "platform/tween/tweener.h"
#include "scenes/Scene.h"

namespace gpu {
class Button;
class Image;
class MovieClip;
class Quad;
class TextField;
}  // namespace gpu
namespace particles {
class ParticleSystem;
}
class CountDown;
class HighScore;
class ParticleEmitter;

class WhackAMonkey : public Scene {
  public:
    static std::shared_ptr<WhackAMonkey> make(int num);
    explicit WhackAMonkey(int num);
    ~WhackAMonkey() override;

    // Goals.
    static constexpr std::int32_t forestEasy = 30, forestMed = 60, forestHard = 90;
    static constexpr std::int32_t iceEasy = 50, iceMed = 100, iceHard = 150;
    static constexpr std::int32_t boatInfinite = 9999;
    // The loop's constants.
    static constexpr std::int32_t maxNumOfMiss = 5;
    static constexpr std::int32_t maxMonkeyIncreases = 8;
    static constexpr std::int32_t monkeyValue = 1;
    static constexpr double MONKEY_INCREASE_TIMER = 30;
    static constexpr double TEXT_SIZE = 100;

    // The flow's state.
    std::string difficulty = "none";
    std::int32_t pointsNeeded = 0;
    std::int32_t score = 0;
    std::int32_t totalScore = 0;
    std::int32_t highScoreStars = 1;
    bool canTap = true;

    // The loop's state.
    std::int32_t maxMonkeys = 1;
    std::int32_t currentMonkeys = 0;
    std::vector<int> playingArray;
    std::vector<std::string> hunterArray;
    std::int32_t TimeMultiplier = 1;
    std::int32_t currentMonkeyIncreases = 0;
    std::int32_t sheepCounter = 1;
    std::int32_t sheepTargetNum = 8;
    bool sheepGo = false;
    std::int32_t currentNumOfMiss = 0;

    // The figures of the current stage, the dragon last, and the hole of each but the dragon.
    std::vector<TargetPtr> armatureVector;
    std::vector<gpu::DisplayObjectPtr> spriteArray;
    std::vector<int> posArray;

    // What tests may look at.
    bool built() const { return built_; }
    int stageShown() const { return stageShown_; }
    const std::shared_ptr<gpu::Sprite>& root() const { return sceneRoot; }
    const std::shared_ptr<gpu::Sprite>& stageContainer(int stage) const;
    const std::shared_ptr<gpu::Sprite>& hud() const { return HUDStage; }
    const std::shared_ptr<gpu::TextField>& scoreText() const { return scoreTxt; }
    const std::array<std::shared_ptr<gpu::Image>, 5>& missMarks() const { return strikes; }
    const std::shared_ptr<gpu::Image>& infinitySign() const { return infiniteSymbol; }
    const std::shared_ptr<gpu::Image>& picture(const std::string& name) const;
    const std::shared_ptr<gpu::Image>& shotOrb() const { return laserOrb; }
    const std::shared_ptr<gpu::MovieClip>& impactClip() const { return impact; }
    const std::shared_ptr<gpu::Quad>& loadingCover() const { return coverBlack; }
    const std::shared_ptr<particles::ParticleSystem>& praiseParticles() const {
        return praiseParticleSystem;
    }
    const std::shared_ptr<CountDown>& countDown() const { return countDownTimer; }
    const std::shared_ptr<HighScore>& board() const { return highScoreBoard; }
    const std::shared_ptr<ParticleEmitter>& emitter() const { return ownEmitter; }
    const std::vector<std::shared_ptr<gpu::DisplayObject>>& difficultyScreen() const {
        return difficultyItems;
    }
    skeleton::WorldClock& worldClock() { return clock; }
    // Names of the sounds playing now in the scene's manager.
    bool soundPlaying(const std::string& id) const;

    // The flow, in the order it runs.
    void touchImageHandler(core::Event& event);
    void EnableGame();
    void playInstructions();
    void countDownSound();
    void StartGame();
    void changeStage();
    void moveNextStage(core::Event& event);
    void goStageMove();
    void resume();
    void EndGame();
    void ShowGameOverScreen(core::Event& event);
    void Reset();
    void goBack();
    void GameOver();

    // Stages and figures.
    void dragonBoneMaker(const std::string& name, gpu::DisplayObjectContainer& shell, int posX = 0,
                         int posY = 0, double Xscale = 1, double Yscale = 1,
                         const std::string& idleState = "idle");
    void loadStages(int stages);
    void unloadStage(int stages);
    void removeStages();

    // The pop-up loop, shots and scoring.
    void timerComplete();
    void timerGo();
    void IncreaseMonkeys();
    void onEnterFrameHandler();
    void tapAnimals(core::Event& event);
    void sparkles();
    void shotDone(double x, double y, std::size_t index);
    void doneFire();
    void AddMissX();
    void resetLoop();

  private:
    void build() override;
    void disposeScene() override;
    void addObjects();
    void addSounds();
    void makeHud();
    void makeShotObjects();
    void makeDifficultyScreen();
    void makeCover();
    std::shared_ptr<gpu::Image> image(const std::string& name) const;
    std::shared_ptr<gpu::Image> centred(const std::string& name) const;
    std::shared_ptr<gpu::Button> homeButton();
    void removeDifficultyScreen();
    void showScore();
    void hideMissMarks();
    void fadeCover(double alpha, double seconds, std::function<void()> done = {});
    void stopStageMusic();
    void killLoopCalls();
    void playSound(const std::string& id, double volume);
    void playMusic(const std::string& id);
    void afterForestLoaded();
    void replayForest();
    void layoutStage(int stages);
    void disposeFigures();
    void fireAt(std::size_t index, gpu::Point at);

    std::shared_ptr<gpu::Sprite> sceneRoot;
    std::shared_ptr<gpu::Sprite> forestStage, iceStage, boatStage, HUDStage;
    std::shared_ptr<CountDown> countDownTimer;
    std::shared_ptr<gpu::Button> homeBtn, screenHomeBtn;
    std::shared_ptr<gpu::Image> scoreHolder, missesHolder, infiniteSymbol;
    std::shared_ptr<gpu::TextField> scoreTxt;
    std::array<std::shared_ptr<gpu::Image>, 5> strikes;
    std::shared_ptr<gpu::Image> sorryTryAgain, greatJob, amazingJob;
    std::shared_ptr<gpu::Image> laserOrb;
    std::shared_ptr<gpu::MovieClip> impact;
    std::shared_ptr<particles::ParticleSystem> shotParticleSystem, praiseParticleSystem;
    std::shared_ptr<ParticleEmitter> ownEmitter;
    std::vector<std::shared_ptr<gpu::DisplayObject>> difficultyItems;
    std::vector<std::shared_ptr<gpu::Image>> difficultyButtons;
    std::shared_ptr<gpu::Quad> coverBlack;
    std::shared_ptr<gpu::Image> coverDragon;
    std::shared_ptr<HighScore> highScoreBoard;

    skeleton::Factory factory;
    skeleton::WorldClock clock;
    std::int64_t lastClockMs = 0;
    tween::TweenHandle orbFlight;
    bool built_ = false;
    bool figuresDisposed_ = false;
    int stageShown_ = 0;
};
