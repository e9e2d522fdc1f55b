/*
 * Steps a picture through a list of textures by elapsed time. advanceTime() adds seconds to time_,
 * derives a frame number from it and passes that to showFrame(), which swaps the texture held by
 * Image. stop() and setCurrentFrame() set time_ themselves, so the clock and the picture agree.
 */
#include "platform/gpu/movie_clip.h"

#include <cmath>

#include "platform/core/whole_number.h"

namespace gpu {
namespace {
constexpr double kTimeSlack = 1e-9;
}

MovieClip::MovieClip(std::vector<std::shared_ptr<Texture>> textures, double fps)
    : Image(textures.empty() ? nullptr : textures.front()),
      textures_(std::move(textures)),
      fps_(fps > 0 ? fps : 12) {}

void MovieClip::play() {
    playing_ = true;
}
void MovieClip::pause() {
    playing_ = false;
}

void MovieClip::stop() {
    playing_ = false;
    time_ = 0;
    showFrame(0);
}

void MovieClip::setFps(double fps) {
    if (fps > 0) fps_ = fps;
}

double MovieClip::totalTime() const {
    return numFrames() / fps_;
}

void MovieClip::setCurrentFrame(int frame) {
    if (numFrames() == 0) return;
    frame = std::clamp(frame, 0, numFrames() - 1);
    time_ = frame / fps_;
    showFrame(frame);
}

bool MovieClip::isComplete() const {
    return !loop_ && time_ >= totalTime() - kTimeSlack;
}

bool MovieClip::isPlaying() const {
    return playing_ && numFrames() > 0 && (loop_ || !isComplete());
}

void MovieClip::showFrame(int frame) {
    if (frame == frame_ && texture() == (textures_.empty() ? nullptr : textures_[frame])) return;
    frame_ = frame;
    if (!textures_.empty()) {
        setTexture(textures_[frame]);
        readjustSize();
    }
}

void MovieClip::advanceTime(double seconds) {
    if (!playing_ || seconds <= 0 || numFrames() == 0 || isDisposed()) return;
    double total = totalTime();
    if (isComplete()) return;
    // A clip that finished without looping and is then set to loop still has time_ at the end, so
    // it restarts here.
    if (loop_ && time_ >= total - kTimeSlack) time_ = 0;
    time_ += seconds;
    bool completed = false;
    double rest = 0;
    if (time_ >= total - kTimeSlack) {
        completed = true;
        rest = time_ - total;
        time_ = total;
    }
    // The slack keeps 2.9999999999 from showing frame 2 instead of 3; at the very end the product
    // equals numFrames(), which min() cuts to the last frame.
    int frame =
        std::min(numFrames() - 1, core::saturated<int>(std::floor(time_ * fps_ + kTimeSlack), 0));
    showFrame(frame);
    if (completed) {
        // Keep ourselves alive: a "complete" handler may dispose the clip.
        auto keep = shared();
        dispatchEventWith(events::kComplete);
        // The handler may have paused or moved the clip, in which case its choice stands.
        if (loop_ && playing_ && !isDisposed() && time_ >= total - kTimeSlack) {
            time_ = 0;
            showFrame(0);
            // Time left over runs into the next pass: 2.5 s on a one-second loop sends "complete"
            // twice and ends at 0.5 s.
            if (rest > kTimeSlack) advanceTime(rest);
        }
    }
}

void MovieClip::dispose() {
    textures_.clear();
    Image::dispose();
}

}  // namespace gpu
