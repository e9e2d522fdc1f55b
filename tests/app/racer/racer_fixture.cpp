/*
 * Gives the racer tests their made-up pictures and a bare host to draw on. The picture helpers
 * fill an asset set with flat opaque images whose sizes the expectations are worked from. The
 * fixture sets the visible edges from the runtime, seeds the shared random generator, starts a
 * layer and lets one frame pass, so a test body begins on a running stage. Its destructor undoes
 * this in the order tweens, stage children, layer.
 */
#include "tests/app/racer/racer_fixture.h"

#include "Zentrova.h"
#include "platform/assets/xml.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/host/runtime.h"
#include "platform/tween/tweener.h"

namespace racertest {

void addPicture(assets::AssetSet& set, const std::string& name, int w, int h) {
    core::Image image(w, h);
    // Four bytes make a pixel, so the loop steps by four; the last byte is alpha, and 255 makes
    // the picture opaque.
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = 200;
        image.rgba[i + 1] = 120;
        image.rgba[i + 2] = 60;
        image.rgba[i + 3] = 255;
    }
    auto texture = gpu::Texture::fromImage(std::move(image));
    texture->name = name;
    set.addTexture(name, texture);
}

// Numbers start at 1 and are padded to two digits after the prefix, so "Flag_" gives Flag_01 to
// Flag_06, while "rope_00" gives rope_0001 to rope_0006. A longer number in the names is got by
// putting zeros in the prefix.
void addFrames(assets::AssetSet& set, const std::string& prefix, int frames, int w, int h) {
    for (int i = 1; i <= frames; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%02d", i);
        addPicture(set, prefix + number, w, h);
    }
}

std::shared_ptr<assets::AssetSet> worldPictures() {
    auto set = std::make_shared<assets::AssetSet>();
    const struct {
        const char* name;
        int w, h;
    } pictures[] = {
        {"Platform", 600, 160},        {"Pillar01", 170, 520},     {"Pillar02", 150, 520},
        {"Pillar03", 190, 520},        {"Trees01", 240, 330},      {"Trees02", 230, 300},
        {"Trees03", 200, 260},         {"Trees04", 150, 190},      {"Statue01", 140, 250},
        {"Statue02", 130, 230},        {"Statue03", 150, 260},     {"Boat", 470, 520},
        {"house", 300, 280},           {"FinishLine01", 760, 330}, {"spike1", 60, 170},
        {"spike_falling", 56, 190},    {"boulder1", 160, 150},     {"caveWater", 600, 150},
        {"CatapultArm", 320, 40},      {"CatapultBase", 220, 170}, {"netOL", 160, 120},
        {"Sablewing_Basket", 140, 90}, {"sheepPoof", 64, 64},      {"BG", 1366, 768},
        {"Clouds01", 600, 160},        {"Clouds02", 500, 140},     {"Clouds03", 420, 120},
        {"Mountains", 1366, 520},      {"Fog", 800, 200},          {"PillarsFar01", 260, 420},
        {"PillarsFar03", 220, 560},    {"TreesFar01", 320, 160},   {"TreesFar02", 260, 200},
        {"TreesFar03", 300, 150},      {"CaveBG", 1400, 768},
    };
    for (const auto& p : pictures) addPicture(*set, p.name, p.w, p.h);
    addFrames(*set, "Tidejolt_", 8, 220, 200);
    addFrames(*set, "Flag_", 6, 80, 120);
    addFrames(*set, "WindTunnel_0", 6, 240, 200);
    addFrames(*set, "WhiteSheep_", 3, 90, 80);
    addFrames(*set, "BlackSheep_", 3, 90, 80);
    addFrames(*set, "rope_00", 6, 30, 420);
    return set;
}

std::shared_ptr<pugi::xml_document> xmlDocument(const std::string& text) {
    return assets::parseXml(text);
}

RacerFixture::RacerFixture()
    : harness_(testsupport::HarnessOptions{
          .device = "desktop", .appDir = {}, .args = {"--window", "320x200"}, .boot = false}) {
    auto& runtime = host::Runtime::instance();
    Zentrova::setVisibleEdges(runtime.screenWidth(), runtime.screenHeight());
    // A fixed seed makes draws from the shared generator repeat from run to run.
    core::Random::instance().seed(7);
    layer_ = std::make_unique<gpu::DisplayLayer>([] { return std::make_shared<gpu::Sprite>(); });
    layer_->start();
    harness_.frames(1);
}

RacerFixture::~RacerFixture() {
    // Tweens end first, while the objects they move still exist. The layer goes last because
    // stage() reaches its root through layer_.
    tween::Tweener::instance().killAll();
    stage().removeChildren(0, -1, true);
    layer_.reset();
}

double RacerFixture::now() const {
    return core::VirtualClock::instance().seconds();
}

Box boxIn(const gpu::DisplayObject& object, const gpu::DisplayObject* space) {
    const gpu::Rect r = object.getBounds(space);
    return {r.x, r.y, r.width, r.height};
}

}  // namespace racertest
