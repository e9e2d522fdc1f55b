#include "scenes/Scene.h"

#include "Root.h"
#include "Zentrova.h"
#include "platform/assets/asset_set.h"
#include "platform/host/runtime.h"
#include "platform/sound/sound_manager.h"
#include "platform/tween/tweener.h"

namespace {

constexpr int kDisposeListener = 0x5CE;

}  // namespace

Scene::Scene(std::string name)
    : assets_(std::make_unique<assets::AssetSet>(Zentrova::SCALE_FACTOR, Zentrova::mipmapsEnabled)),
      sounds_(std::make_unique<sound::SoundManager>()),
      registration_(sounds_.get()) {
    assets_->setName(name);
    setName(std::move(name));
    // A listener on the scene itself goes with the scene, so it may use `this`.
    addEventListener(Root::DISPOSE, [this](core::Event&) { tearDown(); }, {this, kDisposeListener});
}

Scene::~Scene() = default;

void Scene::loadFolders(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) assets_->enqueue(folder);
    // The set is the scene's own and reports nothing once purged or disposed, so the report
    // never outlives the scene.
    assets_->loadQueue([this](double ratio) { onLoadProgress(ratio); });
}

void Scene::onLoadProgress(double ratio) {
    if (ratio < 1 || tornDown_ || loaded_) return;
    loaded_ = true;
    auto keep = weak_from_this().lock();  // build() may end the scene
    tween::Tweener::instance().delayedCall(
        0.15, [] { host::Runtime::instance().requestGarbageCollection(); });
    build();
}

void Scene::tearDown() {
    if (tornDown_) return;
    tornDown_ = true;
    auto keep = weak_from_this().lock();  // whoever answers may drop the scene
    disposeScene();
    release();
}

void Scene::release() {
    removeEventListener(Root::DISPOSE, {this, kDisposeListener});
    tween::Tweener::instance().killDelayedCallsOf(this);
    registration_.reset();
    sounds_->dispose();
    assets_->purge();
    assets_->dispose();
    removeChildren(0, -1, true);
}
