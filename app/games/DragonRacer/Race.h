#pragma once
// One race of one level, the object the race scene owns between its load screen and its
// tally: the world (tiles, pools, start line, catapult, background), the player's dragon, the
// three rivals, the sheep counters with their pop-ups, the lap panel, the start meter, the
// position markers and the lap pictures; and the step that runs them once a frame, with the
// collision pass, the laps, the banking, the places and the roll-out.
//
// The scene drives the phases (the intro's fly-in, the count-down, its own HUD) and hands
// the race its touches; the race tells it when the child taps after the roll-out, with the
// places and the banked sheep.
//
//     auto race = Race::make(assets, 1, "Sablewing", sm);   // null: the level cannot be raced
//     sceneRoot->addChild(race);
//     race->setupStep();                 // the intro: the step runs from now on
//     race->startMeter();                // the meter phase: touches charge, the step drains
//     race->startGame();                 // on "count_done": places, boosts, steering
//     race->onTapToContinue = [](const Race::Result& r) { ... };
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "games/DragonRacer/BoostMeter.h"
#include "games/DragonRacer/DragonMC.h"
#include "games/DragonRacer/LapsHolder.h"
#include "games/DragonRacer/Player.h"
#include "games/DragonRacer/PositionMarker.h"
#include "games/DragonRacer/RaceWorld.h"
#include "platform/gpu/text_field.h"
#include "platform/skeleton/world_clock.h"
#include "platform/sound/sound_manager.h"
#include "platform/tween/tweener.h"

class Race : public gpu::Sprite {
  public:
    static constexpr double PLAYER_X = 390;
    static constexpr double PLAYER_Y = 175;
    static constexpr double DEFAULT_SPEED = RaceWorld::DEFAULT_SPEED;  // 10.5
    static constexpr double MAX_SPEED = RaceWorld::MAX_SPEED;          // 16
    static constexpr double MIN_SPEED = RaceWorld::MIN_SPEED;          // 7
    static constexpr double DEFAULT_ENEMY_SPEED = 10;
    static constexpr double DECAY_STEP = 0.05;
    static constexpr double RECOVERY_STEP = 0.1;
    static constexpr double ROLL_OUT_STEP = 0.15;
    // The longest step the race takes: a stall, a debugger or a slow frame must not throw the
    // dragon through the floor or a whole tile past the collision pass.
    static constexpr double MAX_STEP_SECONDS = 0.1;
    static constexpr int LAPS = 3;
    static constexpr int METER_CHARGE_PER_TAP = 6;
    static constexpr int METER_DRAIN = 3;
    static constexpr int METER_DRAIN_FRAMES = 15;
    static constexpr double SWIPE_DIVE_DISTANCE = 50;
    static constexpr double BANK_Y = 425;

    // What the scene hands on to the tally.
    struct Result {
        std::vector<std::string> places;  // the racers' display names, first place first
        int playerPlace = 4;
        int numSheepStored = 0;
    };

    // Builds the whole race of `level` for the character `playerString` ("Sablewing" or
    // "Thornglide") from the level's asset set; `sm` is the scene's sound manager, with the
    // level's sounds registered. Null (logged) when the level file cannot be raced.
    static std::shared_ptr<Race> make(std::shared_ptr<assets::AssetSet> assets, int level,
                                      const std::string& playerString, sound::SoundManager& sm);
    Race(std::shared_ptr<assets::AssetSet> assets, std::shared_ptr<RaceWorld> world, int level,
         const std::string& playerString, sound::SoundManager& sm);
    ~Race() override;

    // Phases, in the order the scene calls them.
    void setupStep();   // attaches the step; the clock's time becomes current and previous
    void detachStep();  // the home button: the step and the steering stop
    void startMeter();  // the meter drops in; touches that end charge it; the step drains it
    void startGame();   // the count-down is over: places, start boosts, music, steering
    void Pause(bool paused);
    // Cancels the pending music start (the home button).
    void cancelPending();
    // Stops what the race plays and lets go of what it made (the player's armature).
    void destroy();

