/*
 * Maps each name to a sound and the channels started for it, and passes volume, stop and mute
 * requests on to those channels. Ended channels are dropped lazily, when play(), setVolume() or
 * muteAll() next touches their entry. The gain asked for is stored apart from the gain sent to the
 * mixer, which is what lets muting be undone.
 */
#include "platform/sound/sound_manager.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/reset_registry.h"

namespace sound {

SoundManager& SoundManager::shared() {
    static SoundManager manager;
    // A restart in the same process starts with no sound registered or playing.
    static const int resetId = core::ResetRegistry::add("shared sound manager", [] {
        // With the entries gone first, muteAll(false) finds no channel to raise and only clears
        // the flag.
        manager.dispose();
        manager.muteAll(false);
    });
    (void)resetId;
    return manager;
}

SoundManager::SoundManager(Mixer& mixer) : mixer_(mixer) {}

SoundManager::~SoundManager() {
    dispose();
}

void SoundManager::prune(Entry& entry) {
    std::erase_if(entry.playing, [](const Playing& p) { return !p.channel.isPlaying(); });
}

void SoundManager::add(const std::string& name, std::shared_ptr<const Sound> sound) {
    // For a known name only the sound changes; its channel list stays, so stop() still reaches
    // channels started with the earlier sound.
    sounds_[name].sound = std::move(sound);
}

bool SoundManager::has(const std::string& name) const {
    return sounds_.contains(name);
}

Channel SoundManager::play(const std::string& name, double volume, int loops, double startMs) {
    auto it = sounds_.find(name);
    // add() accepts a null sound, so has() can be true for a name that cannot be played.
    if (it == sounds_.end() || !it->second.sound) {
        core::Log::debug("sound manager: no sound \"" + name + "\"");
        return {};
    }
    Entry& entry = it->second;
    prune(entry);
    entry.volume = std::max(0.0, volume);
    // Started at 0.6 while muted, the channel gets 0.0 but 0.6 is recorded, and muteAll(false)
    // later sends 0.6.
    Channel channel = mixer_.play(entry.sound, startMs, loops, muted_ ? 0.0 : entry.volume);
    entry.playing.push_back({channel, entry.volume});
    return channel;
}

void SoundManager::stop(const std::string& name) {
    auto it = sounds_.find(name);
    if (it == sounds_.end()) return;
    for (Playing& p : it->second.playing) p.channel.stop();
    it->second.playing.clear();
}

void SoundManager::remove(const std::string& name) {
    stop(name);
    sounds_.erase(name);
}

void SoundManager::stopAll() {
    for (auto& [name, entry] : sounds_) {
        for (Playing& p : entry.playing) p.channel.stop();
        entry.playing.clear();
    }
}

bool SoundManager::isPlaying(const std::string& name) const {
    auto it = sounds_.find(name);
    if (it == sounds_.end()) return false;
    return std::any_of(it->second.playing.begin(), it->second.playing.end(),
                       [](const Playing& p) { return p.channel.isPlaying(); });
}

void SoundManager::setVolume(const std::string& name, double volume) {
    auto it = sounds_.find(name);
    if (it == sounds_.end()) return;
    Entry& entry = it->second;
    entry.volume = std::max(0.0, volume);
    prune(entry);
    for (Playing& p : entry.playing) {
        // Recorded even while muted, so unmuting applies the newest gain.
        p.volume = entry.volume;
        if (!muted_) p.channel.setVolume(p.volume);
    }
}

void SoundManager::muteAll(bool mute) {
    muted_ = mute;
    for (auto& [name, entry] : sounds_) {
        prune(entry);
        for (Playing& p : entry.playing) p.channel.setVolume(mute ? 0.0 : p.volume);
    }
}

void SoundManager::dispose() {
    stopAll();
    sounds_.clear();
}

}  // namespace sound
