#include "common/Utils.h"
#include "platform/assets/loader.h"
#include "platform/core/log.h"
#include "platform/sound/mixer.h"
#include "platform/sound/sound.h"

// A sound file played once, straight from the loader queue, outside any sound manager.
void Utils::playSound(const std::string& file, double vol) {
    std::shared_ptr<assets::LoadBatch> loader = assets::LoadBatch::create();
    loader->addBytes(file);
    // The running batch keeps itself alive; the callbacks hold it weakly.
    std::weak_ptr<assets::LoadBatch> weak = loader;
    loader->onComplete = [weak, file, vol] {
        std::shared_ptr<assets::LoadBatch> batch = weak.lock();
        if (!batch) return;
        std::shared_ptr<std::vector<std::uint8_t>> bytes =
            batch->items().empty() ? nullptr : batch->items().front().bytes;
        if (bytes) {
            if (auto sound = sound::Sound::decode(*bytes, file)) {
                sound::Mixer::instance().play(std::move(sound), 0, 0, vol);
            }
        } else {
            core::Log::debug("playSound: could not load '" + file + "'");
        }
        batch->dispose();
    };
    loader->start();
}
