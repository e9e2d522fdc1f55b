/*
 * Plays a list of films one at a time and then asks for the lobby. Both make functions construct
 * the scene and call build, which hides the GPU surface, creates the player and schedules the
 * first playFilm. After that onFilmEnded advances index_ and schedules the next film until the
 * list is used up. The hidden surface and the keep-awake mode reach beyond the scene, so onDispose
 * has to put them back when the scene goes.
 */
#include "scenes/Splash_Video.h"

#include <cstdlib>

#include "Root.h"
#include "Zentrova.h"
#include "common/Utils.h"
#include "common/WholeNumber.h"
#include "platform/classic/stage.h"
#include "platform/core/weak_bind.h"
#include "platform/gpu/display_layer.h"
#include "platform/host/runtime.h"
#include "platform/tween/tweener.h"
#include "utils/MobileVideo.h"

std::shared_ptr<Splash_Video> Splash_Video::make(int dummy) {
    // build is called here and not from the constructor because it uses self(), which needs a
    // shared_ptr that already owns the object.
    auto scene = std::make_shared<Splash_Video>(std::to_string(dummy));
    scene->build(Zentrova::VIDEO_FILES, Zentrova::VIDEO_WIDTHS);
    return scene;
}

std::shared_ptr<Splash_Video> Splash_Video::make(const std::string& files,
                                                 const std::string& widths) {
    auto scene = std::make_shared<Splash_Video>();
    scene->build(files, widths);
    return scene;
}

Splash_Video::Splash_Video(const std::string& /*dummy*/) {
    setName("Splash_Video");
}

Splash_Video::~Splash_Video() {
    // The owner and name must be the same pair the call was scheduled under, or it would stay
    // pending.
    tween::Tweener::instance().killDelayedCalls({this, "playFilm"});
}

std::shared_ptr<Splash_Video> Splash_Video::self() {
    return std::static_pointer_cast<Splash_Video>(shared());
}

void Splash_Video::build(const std::string& files, const std::string& widths) {
    files_ = Utils::CreateStringVector(files);
    widths_ = Utils::CreateStringVector(widths);
    addEventListener(Root::DISPOSE, [this](core::Event&) { onDispose(); }, {this, 1});

    host::Runtime::instance().setIdleMode(host::IdleMode::KeepAwake);
    layer_ = std::make_shared<gpu::Sprite>();
    layer_->setName("layer");
    addChild(layer_);
    if (auto* display = gpu::DisplayLayer::current()) {
        display->setSurfaceVisible(false);
        surfaceHidden_ = true;
    }
    player_ = std::make_unique<MobileVideo>(&classic::Layer::instance().nativeStage(),
                                            core::weakBind(self(), &Splash_Video::onFilmEnded));

    addEventListener(gpu::events::kAddedToStage,
                     [this](core::Event&) { dispatchEventWith(Root::SCENE_LOADED, true); },
                     {this, 2});
    tween::Tweener::instance().delayedCall(
        kFilmDelaySeconds, core::weakBind(self(), &Splash_Video::playFilm), {this, "playFilm"});
}

void Splash_Video::playFilm() {
    if (!player_ || index_ >= files_.size()) return;
    // A width that is missing or not a number plays the film stage-wide.
    int width = Zentrova::STAGE_WIDTH;
    // strtod gives 0 for text that does not start with a number, so such an entry fails the check
    // below and keeps the stage width, as does a list of widths shorter than the list of files.
    if (index_ < widths_.size()) {
        const int read = wholeNumber(std::strtod(widths_[index_].c_str(), nullptr));
        if (read > 0) width = read;
    }
    player_->playVideo("Videos/" + files_[index_] + ".flv", width);
}

void Splash_Video::onFilmEnded() {
    // With two films index_ goes from 0 to 1 and the second is scheduled; at the next end it
    // becomes 2, equal to the list size, and the scene finishes.
    ++index_;
    if (index_ < files_.size()) {
        tween::Tweener::instance().delayedCall(
            kFilmDelaySeconds, core::weakBind(self(), &Splash_Video::playFilm), {this, "playFilm"});
        return;
    }
    // Destroying the player from inside its own end notice is safe: it returns at once.
    player_.reset();
    if (auto* display = gpu::DisplayLayer::current()) display->setSurfaceVisible(true);
    surfaceHidden_ = false;
    dispatchEventWith(Root::LOAD_LOBBY, true);
}

void Splash_Video::onDispose() {
    host::Runtime::instance().setIdleMode(host::IdleMode::Normal);
    tween::Tweener::instance().killDelayedCalls({this, "playFilm"});
    // Left before its films ended: the player goes with the scene and the GPU layer shows again.
    player_.reset();
    // The flag was cleared if the films ran to their end, so the surface is shown here only when
    // this scene still has it hidden.
    if (surfaceHidden_) {
        if (auto* display = gpu::DisplayLayer::current()) display->setSurfaceVisible(true);
        surfaceHidden_ = false;
    }
    if (layer_) layer_->removeChildren(0, -1, true);
}
