#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "games/DragonRacer/ScoreHolder.h"
#include "platform/gpu/container.h"

namespace assets {
class AssetSet;
}
namespace gpu {
class Button;
class Image;
class TextField;
}  // namespace gpu
namespace sound {
class SoundManager;
}

// The score tally after each race level: four rows, one per dragon, that start with the
// points of the finishing place, count up by the sheep each dragon brought home (the
// player's banked sheep, a random haul for each rival) and, on level 2, by each dragon's
// level-1 total, sliding into their new order after each count. "Next" then hands the
// totals and the player's rank back to the race.
//
// The dragons come as names by finishing place ("Sablewing" or "Thornglide" for the player,
// "Cragpaw", "SnargSnorl", "Embermaw"), taken while the race still stood: the tally never
// holds on to the racers themselves. Scores and ranks are always in the fixed order player,
// Cragpaw, SnargSnorl, Embermaw, which also breaks ties.
class ScoreTallyScreen : public gpu::Sprite {
  public:
    static constexpr int DRAGONS = 4;
    static constexpr std::array<int, DRAGONS> racePositionsScore = {45, 25, 10, 5};
    static constexpr std::array<int, DRAGONS> sheepAmountsLevel1 = {7, 10, 15, 18};
    static constexpr std::array<int, DRAGONS> sheepAmountsLevel2 = {5, 8, 12, 14};
    static constexpr std::array<double, DRAGONS> scoreHoldersPositions = {206, 288, 368, 446};
    static constexpr double sheepScoreX = 855;
    static constexpr double BONUS_START_X = 1016;
    static constexpr double BONUS_ICON_Y = 90;
    static constexpr double NEXT_X = 668;
    static constexpr double NEXT_Y = 660;

    // The timeline, in seconds.
    static constexpr double COLUMN_IN_AT = 2.0;
    static constexpr double COLUMN_IN_SECONDS = 0.6;
    static constexpr double CARRY_IN_SECONDS = 0.8;
    static constexpr double TALLY_SOUND_AT = 2.4;
    static constexpr double COUNT_AT = 4.0;
    static constexpr double COUNT_SECONDS = 0.5;
    static constexpr double COLUMN_OUT_SECONDS = 0.5;
    static constexpr double SLIDE_SECONDS = 1.0;
    static constexpr double END_AFTER_SORT = 2.0;

    // A uniform number in [0, 1); by default the application's seeded source.
    using RandomSource = std::function<double()>;
    struct Args {
        assets::AssetSet* parentAssets = nullptr;
        sound::SoundManager* sm = nullptr;
        std::vector<std::string> playerPositions;  // names, first place first
        std::array<int, DRAGONS> scores{};         // carried from level 1
        int sheepNum = 0;
        int playerPos = 4;
        std::string playerName = "Sablewing";
        int currLevel = 1;
        std::function<void()> scoreGoBack;  // "Next"
        RandomSource random;
    };

    // Builds the screen, starts "scoreLoop" and the tally.
    static std::shared_ptr<ScoreTallyScreen> make(Args args);
    explicit ScoreTallyScreen(Args args);

    // The four totals in the fixed order, and the player's rank after the tally.
    std::array<int, DRAGONS> getScores() const;
    int getPlayerPos() const;

    // Brings every tween and delayed call of the application to its end, releases the
    // screen's content and the asset set it was given, and removes and disposes itself.
    void destroy();

    // What tests may look at: rows in the fixed order, the bonuses counted into them.
    const std::array<std::shared_ptr<ScoreHolder>, DRAGONS>& rows() const { return rows_; }
    const std::array<int, DRAGONS>& bonuses() const { return bonus_; }
    bool ended() const { return ended_; }
    const std::shared_ptr<gpu::Button>& nextButton() const { return next_; }
    const std::shared_ptr<gpu::Image>& bonusIcon() const { return bonusIcon_; }
    const std::shared_ptr<gpu::Image>& carryIcon() const { return carryIcon_; }

    bool getProperty(std::string_view name, double& value) const override;
    bool setProperty(std::string_view name, double value) override;

  private:
    void setupRows();
    void buildScreen();
    void startTally();
    void columnIn(const std::shared_ptr<gpu::Image>& icon, double seconds);
    void playTallySound();
    void startCount();
    void showCount(double progress);
    void reSort();
    void showCarryOver();
    void carryIn();
    void endTally();
    void onNext();
    std::shared_ptr<gpu::TextField> fixedText(const std::string& text, double x, double y, double w,
                                              double h, double size);

    Args args_;
    std::array<std::shared_ptr<ScoreHolder>, DRAGONS> rows_{};
    std::array<int, DRAGONS> place_{};  // finishing place 1-4 by fixed index
    std::array<int, DRAGONS> bonus_{};  // what the current count adds
    std::array<int, DRAGONS> countFrom_{};
    double countProgress_ = 0;
    bool carryDone_ = false;
    bool ended_ = false;
    std::shared_ptr<gpu::Image> bg_, bonusIcon_, carryIcon_;
    std::shared_ptr<gpu::Button> next_;
};
