#pragma once
#include <memory>
#include <string>

#include "platform/gpu/container.h"

namespace gpu {
class Image;
class TextField;
class Texture;
}  // namespace gpu

// One row of the score tally: a dragon's face, its name, its score and the bonus that is
// counted into the score, all in the built-in "Kinghorn". The row's `position` is its rank
// (1 to 4) once the tally has settled.
class ScoreHolder : public gpu::Sprite {
  public:
    struct Look {
        std::shared_ptr<gpu::Texture> face;
        std::string caption;  // the name as shown, in capitals
        double nameX = 535;
        std::shared_ptr<gpu::Texture> highlight;  // the player's row only
        double highlightY = 0;
    };

    static constexpr double FACE_X = 369;
    static constexpr double FACE_Y = 15;
    // The widest a face is drawn: from FACE_X it then ends before the place numbers, which
    // stand at x 440. The race's faces are made for its position markers and may be wider.
    static constexpr double FACE_MAX_WIDTH = 68;
    static constexpr double SCORE_X = 750;
    static constexpr double BONUS_X = 1016;
    static constexpr double HIGHLIGHT_X = 358;

    explicit ScoreHolder(const Look& look);

    int getScore() const { return score; }
    void setScore(int num) { score = num; }
    int getPosition() const { return position; }
    void setPosition(int num) { position = num; }

    // What the row shows; the score field shows a number that may run ahead of `score`
    // while the tally counts.
    void showScore(int num);
    void showBonus(int num);

    const std::shared_ptr<gpu::TextField>& scoreText() const { return scoreText_; }
    const std::shared_ptr<gpu::TextField>& bonusText() const { return bonusText_; }
    const std::shared_ptr<gpu::TextField>& nameText() const { return nameText_; }
    const std::shared_ptr<gpu::Image>& face() const { return face_; }
    const std::shared_ptr<gpu::Image>& highlight() const { return highlight_; }

  private:
    int score = 0;
    int position = 0;
    std::shared_ptr<gpu::Image> highlight_, face_;
    std::shared_ptr<gpu::TextField> nameText_, scoreText_, bonusText_;
};
