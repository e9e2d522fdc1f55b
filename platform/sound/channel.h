#pragma once
#include <functional>
#include <memory>

namespace sound {

class Mixer;
namespace detail {
struct Voice;
}

// A handle to one playing sound. Copies share the same playback; an empty handle (from a
// sound that did not decode) plays nothing and answers like a stopped channel.
class Channel {
  public:
    Channel() = default;

    explicit operator bool() const { return voice_ != nullptr; }

    // Milliseconds into the sound (start position included; back to the start position on
    // each loop). Frozen once stopped or ended.
    double position() const;
    bool isPlaying() const;
    void stop();
    // A gain from 0 (1 = as recorded); negative values count as 0.
    void setVolume(double gain);
    double volume() const;

    // Runs on the main thread, in the frame after the sound has played to its end (all its
    // loops). Not after stop().
    void onComplete(std::function<void()> fn);

  private:
    friend class Mixer;
    Channel(Mixer* mixer, std::shared_ptr<detail::Voice> voice)
        : mixer_(mixer), voice_(std::move(voice)) {}
    Mixer* mixer_ = nullptr;
    std::shared_ptr<detail::Voice> voice_;
};

}  // namespace sound
