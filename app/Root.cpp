/*
 * Runs the start-up screen and then swaps scenes. Loading progress leads from start through
 * onGlobalProgress, onGlobalLoaded and onFadeDone, which makes the scene container and the cover;
 * scene requests are refused until then. An accepted request sets pending_ and leaves the building
 * to a delayed call on the display layer's juggler, and a SCENE_LOADED event later lowers the
 * cover. The asset set and the list of sound managers belong to the process, not to one Root, so
 * they outlast it until resetStatics clears them.
 */
#include "Root.h"

#include <cxxabi.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>

#include "Zentrova.h"
#include "common/DeviceInfo.h"
#include "common/WholeNumber.h"
#include "platform/core/log.h"
#include "platform/core/weak_bind.h"
#include "platform/gpu/display_layer.h"
#include "platform/host/runtime.h"
#include "platform/sound/sound_manager.h"
#include "platform/tween/tweener.h"
#include "scenes/SceneTable.h"
#include "utils/SkinnableProgressBar.h"

namespace {

std::shared_ptr<GlobalAssets> globalAssets;
std::vector<sound::SoundManager*> registry;

gpu::Juggler* frameClock() {
    gpu::DisplayLayer* layer = gpu::DisplayLayer::current();
    return layer ? &layer->juggler() : nullptr;
}

// The pointer form of any_cast matches the exact type and never converts, so each accepted type
// needs its own line; a float or a const char* gives nothing.
std::optional<double> numberIn(const std::any& value) {
    if (auto* i = std::any_cast<int>(&value)) return *i;
    if (auto* d = std::any_cast<double>(&value)) return *d;
    if (auto* u = std::any_cast<unsigned>(&value)) return *u;
    if (auto* l = std::any_cast<long>(&value)) return static_cast<double>(*l);
    if (auto* s = std::any_cast<std::string>(&value)) {
        double parsed = 0;
        auto [end, error] = std::from_chars(s->data(), s->data() + s->size(), parsed);
        // from_chars reports success even when it stops early, so the end is checked too: "12"
        // gives 12, while "12a" gives nothing.
        if (error == std::errc() && end == s->data() + s->size() && !s->empty()) return parsed;
    }
    return std::nullopt;
}

// The types a "loadRoom" event's data may have (no data at all is fine too).
bool isRoomData(const std::any& data) {
    if (!data.has_value()) return true;
    // Keep this list in step with roomNumber and numberIn: a type they read but this lacks would
    // draw a warning although its number is used.
    const std::type_info& t = data.type();
    return t == typeid(std::vector<int>) || t == typeid(std::vector<double>) ||
           t == typeid(std::vector<std::any>) || t == typeid(int) || t == typeid(double) ||
           t == typeid(unsigned) || t == typeid(long) || t == typeid(std::string);
}

std::string typeName(const std::type_info& type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : type.name();
    std::free(readable);
    return name;
}

}  // namespace

Root::Root() {
    setName("Root");
    addEventListener(LOAD_ROOM, [this](core::Event& e) { onLoadRoom(e); }, {this, 1});
    addEventListener(LOAD_LOBBY, [this](core::Event& e) { onLoadLobby(e); }, {this, 2});
    addEventListener(SCENE_LOADED, [this](core::Event& e) { onSceneLoaded(e); }, {this, 3});
    addEventListener(LOAD_COLOR, [this](core::Event& e) { onLoadColor(e); }, {this, 4});
    DeviceInfo::Init();
}

Root::~Root() {
    if (gpu::Juggler* clock = frameClock()) {
        for (int id : frameCalls_) clock->cancel(id);
    }
}

const std::shared_ptr<GlobalAssets>& Root::assets() {
    return globalAssets;
}

void Root::AddSM(sound::SoundManager* sm) {
    // Refusing duplicates keeps MuteAll from calling the same manager twice. The registry holds
    // plain pointers and owns none of them.
    if (sm == nullptr || std::find(registry.begin(), registry.end(), sm) != registry.end()) return;
    registry.push_back(sm);
}

void Root::RemoveSM(sound::SoundManager* sm) {
    if (sm == nullptr) return;
    std::erase(registry, sm);
}

void Root::MuteAll(bool mute) {
    // A copy: a manager's owner may unregister while being muted.
    std::vector<sound::SoundManager*> managers = registry;
    for (sound::SoundManager* sm : managers) {
        if (sm != nullptr) sm->muteAll(mute);
    }
}

