#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/sound/sound.h"

namespace classic {
class Video;
}

namespace video {

// A splash film opened whole: its audio decoded into one sound, its video kept as compressed
// packets that decode one at a time as the film plays. Only FLV files from a local path are
// read, and only within sane bounds (size, picture size, frame count, audio format), so a
// damaged or hostile file is refused before anything large is allocated.
class Film {
  public:
    // Why a film could not be opened.
    enum class Error { None, NotFound, Unreadable };

    static constexpr std::int64_t kMaxFileBytes = 256LL * 1024 * 1024;
    static constexpr int kMaxSide = 4096;
    static constexpr int kMaxFrames = 30 * 60 * 10;  // ten minutes at 30 frames a second

    ~Film();
    Film(const Film&) = delete;
    Film& operator=(const Film&) = delete;

    static std::unique_ptr<Film> open(const std::filesystem::path& file, Error& error);

    int width() const { return width_; }
    int height() const { return height_; }
    std::size_t frameCount() const { return packets_.size(); }
    // Presentation time of frame i in seconds.
    double frameTime(std::size_t i) const { return packets_[i].time; }
    // The time the last frame stops showing, or the end of the sound if that is later.
    double duration() const { return duration_; }
    // Null when the film has no sound track (or it did not decode).
    const std::shared_ptr<const sound::Sound>& sound() const { return sound_; }

    // Decodes frames in order up to and including frame i (frames before it are decoded and
    // dropped) into `video`'s frame buffer. False when nothing decoded or i is out of order
    // or range; the video is then left as it was.
    bool decodeUpTo(std::size_t i, classic::Video& video);

  private:
    struct Packet {
        double time = 0;
        std::vector<std::uint8_t> data;
        bool key = false;
    };
    struct Codec;

    Film();
    bool readAll(const std::filesystem::path& file);

    int width_ = 0, height_ = 0;
    double duration_ = 0;
    std::vector<Packet> packets_;
    std::shared_ptr<const sound::Sound> sound_;
    std::unique_ptr<Codec> codec_;
    std::optional<std::size_t> decoded_;  // the last frame handed out
};

}  // namespace video
