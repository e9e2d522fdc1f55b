#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scenes/Scene.h"
#include "ui/board/ScoreTable.h"

namespace controls {
class TextInput;
}
namespace gpu {
class Button;
class Image;
class MovieClip;
class TextField;
class TouchEvent;
class Texture;
}  // namespace gpu
namespace store {
class Store;
}

// The high-score board: a panel that a game (scored mode) or the menu (display-only mode)
// adds over its own content. In scored mode it awards the stars, counts the score up, asks
// for a name when the score earns a place in the game's top five, and then shows the table;
// in display-only mode it shows the tables at once. Each game's table lives in a local store
// of its own ("Hunter", "Racing"). The board sends the bubbling events "restartGame" (the
// replay button, scored mode only) and "goHome" (the home button, scored mode only), and
// never "sceneLoaded". Make it with std::make_shared; it starts loading its assets at once.
class HighScore : public Scene {
  public:
    static constexpr const char* RESTART_GAME = "restartGame";
    static constexpr const char* GO_HOME = "goHome";
    static constexpr int NAME_MAX_CHARS = 12;

    // A star count outside 1 to 3 is taken as the nearest of them.
    explicit HighScore(std::string Game = "Hunter", std::int32_t currentScore = 0,
                       bool justDisplay = true, std::int32_t howManyStars = 3);
    ~HighScore() override;

    // The number shown during the count-up; a store cuts any fraction.
    std::int32_t risingScore = 0;

    // Unregisters and disposes the sound manager, purges and disposes the asset set, and
    // removes and disposes the board's content. The board itself stays in its parent, empty.
    void destroy();

    // What tests and the scene around the board may look at.
    int phase() const { return Phase; }
    const std::string& shownTable() const { return CurrentScores; }
    const ScoreTable::Rows& rows() const { return scoresArray; }
    bool built() const { return assetsLoaded(); }
    bool earnedPlace() const { return newScore; }
    int placeIndex() const { return newScoreIndex; }
    int stars() const { return numOfStars; }
    const std::shared_ptr<gpu::Sprite>& content() const { return sceneRoot; }
    const std::shared_ptr<controls::TextInput>& nameInput() const { return nameInput_; }
    const std::shared_ptr<gpu::Button>& nextButton() const { return nextButton_; }
    const std::shared_ptr<gpu::Button>& homeButton() const { return homeButton_; }
    const std::shared_ptr<gpu::Button>& replayButton() const { return replayButton_; }
    const std::shared_ptr<gpu::TextField>& scoreText() const { return scoreText_; }
    const std::array<std::shared_ptr<gpu::TextField>, ScoreTable::ROWS>& nameTexts() const {
        return nameTexts_;
    }
    const std::array<std::shared_ptr<gpu::TextField>, ScoreTable::ROWS>& scoreTexts() const {
        return scoreTexts_;
    }
    const std::shared_ptr<gpu::Image>& hunterTab() const { return hunterTab_; }
    const std::shared_ptr<gpu::Image>& racingTab() const { return racingTab_; }
    const std::array<std::shared_ptr<gpu::MovieClip>, 3>& starClips() const { return stars_; }
    const std::array<std::shared_ptr<gpu::MovieClip>, 3>& shineClips() const { return shines_; }

    bool getProperty(std::string_view name, double& value) const override;
    bool setProperty(std::string_view name, double value) override;

  private:
    // Loading and building (HighScore.cpp).
    void build() override;
    void disposeScene() override;
    void registerSounds();
    void playSound(const std::string& name);
    std::shared_ptr<gpu::Texture> texture(const std::string& name) const;
    std::shared_ptr<gpu::Image> addCentred(const std::string& picture);
    std::shared_ptr<gpu::Button> makeButton(const std::string& up, const std::string& down);
    void onTriggered(const std::shared_ptr<gpu::Button>& button, void (HighScore::*handler)());
    void readTable();
    void onHome();
    void onReplay();

    // Stars and the count-up (HighScoreStars.cpp).
    void buildScoring();
    void dropStars();
    void showStar(int index, const std::string& sound);
    void onLastStarPlayed();
    void countUp();
    void showRisingScore();
    void onCountUpDone();
    void removeScoring();
    void onNextScoring();

    // Name entry (HighScoreNameEntry.cpp).
    void openNameEntry();
    void onNameFocusOut();
    void setNextShown(bool shown);
    void onNextName();

    // The table (HighScoreTables.cpp).
    void showTablePhase();
    // Phase 2 itself: the table's panel, the home button (its pressed picture may be "") and
    // the table's texts and tabs, filled after the table is written back.
    void showTable(const std::string& homePressed);
    void createTableTexts();
    void fillTableTexts();
    void onTabTouch(gpu::TouchEvent& event, gpu::Image* tab, const std::string& table);
    void onTabTouched(const std::string& table);
    void saveTable();

    // The constructor's arguments.
    std::string Game;
    std::int32_t finalScore;
    bool skipScoring;
    int numOfStars;

    std::string CurrentScores;
    ScoreTable::Rows scoresArray;
    std::shared_ptr<store::Store> gameHS;
    int Phase = 0;
    bool newScore = false;
    int newScoreIndex = -1;
    bool placeDecided_ = false;

    std::shared_ptr<gpu::Sprite> sceneRoot;

    std::shared_ptr<gpu::Image> loading_;
    std::shared_ptr<gpu::Image> mainBG_, panelBG_;
    std::shared_ptr<gpu::Button> nextButton_, homeButton_, replayButton_;
    std::shared_ptr<gpu::TextField> scoreText_;
    std::array<std::shared_ptr<gpu::MovieClip>, 3> stars_, shines_;
    std::shared_ptr<controls::TextInput> nameInput_;
    std::array<std::shared_ptr<gpu::TextField>, ScoreTable::ROWS> nameTexts_, scoreTexts_;
    std::shared_ptr<gpu::Image> hunterTab_, racingTab_;
};
