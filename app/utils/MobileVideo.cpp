/*
 * Plays one film at a time through a FilmPlayer into a Video on the classic overlay, and reports
 * its end through the callback. The constructor attaches the video and destroy detaches it. After
 * destroy the playback methods do nothing, because each checks stream_.
 */
#include "utils/MobileVideo.h"

#include <algorithm>

#include "Zentrova.h"
#include "platform/classic/bitmap.h"
#include "platform/classic/stage.h"
#include "platform/core/log.h"
#include "platform/host/runtime.h"

MobileVideo::MobileVideo(classic::Stage* /*appStage*/, CallBack pCallBack)
    : stream_(std::make_unique<video::FilmPlayer>()),
      video_(classic::Video::create(Zentrova::STAGE_WIDTH, Zentrova::STAGE_HEIGHT)),
      callBack_(std::move(pCallBack)) {
    video_->setName("splashVideo");
    classic::Layer::instance().overlay().addChild(video_);
    stream_->onStatus = [this](const std::string& code) { onStatus(code); };
}

MobileVideo::~MobileVideo() {
    destroy();
}

void MobileVideo::playVideo(const std::string& url, int vidWidth) {
    if (!stream_) return;
    stream_->close();
    setVolume();
    // At least 1, so a zero or negative width cannot upset the division. The scale never exceeds
    // 1: on a stage 1000 wide, a film of 2000 is halved, while one of 500 keeps its width and
    // starts at x = 250.
    const double w = std::max(1, vidWidth);
    const double s = std::min(Zentrova::STAGE_WIDTH / w, 1.0);
    video_->setWidth(w * s);
    video_->setHeight(Zentrova::STAGE_HEIGHT * s);
    video_->setX((Zentrova::STAGE_WIDTH - video_->width()) / 2);
    video_->setY(0);
    stream_->play(host::Runtime::instance().appDir() / url, video_, Zentrova::voiceVolume);
}

void MobileVideo::setVolume() {
    if (stream_) stream_->setVolume(Zentrova::voiceVolume);
}

// May be called repeatedly, and the destructor calls it again. Dropping stream_ also drops the
// status handler that captured this.
void MobileVideo::destroy() {
    if (video_) {
        video_->removeFromParent();
        video_->clear();
        video_.reset();
    }
    stream_.reset();
}

void MobileVideo::stopVideo() {
    if (stream_) stream_->close();
}

void MobileVideo::pauseVideo() {
    if (stream_) stream_->pause();
}

void MobileVideo::resumeVideo() {
    if (stream_) stream_->resume();
}

// Stop, not found and failed all count as the end; other codes are only logged.
void MobileVideo::onStatus(const std::string& code) {
    core::Log::debug("called" + code);
    const bool ended = code == video::FilmPlayer::kStop || code == video::FilmPlayer::kNotFound ||
                       code == video::FilmPlayer::kFailed;
    if (!ended) return;
    core::Log::debug("vid ended");
    auto callBack = callBack_;  // the callback may destroy this player
    if (callBack) callBack();
}