const std::vector<sound::SoundManager*>& Root::soundManagers() {
    return registry;
}

void Root::resetStatics() {
    globalAssets.reset();
    registry.clear();
}

// Lists are tried first and count only with exactly one element, so {3} gives 3 while {3, 4} and
// an empty list give 0. A bare number or numeric string works as well: 3 and "3" both give 3.
// Empty data matches no cast and ends as 0.
int Root::roomNumber(const std::any& data) {
    if (auto* list = std::any_cast<std::vector<int>>(&data))
        return list->size() == 1 ? (*list)[0] : 0;
    if (auto* list = std::any_cast<std::vector<double>>(&data))
        return list->size() == 1 ? wholeNumber((*list)[0]) : 0;
    if (auto* list = std::any_cast<std::vector<std::any>>(&data)) {
        if (list->size() != 1) return 0;
        std::optional<double> n = numberIn((*list)[0]);
        return n ? wholeNumber(*n) : 0;
    }
    std::optional<double> n = numberIn(data);
    return n ? wholeNumber(*n) : 0;
}

void Root::start(gpu::TexturePtr background, std::shared_ptr<GlobalAssets> assets,
                 ProgressPictures pictures) {
    globalAssets = std::move(assets);
    progressPictures_ = std::move(pictures);

    startupPicture_ = std::make_shared<gpu::Image>(std::move(background));
    startupPicture_->setName("startupPicture");
    addChild(startupPicture_);

    progressBar_ = std::make_shared<SkinnableProgressBar>(progressPictures_.frame,
                                                          progressPictures_.bar, 5, 5);
    progressBar_->setName("progressBar");
    // Centred about x = 683, which needs the bar's width and so comes after its creation; y is 768
    // * 0.75 = 576.
    progressBar_->setPosition(Zentrova::STAGE_WIDTH / 2.0 - progressBar_->width() / 2,
                              Zentrova::STAGE_HEIGHT * 0.75);
    addChild(progressBar_);

    // With nothing to load, full progress is reported at once so that the same path leads on to
    // the first scene.
    if (!globalAssets) {
        onGlobalProgress(1);
        return;
    }
    globalAssets->loadQueue(core::weakBind(this, &Root::onGlobalProgress));
}

void Root::onGlobalProgress(double ratio) {
    if (progressBar_) progressBar_->setRatio(ratio);
    // Only exactly 1 counts as finished, and loadDone_ keeps a repeated 1 from queuing
    // onGlobalLoaded twice.
    if (ratio != 1 || loadDone_) return;
    loadDone_ = true;
    gpu::Juggler* clock = frameClock();
    if (clock == nullptr) return;
    frameCalls_.push_back(clock->delayedCall(0.15, core::weakBind(this, &Root::onGlobalLoaded)));
}

void Root::onGlobalLoaded() {
    progressPictures_ = {};
    if (progressBar_) {
        progressBar_->removeFromParent(true);
        progressBar_.reset();
    }
    core::Log::debug("Loading Menu");
    tween::Tweener::instance().to(
        startupPicture_, 0.5, {{"alpha", 0.0}},
        {.delay = 0.5, .onComplete = core::weakBind(this, &Root::onFadeDone)});
}

void Root::onFadeDone() {
    if (startupPicture_) {
        startupPicture_->removeFromParent(true);
        startupPicture_.reset();
    }
    // A non-null container is what acceptRequest takes as ready, so it must exist before the first
    // scene is requested below. It is added before the cover so that scenes put into it stay
    // underneath.
    sceneContainer_ = std::make_shared<gpu::Sprite>();
    sceneContainer_->setName("sceneContainer");
    addChild(sceneContainer_);

    gpu::TexturePtr loading = globalAssets ? globalAssets->getTexture("loading") : nullptr;
    if (loading) {
        cover_ = std::make_shared<gpu::Image>(loading);
    } else {
        // Without its picture the cover still hides the switch and blocks touches.
        core::Log::error("The global picture 'loading' is missing; the cover is plain black");
        cover_ =
            std::make_shared<gpu::Quad>(Zentrova::STAGE_WIDTH, Zentrova::STAGE_HEIGHT, 0x000000);
    }
    cover_->setName("cover");
    cover_->setAlpha(0);
    // An invisible cover must not swallow touches meant for the scene; transitionScene makes it
    // touchable again.
    cover_->setTouchable(false);
    addChild(cover_);

    if (DeviceInfo::platform == DeviceInfo::PLATFORM_DESKTOP) {
        showStaticScene(SceneTable::Menu(), false);
    } else {
        showScene(SceneTable::Splash_Video(), false);
    }
    host::Runtime::instance().requestGarbageCollection();
}

