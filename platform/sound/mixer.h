#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/sound/channel.h"
#include "platform/sound/sound.h"

namespace sound {

// The program's own mixer: any number of channels, summed into stereo float at 44.1 kHz.
//
// Outputs:
//   VirtualClock  every frame (FramePhase::Input, before input is delivered) pulls exactly
//                 1/60 s of audio (735 frames) and throws it away: headless, positions advance
//                 exactly with frames.
//   Device        SDL's audio device pulls from its own thread (the only second thread of the
//                 program; it only takes the lock and mixes).
//   None          nothing pulls; mix() is called by hand (tests, benchmarks).
//
// Mixer::instance() is the application's mixer: its output starts with its first play,
// Device in a window and VirtualClock headless (host::Runtime decides), unless setOutput
// chose one before. Completion notices are delivered on the main thread by pump(), which
// the application's mixer runs every frame.
class Mixer {
  public:
    enum class Output { None, VirtualClock, Device };
    static constexpr int kFramesPerTick = Sound::kSampleRate / 60;  // 735

    static Mixer& instance();

    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Plays from startMs; loops is how many times the sound plays (0 and 1 both play it
    // once), each time from startMs. A null sound gives an empty channel.
    Channel play(std::shared_ptr<const Sound> sound, double startMs = 0.0, int loops = 0,
                 double volume = 1.0);
    void stopAll();

    // Writes `frames` stereo frames (2 × frames floats) of the current mix into out and
    // advances every playing channel by that much.
    void mix(float* out, int frames);

    // Main thread: delivers completion notices and lets go of ended channels.
    void pump();

    // Channels playing or not yet let go of by pump().
    std::size_t voiceCount() const;

    void setOutput(Output output);
    Output output() const { return output_; }

  private:
    friend class Channel;
    static void deviceCallback(void* self, std::uint8_t* stream, int bytes);
    void mixLocked(float* out, int frames);
    void ensureOutput();
    bool openDevice();
    void closeDevice();

    mutable std::mutex mutex_;  // guards voices_ and every voice's playback fields
    std::vector<std::shared_ptr<detail::Voice>> voices_;
    Output output_ = Output::None;
    bool outputChosen_ = false;
    bool application_ = false;
    std::uint32_t device_ = 0;
    std::vector<float> scratch_;
    int frameWork_ = 0;
};

// Direct playback on the application's mixer, outside any sound manager.
inline Channel play(std::shared_ptr<const Sound> sound, double startMs = 0.0, int loops = 0,
                    double volume = 1.0) {
    return Mixer::instance().play(std::move(sound), startMs, loops, volume);
}

}  // namespace sound
