#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/video/film_player.h"

namespace classic {
class Stage;
class Video;
}  // namespace classic

// The splash films' player: shows a film from the application folder in the classic overlay
// (stage units) above the GPU layer and calls back when it ends. A film that cannot be opened
// or gives no picture counts as ended too, so a broken film never leaves the screen waiting.
class MobileVideo {
  public:
    using CallBack = std::function<void()>;

    MobileVideo(classic::Stage* appStage, CallBack pCallBack = nullptr);
    ~MobileVideo();
    MobileVideo(const MobileVideo&) = delete;
    MobileVideo& operator=(const MobileVideo&) = delete;

    // Plays `url` (relative to the application folder), a film `vidWidth` stage units wide
    // when 768 high, fitted into the stage with the whole film shown.
    void playVideo(const std::string& url, int vidWidth);
    void setVolume();
    void destroy();

    void stopVideo();
    void pauseVideo();
    void resumeVideo();

    const std::shared_ptr<classic::Video>& video() const { return video_; }
    const video::FilmPlayer& stream() const { return *stream_; }

  private:
    void onStatus(const std::string& code);

    std::unique_ptr<video::FilmPlayer> stream_;
    std::shared_ptr<classic::Video> video_;
    CallBack callBack_;
};
