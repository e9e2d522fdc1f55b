#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/gpu/container.h"

namespace gpu {
class TextField;
}

// The animated count-down both games show before play: the numbers from the count down to
// 1, each popping in and out, then the final word in capitals, which pops in, turns and
// fades away. "count_done" (bubbling) is sent the moment the final word starts to pop in.
// All timings run on the tween engine. The game places the count-down and adds it; its
// position is the centre of the text.
class CountDown : public gpu::Sprite {
  public:
    static constexpr const char* COUNT_DONE = "count_done";

    // A font size of -1 is the bitmap font's own size.
    explicit CountDown(std::string finalWord = "Go!", int num = 3, double countDelay = 1,
                       double fontSize = -1, std::string fontName = "");

    // Runs the count from the entry shown; with show false it begins with that entry's
    // pop-out. delayStart only delays the final word's pop-in.
    void start(bool show = true, double delayStart = 0);
    // Removes and disposes the text; the count-down itself stays, empty. Runs by itself at
    // the end of the animation.
    void destroy();

    // The text box (null once destroyed).
    const std::shared_ptr<gpu::TextField>& textBox() const { return text_; }

  private:
    void popIn();
    void popOut();
    void showNext();
    void showFinalWord();
    void spinAway();

    std::vector<std::string> sequence_;
    std::size_t shown_ = 0;
    double countDelay_;
    double delayStart_ = 0;
    std::shared_ptr<gpu::TextField> text_;
};