    // The step; attached to this object's per-frame event by setupStep.
    void onUpdate();

    // Touches of the scene (the race listens to the touches on itself; the scene may also
    // forward its own): y in stage units.
    void touchBegan(double stageY);
    void touchMoved(double stageY);
    void touchEnded();

    // Set by the scene: the tap after the roll-out ("tapToContinue" has played, the music
    // has stopped).
    std::function<void(const Result&)> onTapToContinue;

    // Puts a display object of the scene (its home button, the count-down, the tap hint) in
    // front of the lap panel and the pop-ups and behind the start meter.
    void addHud(const gpu::DisplayObjectPtr& object);

    // The racers by place: entry i is in place i + 1.
    const std::vector<gpu::DisplayObject*>& racePositions() const { return racePositions_; }
    Result result() const;

    // State of the step (read by the scene and the tests).
    double scrollSpeed() const { return world->scrollSpeed; }
    void setScrollSpeed(double v) { world->scrollSpeed = v; }
    bool paused = false;
    bool gameStarted = false;
    bool boostMeterStarted = false;
    int count = 0;
    bool decaySpeed = false;
    bool increaseSpeed = false;
    bool playerHit = false;
    int currentLap = 0;
    int numSheepHeld = 0;
    int numSheepStored = 0;
    bool bankingSheep = false;
    bool finished = false;
    bool gameOver = false;
    bool steering = false;

    const int level;
    const std::string playerString;
    std::shared_ptr<RaceWorld> world;
    std::shared_ptr<Player> player;
    std::shared_ptr<DragonMC> cragpaw, snargSnorl, embermaw;
    std::vector<std::shared_ptr<PositionMarker>> positionMarkers;
    std::shared_ptr<BoostMeter> boostMeter;
    std::shared_ptr<LapsHolder> lapsHolder;
    gpu::ImagePtr fallingSheep;
    gpu::ImagePtr storedIcon, heldIcon;
    std::shared_ptr<gpu::TextField> storedX, storedSheepText, heldX, sheepText;
    gpu::ImagePtr sheepPlus, sheepMinus, plus3, minus3;
    gpu::ImagePtr finalLap, secondLap, great;
    skeleton::WorldClock worldClock;

    // Parts of the step, public for the tests.
    void checkCollision(levelTile& tile);
    void dodgeObstacles(DragonMC& drag, levelTile& tile);
    void moveEnemy(DragonMC& drag, double timePassed);
    void setDragonPositions();
    void setDragonsMovespeed();
    void bankSheep();

  private:
    void build();
    void buildHud();
    void loadRivalDragons();
    void updateTiles(double timePassed);
    void crossFinishLine(levelTile& tile);
    void startBanking();
    void playerHitObstacle();
    void dropSheep();
    void showPlus(bool three = false);
    void showMinus(bool three = false);
    // A sheep pop-up grows in with a bounce, then fades.
    void popIn(const gpu::ImagePtr& picture);
    void hideImage(const gpu::ImagePtr& img);
    void blink(const gpu::ImagePtr& picture);
    void finishRace();
    void endGame();
    void stopMusic();
    void playLevelMusic();
    void onTouch(core::Event& event);
    int placeOf(const gpu::DisplayObject* racer) const;
    void setPlace(gpu::DisplayObject* racer, int place);
    double effectsVolume() const;

    std::shared_ptr<assets::AssetSet> assets_;
    sound::SoundManager& sm_;
    std::vector<gpu::DisplayObject*> racePositions_;
    std::vector<gpu::DisplayObjectPtr> collisionItems_;  // the collision pass's copy of a tile
    std::int64_t previousTime_ = 0;
    bool stepAttached_ = false;
    bool tapped_ = false;
    bool canSwipe_ = false;
    double swipePosition_ = 0;
};
