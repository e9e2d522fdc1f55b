#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/sound/channel.h"

namespace classic {
class Video;
}

namespace video {

class Film;

// Plays a film into a classic video object, one frame of the program's loop at a time
// (1/60 s of virtual time a frame, so headless runs repeat exactly), with the film's sound on
// the mixer at the given volume, outside any sound manager. Progress is reported through
// status codes as a stream reports them:
//   "NetStream.Play.Start"           the first frame is shown
//   "NetStream.Play.Stop"            the film has played to its end
//   "NetStream.Play.StreamNotFound"  there is no such file
//   "NetStream.Play.Failed"          the file is not a film that decodes, or gives no picture
//                                    within kFirstFrameSeconds
// Statuses are delivered from the frame loop, never from inside play().
class FilmPlayer {
  public:
    static constexpr const char* kStart = "NetStream.Play.Start";
    static constexpr const char* kStop = "NetStream.Play.Stop";
    static constexpr const char* kNotFound = "NetStream.Play.StreamNotFound";
    static constexpr const char* kFailed = "NetStream.Play.Failed";
    static constexpr double kFirstFrameSeconds = 3.0;

    FilmPlayer();
    ~FilmPlayer();
    FilmPlayer(const FilmPlayer&) = delete;
    FilmPlayer& operator=(const FilmPlayer&) = delete;

    // Closes any film playing, then opens and starts `file`, shown in `target`.
    void play(const std::filesystem::path& file, std::shared_ptr<classic::Video> target,
              double volume);
    // Closes the film: no more frames, sound or statuses.
    void close();
    void pause();
    void resume();
    void setVolume(double gain);
    double volume() const { return volume_; }

    bool playing() const { return film_ != nullptr && !ended_; }
    bool paused() const { return paused_; }
    // Seconds of the film played so far.
    double time() const { return static_cast<double>(ticks_) / 60.0; }
    // The index of the frame last shown, or -1.
    long shownFrame() const { return shown_; }
    const sound::Channel& channel() const { return channel_; }

    std::function<void(const std::string& status)> onStatus;

  private:
    void tick();
    void report(const std::string& status);

    std::unique_ptr<Film> film_;
    std::weak_ptr<classic::Video> target_;
    sound::Channel channel_;
    double volume_ = 1.0;
    long ticks_ = 0;
    long shown_ = -1;
    bool paused_ = false;
    bool ended_ = false;
    std::string pendingStatus_;  // an opening failure, reported on the next frame
    int frameWork_ = 0;
};

}  // namespace video
