/*
 * Plays one opened film against a clock of frame-loop ticks. Each tick works out the film time
 * from the tick count, starts the sound on the first one, has the film decode up to the newest
 * frame due into the target video, and reports start, end or failure through the callback. An
 * opening failure waits in pendingStatus_ for the next tick. The constructor joins the loop with a
 * callback that holds this player's address, and the destructor leaves it.
 */
#include "platform/video/film_player.h"

#include <algorithm>

#include "platform/classic/bitmap.h"
#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/sound/mixer.h"
#include "platform/video/film.h"

namespace video {

FilmPlayer::FilmPlayer() {
    frameWork_ = core::FrameLoop::instance().add(core::FramePhase::PerFrame, [this] { tick(); });
}

FilmPlayer::~FilmPlayer() {
    core::FrameLoop::instance().remove(frameWork_);
    channel_.stop();
}

void FilmPlayer::play(const std::filesystem::path& file, std::shared_ptr<classic::Video> target,
                      double volume) {
    close();
    volume_ = std::max(0.0, volume);
    target_ = target;
    Film::Error error = Film::Error::None;
    film_ = Film::open(file, error);
    if (!film_) {
        pendingStatus_ = error == Film::Error::NotFound ? kNotFound : kFailed;
        if (error == Film::Error::NotFound) core::Log::error("Film not found: " + file.string());
    }
}

void FilmPlayer::close() {
    channel_.stop();
    channel_ = {};
    film_.reset();
    ticks_ = 0;
    shown_ = -1;
    paused_ = false;
    ended_ = false;
    pendingStatus_.clear();
}

void FilmPlayer::pause() {
    if (!playing() || paused_) return;
    paused_ = true;
    channel_.stop();
}

void FilmPlayer::resume() {
    if (!paused_) return;
    paused_ = false;
    // The sound picks up where the picture is.
    if (film_ && film_->sound() && ticks_ > 0 && time() * 1000.0 < film_->sound()->lengthMs())
        channel_ = sound::play(film_->sound(), time() * 1000.0, 0, volume_);
}

void FilmPlayer::setVolume(double gain) {
    volume_ = std::max(0.0, gain);
    channel_.setVolume(volume_);
}

void FilmPlayer::tick() {
    if (!pendingStatus_.empty()) {
        // Moved into a local because the callback may start another film or delete the player.
        const std::string status = std::move(pendingStatus_);
        pendingStatus_.clear();
        ended_ = true;
        report(status);  // may delete this
        return;
    }
    if (!film_ || ended_ || paused_) return;
    const double t = time();
    const bool first = ticks_ == 0;
    // Raised after t is taken, so the first tick runs at time 0.
    ++ticks_;
    if (first && film_->sound()) channel_ = sound::play(film_->sound(), 0, 0, volume_);

    // The newest frame due at t.
    std::size_t due = 0;
    while (due + 1 < film_->frameCount() && film_->frameTime(due + 1) <= t + 1e-9) ++due;
    auto video = target_.lock();
    // Frames at 0, 0.04 and 0.08 s make frame 1 due at 0.05 s. A decode that fails leaves shown_
    // alone, and the film refuses that index from then on, so the next picture comes with a later
    // frame.
    if (video && static_cast<long>(due) > shown_) {
        if (film_->decodeUpTo(due, *video)) {
            const bool started = shown_ < 0;
            shown_ = static_cast<long>(due);
            if (started) {
                report(kStart);
                return;
            }
        }
    }
    if (shown_ < 0 && t >= kFirstFrameSeconds) {
        core::Log::error("Film gave no picture; counted as ended");
        ended_ = true;
        channel_.stop();
        report(kFailed);
        return;
    }
    if (t >= film_->duration()) {
        ended_ = true;
        report(kStop);
    }
}

void FilmPlayer::report(const std::string& status) {
    auto callback = onStatus;  // the callback may close or delete this player
    if (callback) callback(status);
}

}  // namespace video