void Root::transitionScene() {
    if (!cover_) return;
    cover_->setPosition(0, 0);
    cover_->setAlpha(0);
    // Touches are blocked at once, while the cover is still fading in. The fade takes 0.15 s, less
    // than the 0.2 s before buildScene is due, so the new scene is added behind a full cover.
    cover_->setTouchable(true);
    tween::Tweener::instance().to(cover_, 0.15, {{"alpha", 1.0}});
}

bool Root::acceptRequest(const SceneClass& screen) {
    if (!sceneContainer_) return false;
    // A second request while a scene is being built would build two; the first one wins.
    if (pending_) {
        core::Log::debug("Scene request for " + screen.name + " ignored: a switch is under way");
        return false;
    }
    return true;
}

void Root::disposeActiveScene() {
    if (!activeScene_) return;
    // Moving first leaves activeScene_ null while DISPOSE listeners run, and the local pointer
    // keeps the scene alive until it has been removed.
    std::shared_ptr<gpu::DisplayObject> outgoing = std::move(activeScene_);
    outgoing->broadcastEventWith(DISPOSE);
    outgoing->removeFromParent(true);
}

void Root::showStaticScene(const SceneClass& screen, bool transition) {
    // Checked before anything changes, so a refused request leaves the current scene and the cover
    // as they were.
    if (!acceptRequest(screen)) return;
    core::Log::debug("ShowScene");
    if (transition) transitionScene();
    disposeActiveScene();
    buildSceneSoon(screen, false);
}

void Root::showScene(const SceneClass& screen, bool transition) {
    if (!acceptRequest(screen)) return;
    core::Log::debug("ShowScene");
    if (transition) transitionScene();
    buildSceneSoon(screen, true);
}

void Root::buildSceneSoon(const SceneClass& screen, bool slideIn) {
    pending_ = true;
    gpu::Juggler* clock = frameClock();
    if (clock == nullptr) return;
    frameCalls_.push_back(
        clock->delayedCall(0.2, core::weakBind(this, &Root::buildScene, screen, slideIn)));
}

void Root::buildScene(const SceneClass& screen, bool slideIn) {
    // Cleared before the scene is made, so a request sent during or after its building is no
    // longer refused as a double.
    pending_ = false;
    activeScene_ = screen.make(-1);
    if (slideIn) {
        activeScene_->setTouchable(false);
        activeScene_->setX(Zentrova::STAGE_WIDTH);
    }
    sceneContainer_->addChild(activeScene_);
    if (slideIn) tween::Tweener::instance().to(activeScene_, 1.0, {{"x", 0.0}});
}

void Root::onLoadLobby(core::Event&) {
    showStaticScene(SceneTable::Menu(), true);
}

void Root::onLoadRoom(core::Event& event) {
    core::Log::debug("Switching Scenes");
    if (!isRoomData(event.data)) {
        const auto* from = dynamic_cast<const gpu::DisplayObject*>(event.target);
        core::Log::warnOnce("Root: \"loadRoom\" from " +
                            (from ? from->describeTarget() : std::string("an unknown sender")) +
                            " carries data of an unexpected type (" + typeName(event.data.type()) +
                            "); taken as room 0");
    }
    const SceneClass* scene = SceneTable::room(roomNumber(event.data));
    // The lookup comes before showStaticScene, so a number without a scene leaves the current one
    // in place.
    if (scene == nullptr) return;
    showStaticScene(*scene, true);
}

void Root::onLoadColor(core::Event&) {
    core::Log::debug("Loading Coloring in ");
    showStaticScene(SceneTable::Coloring_Book_Scene(), false);
}

void Root::onSceneLoaded(core::Event&) {
    core::Log::debug("SCENE LOADED");
    if (!cover_) return;
    std::weak_ptr<gpu::Quad> cover = cover_;
    // Touches stay blocked through the 0.4 s delay and the 0.2 s fade, and are let through only at
    // the end, after about 0.6 s. The weak pointer keeps this callback from owning the cover.
    tween::Tweener::instance().to(cover_, 0.2, {{"alpha", 0.0}},
                                  {.delay = 0.4, .onComplete = [cover] {
                                       if (auto c = cover.lock()) c->setTouchable(false);
                                   }});
}
