#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/mixer.h"

namespace sound {

// Named sounds and the channels playing them.
//
//     auto& sm = sound::SoundManager::shared();
//     sm.add("Menu", assets.sound("Menu"));
//     sm.play("Menu", settings.musicVolume, 999);
//     sm.setVolume("Menu", 0.2);   // also the playing channels
//     sm.muteAll(true);            // every channel silent; muteAll(false) restores each gain
//
// Playing a name that already plays starts another channel beside the first; stop(name)
// stops all of them. Adding a name again replaces its sound for later plays (what already
// plays goes on). The manager holds its sounds, so they outlive a purged asset set.
class SoundManager {
  public:
    // The application-wide manager.
    static SoundManager& shared();

    explicit SoundManager(Mixer& mixer = Mixer::instance());
    ~SoundManager();  // disposes
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    void add(const std::string& name, std::shared_ptr<const Sound> sound);
    bool has(const std::string& name) const;

    // Plays the named sound at a gain from 0; loops as for Mixer::play (999 for music).
    // An unknown name or a sound that did not decode gives an empty channel and a debug line.
    Channel play(const std::string& name, double volume = 1.0, int loops = 0, double startMs = 0.0);
    void stop(const std::string& name);
    // Stops the name's channels and forgets its sound.
    void remove(const std::string& name);
    void stopAll();
    bool isPlaying(const std::string& name) const;
    // The gain of every channel of the name that plays, and of its later plays.
    void setVolume(const std::string& name, double volume);

    // Mutes every channel (also those started while muted) or restores each one's gain.
    void muteAll(bool mute = true);
    bool muted() const { return muted_; }

    // Stops everything and forgets every sound; the manager stays usable but empty.
    void dispose();

  private:
    struct Playing {
        Channel channel;
        double volume;
    };
    struct Entry {
        std::shared_ptr<const Sound> sound;
        double volume = 1.0;
        std::vector<Playing> playing;
    };
    void prune(Entry& entry);

    Mixer& mixer_;
    std::map<std::string, Entry> sounds_;
    bool muted_ = false;
};

}  // namespace sound
