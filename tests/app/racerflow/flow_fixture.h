#pragma once
// The race's flow screens on their own (character choice, load screens, score tally): the
// world's fixture (a GPU layer on the virtual clock, no application), plain pictures of known
// sizes, one-second silent sounds and a sound manager of the test's own.
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/asset_set.h"
#include "platform/gpu/touch.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_manager.h"
#include "tests/app/racer/racer_fixture.h"

namespace flowtest {

inline std::shared_ptr<const sound::Sound> silentSound(double seconds = 1.0) {
    return sound::Sound::fromSamples(std::vector<std::int16_t>(
        static_cast<std::size_t>(seconds * sound::Sound::kSampleRate) * 2, 0));
}

// A one-finger touch of the given phase at a stage point, delivered to `target` as the
// display layer would deliver it: to the object the touch began on, bubbling up.
inline void touch(const std::shared_ptr<gpu::DisplayObject>& target, core::TouchPhase phase,
                  double stageX, double stageY) {
    gpu::Touch t;
    t.phase = phase;
    t.globalX = stageX;
    t.globalY = stageY;
    t.target = target;
    gpu::TouchEvent event(std::vector<gpu::Touch>{t});
    target->dispatchEvent(event);
}

// Down and up in the middle of the object.
inline void tapOn(const std::shared_ptr<gpu::DisplayObject>& target) {
    const gpu::Rect r = target->getBounds(nullptr);
    touch(target, core::TouchPhase::Began, r.x + r.width / 2, r.y + r.height / 2);
    touch(target, core::TouchPhase::Ended, r.x + r.width / 2, r.y + r.height / 2);
}

class FlowFixture : public racertest::RacerFixture {
  protected:
    FlowFixture()
        : set(std::make_shared<assets::AssetSet>()), global(std::make_shared<assets::AssetSet>()) {}
    ~FlowFixture() override { sm.dispose(); }

    void addPictures(assets::AssetSet& into, const std::vector<std::string>& names, int w = 100,
                     int h = 80) {
        for (const auto& name : names) racertest::addPicture(into, name, w, h);
    }
    void addSounds(assets::AssetSet& into, const std::vector<std::string>& names) {
        for (const auto& name : names) into.addSound(name, silentSound());
    }
    // Runs frames until `seconds` have passed since `start`.
    void runTo(double start, double seconds) {
        while (now() - start < seconds - 1e-9) frames(1);
    }

    std::shared_ptr<assets::AssetSet> set;
    std::shared_ptr<assets::AssetSet> global;
    sound::SoundManager sm;
};

}  // namespace flowtest
