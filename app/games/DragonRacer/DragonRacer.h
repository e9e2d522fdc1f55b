#pragma once
#include <array>
#include <memory>
#include <string>

#include "games/DragonRacer/Race.h"
#include "platform/core/signal.h"
#include "scenes/Scene.h"

namespace assets {
class AssetSet;
}
namespace gpu {
class Button;
class MovieClip;
}  // namespace gpu
class CharacterSelection;
class CountDown;
class HighScore;
class LoadScreen;
class ScoreTallyScreen;

// The dragon racer: it loads its art in stages, lets the child choose a dragon, shows the
// how-to-play load screen, builds level 1 (the `Race`), plays the intro in which the rivals fly
// in, raises the start meter and the count-down, starts the race, and after the roll-out hands
// the result to the score tally; then level 2 with the same dragon, its tally, and the
// high-score board with the player's total. Its home button leaves at any time after a level
// is built. Going to the background pauses the race.
//
// Its own sound manager stays out of Root's registry: the race's music is not muted when the
// application goes to the background (the race itself freezes).
class DragonRacer : public Scene {
  public:
    static constexpr int LEVELS = 2;
    static constexpr double INTRO_FLY_SECONDS = 2;
    static constexpr double INTRO_FLY_STAGGER = 0.5;
    static constexpr double START_COUNT_DOWN_AT = 3;
    static constexpr double COUNT_DOWN_AFTER = 1;
    static constexpr double TAP_HINT_X = 815;
    static constexpr double TAP_HINT_Y = 65;

    // The scene switcher's entry: the argument is ignored. Starts loading the dragon choice.
    static std::shared_ptr<DragonRacer> make(int num);
    explicit DragonRacer(int num);
    ~DragonRacer() override;

    void setPlayerString(const std::string& str) { playerString = str; }
    // Loads and builds the current level behind a load screen.
    void startLevelLoading();
    // The tally's "Next": level 2, or the high-score board.
    void scoreGoBack();
    // The board's stars for the player's rank in the last tally.
    static int starsFor(int rank) { return rank == 1 ? 3 : rank == 2 ? 2 : 1; }

    // What tests may look at.
    const std::string& getPlayerString() const { return playerString; }
    int level() const { return CurrentLevel; }
    const std::array<int, 4>& scores() const { return dragonScores; }
    int playerPlace() const { return playerPos; }
    const std::shared_ptr<Race>& race() const { return race_; }
    const std::shared_ptr<CharacterSelection>& selection() const { return charSelector; }
    const std::shared_ptr<LoadScreen>& loadingScreen() const { return loadScreen; }
    const std::shared_ptr<ScoreTallyScreen>& tally() const { return scoreScreen; }
    const std::shared_ptr<CountDown>& countDownShown() const { return countDown; }
    const std::shared_ptr<gpu::Button>& home() const { return homeButton; }
    const std::shared_ptr<gpu::MovieClip>& tapHint() const { return tapMC; }
    const std::shared_ptr<HighScore>& board() const { return highScore; }
    const std::shared_ptr<gpu::Sprite>& root() const { return sceneRoot; }
    bool handlesActivation() const { return activated_.connected(); }

  private:
    // Loading (stage 1 is the base's first load; build() runs when it is done).
    void build() override;
    void onLoadScreenAssets(double ratio);
    void showSelection();
    void chooseDragon(const std::string& name);
    void onLevelLoaded(double ratio);
    void addLevelSounds();
    void AddObjects();

    // The race's phases.
    void setupGame();
    void startCountDown();
    void startCounting();
    void startGame();
    void removeTapHint();
    void goBack();
    void onDeactivate();
    void onActivate();

    // After the race.
    void setupScoreTally(const Race::Result& result);
    void startScore(double ratio);
    void highscoreDone();
    void highscoreReset();

    // Release: of the level only (on to the tally) or of everything (on "dispose").
    void releaseLevel();
    void disposeScene() override;
    void addGlobalSound(const std::string& name, const std::string& source);
    void addSound(const std::string& name);
    void stopIfPlaying(const char* name);
    std::shared_ptr<assets::AssetSet> levelAssets();

    std::shared_ptr<gpu::Sprite> sceneRoot;
    std::unique_ptr<assets::AssetSet> loadScreenAssets;
    std::string playerString = "Sablewing";
    int CurrentLevel = 1;
    std::array<int, 4> dragonScores{};
    int playerPos = 4;
    bool inGameDispose = false;
    bool leaving_ = false;
    bool paused = false;
    // What the tally is given, taken while the race still stands.
    Race::Result lastResult_;

    std::shared_ptr<CharacterSelection> charSelector;
    std::shared_ptr<LoadScreen> loadScreen;
    std::shared_ptr<ScoreTallyScreen> scoreScreen;
    std::shared_ptr<Race> race_;
    std::shared_ptr<CountDown> countDown;
    std::shared_ptr<gpu::Button> homeButton;
    std::shared_ptr<gpu::MovieClip> tapMC;
    std::shared_ptr<HighScore> highScore;
    core::ScopedConnection activated_, deactivated_;
};
