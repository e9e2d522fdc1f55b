/*
 * Mixes playing sounds into stereo float and tells their owners when they end. play() puts a voice
 * in a list and returns a channel sharing it; mix(), called by the audio device, the frame work or
 * by hand, advances the voices and marks the finished ones. pump() later takes those off the list
 * and runs their completion functions. One mutex guards the list and the playback fields, as the
 * device mixes on its own thread.
 */
#include "platform/sound/mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/core/reset_registry.h"
#include "platform/host/runtime.h"

namespace sound {

namespace detail {

// Playback fields are guarded by the mixer's mutex; onComplete is main-thread only.
struct Voice {
    std::shared_ptr<const Sound> sound;
    // Frames count left and right pairs; each further loop goes back to startFrame.
    std::int64_t startFrame = 0;
    std::int64_t frame = 0;
    int playsLeft = 1;
    float gain = 1.0f;
    bool playing = true;
    bool ended = false;     // played to its end (not stopped)
    bool notified = false;  // main thread: completion delivered
    std::function<void()> onComplete;
};

}  // namespace detail

namespace {

constexpr float kSampleScale = 1.0f / 32768.0f;

float clampGain(double gain) {
    // NaN fails the comparison too and becomes 0.
    return gain > 0.0 ? static_cast<float>(gain) : 0.0f;
}

}  // namespace

// ---- Channel ---------------------------------------------------------------------------

double Channel::position() const {
    if (!voice_) return 0.0;
    std::lock_guard lock(mixer_->mutex_);
    // Frame 22050 at 44100 per second gives 500 ms.
    return static_cast<double>(voice_->frame) * 1000.0 / Sound::kSampleRate;
}

bool Channel::isPlaying() const {
    if (!voice_) return false;
    std::lock_guard lock(mixer_->mutex_);
    return voice_->playing;
}

void Channel::stop() {
    if (!voice_) return;
    std::lock_guard lock(mixer_->mutex_);
    // ended stays false, which is how pump() knows to give no completion notice.
    voice_->playing = false;
}

void Channel::setVolume(double gain) {
    if (!voice_) return;
    std::lock_guard lock(mixer_->mutex_);
    voice_->gain = clampGain(gain);
}

double Channel::volume() const {
    if (!voice_) return 0.0;
    std::lock_guard lock(mixer_->mutex_);
    return voice_->gain;
}

void Channel::onComplete(std::function<void()> fn) {
    // Takes no lock, because the mixing code never touches onComplete.
    if (voice_) voice_->onComplete = std::move(fn);
}

// ---- Mixer -----------------------------------------------------------------------------

std::size_t Mixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

Mixer& Mixer::instance() {
    static Mixer* mixer = [] {
        auto* m = new Mixer;  // lives to the end of the process: the audio thread may use it
        m->application_ = true;
        m->frameWork_ = core::FrameLoop::instance().addPermanent(
            core::FramePhase::Input,
            [m] {
                // Mixing comes before pump(), so a sound that ends within this tick is reported in
                // the same frame.
                if (m->output_ == Output::VirtualClock) {
                    m->scratch_.resize(static_cast<std::size_t>(kFramesPerTick) * 2);
                    m->mix(m->scratch_.data(), kFramesPerTick);
                }
                m->pump();
            },
            -2000);
        // A restart in the same process starts silent, choosing its output afresh.
        core::ResetRegistry::add("sound mixer", [m] {
            // Stopping first lets pump() empty the voice list; only voices that had already ended
            // still get their notice.
            m->stopAll();
            m->pump();
            m->closeDevice();
            m->output_ = Output::None;
            m->outputChosen_ = false;
        });
        return m;
    }();
    return *mixer;
}

Mixer::Mixer() = default;

Mixer::~Mixer() {
    closeDevice();
}

Channel Mixer::play(std::shared_ptr<const Sound> sound, double startMs, int loops, double volume) {
    if (!sound) return {};
    if (application_) ensureOutput();
    auto voice = std::make_shared<detail::Voice>();
    double start = std::max(0.0, startMs);
    // A start of 500 ms is frame 22050; one past the end is held to the length, so the voice ends
    // at the first mix without a sample heard.
    voice->startFrame = std::min<std::int64_t>(
        sound->frames(), static_cast<std::int64_t>(start * Sound::kSampleRate / 1000.0));
    voice->frame = voice->startFrame;
    voice->playsLeft = std::max(1, loops);
    voice->gain = clampGain(volume);
    voice->sound = std::move(sound);
    {
        // The voice is filled in before it joins the list, as the audio thread may mix it as soon
        // as the lock is released.
        std::lock_guard lock(mutex_);
        voices_.push_back(voice);
    }
    return Channel(this, std::move(voice));
}

void Mixer::stopAll() {
    std::lock_guard lock(mutex_);
    for (auto& v : voices_) v->playing = false;
}

void Mixer::mix(float* out, int frames) {
    std::lock_guard lock(mutex_);
    mixLocked(out, frames);
}

// The caller must hold mutex_. A buffer may span several loops: a 1000-frame sound started at 400,
// now at 900 with two plays left, fills a 735-frame buffer with 100 frames, goes back to 400, adds
// 600 more and ends, leaving the last 35 frames to the other voices.
void Mixer::mixLocked(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
    for (auto& voicePtr : voices_) {
        detail::Voice& v = *voicePtr;
        if (!v.playing) continue;
        const std::int16_t* samples = v.sound->samples();
        const std::int64_t length = v.sound->frames();
        const float gain = v.gain * kSampleScale;
        int done = 0;
        while (done < frames) {
            std::int64_t left = length - v.frame;
            if (left <= 0) {
                // With nothing between the start and the end, further loops would add no frames,
                // so the voice ends at once.
                if (v.playsLeft > 1 && length > v.startFrame) {
                    --v.playsLeft;
                    v.frame = v.startFrame;
                    continue;
                }
                v.playing = false;
                v.ended = true;
                break;
            }
            int n = static_cast<int>(std::min<std::int64_t>(left, frames - done));
            const std::int16_t* src = samples + v.frame * 2;
            float* dst = out + static_cast<std::ptrdiff_t>(done) * 2;
            for (int i = 0; i < n * 2; ++i) dst[i] += static_cast<float>(src[i]) * gain;
            v.frame += n;
            done += n;
        }
        // A sound that ends exactly with this buffer ends now, not one buffer later.
        if (v.playing && v.frame >= length && v.playsLeft <= 1) {
            v.playing = false;
            v.ended = true;
        }
    }
    // Clamped only after all voices are summed, so loud voices of opposite sign can still cancel
    // out.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void Mixer::pump() {
    std::vector<std::shared_ptr<detail::Voice>> finished;
    {
        std::lock_guard lock(mutex_);
        // The partition does not keep order, so sounds ending together may be reported in any
        // order.
        auto keep = std::partition(voices_.begin(), voices_.end(),
                                   [](const auto& v) { return v->playing; });
        finished.assign(std::make_move_iterator(keep), std::make_move_iterator(voices_.end()));
        voices_.erase(keep, voices_.end());
    }
    // Outside the lock: notices may play new sounds; the last holder of a sound frees it here.
    for (auto& v : finished) {
        // Needs no lock: the voice has left the list, so the mixing code can no longer reach its
        // samples.
        v->sound.reset();  // the channel handle keeps its position, not the samples
        if (v->ended && !v->notified) {
            v->notified = true;
            if (v->onComplete) {
                // Moved out so that the function stays alive through its own call, even if it sets
                // another on the same channel.
                auto fn = std::move(v->onComplete);
                fn();
            }
        }
    }
}

void Mixer::ensureOutput() {
    if (outputChosen_) return;
    setOutput(host::Runtime::instance().headless() ? Output::VirtualClock : Output::Device);
}

void Mixer::setOutput(Output output) {
    // Set even when the output stays the same, so a choice of None also keeps play() from picking
    // one.
    outputChosen_ = true;
    if (output == output_) return;
    closeDevice();
    output_ = output;
    if (output == Output::Device && !openDevice()) {
        core::Log::error("sound: no audio device; sounds advance with the frames, silently");
        output_ = Output::VirtualClock;
    }
}

bool Mixer::openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        core::Log::error(std::string("sound: SDL audio does not start: ") + SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = Sound::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    // 1024 frames are about 23 ms of sound per callback.
    want.samples = 1024;
    want.callback = &Mixer::deviceCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts if it must
    if (device_ == 0) {
        core::Log::error(std::string("sound: no audio device: ") + SDL_GetError());
        // Balances the successful SDL_InitSubSystem above, since closeDevice() does nothing while
        // device_ is 0.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens devices paused; the callback starts running only now.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

// Must not be called with mutex_ held: the callback being waited for may itself be waiting for
// that lock.
void Mixer::closeDevice() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for a running callback to return
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Mixer::deviceCallback(void* self, std::uint8_t* stream, int bytes) {
    auto* mixer = static_cast<Mixer*>(self);
    // A stereo frame takes 8 bytes, so 8192 bytes ask for 1024 frames.
    mixer->mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * 2));
}

}  // namespace sound
