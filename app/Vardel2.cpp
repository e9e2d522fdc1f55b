#include "Vardel2.h"

#include <algorithm>

#include "Root.h"
#include "Zentrova.h"
#include "builtin/builtin.h"
#include "common/App.h"
#include "common/DeviceInfo.h"
#include "platform/assets/asset_set.h"
#include "platform/classic/bitmap.h"
#include "platform/classic/stage.h"
#include "platform/core/log.h"
#include "platform/core/png_codec.h"
#include "platform/gpu/display_layer.h"
#include "platform/host/runtime.h"
#include "platform/sound/sound_manager.h"
#include "platform/store/store.h"
#include "platform/text/text.h"
#include "platform/tween/tweener.h"

namespace {

Vardel2* current = nullptr;

// A built-in picture; an empty one (logged) when it does not decode.
core::Image builtinPicture(builtin::Bytes png, const char* what) {
    std::string error;
    std::optional<core::Image> image = core::decodePng(png, &error);
    if (!image) {
        core::Log::error(std::string("The built-in ") + what + " does not decode: " + error);
        return {};
    }
    return std::move(*image);
}

// The four built-in fonts under the family names the application asks for. Fonts stay
// known to the process, so a second start in the same process registers nothing again.
void registerBuiltinFonts() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    for (const builtin::Font& font : builtin::fonts()) {
        if (!text::Fonts::registerBytes(font.bytes, std::string(font.family)))
            core::Log::error("The built-in font " + std::string(font.family) +
                             " could not be registered");
    }
}

bool isAndroid() {
    return DeviceInfo::platform == DeviceInfo::PLATFORM_ANDROID;
}

}  // namespace

Vardel2::Vardel2() {
    current = this;
    // Before any text is laid out.
    registerBuiltinFonts();
    host::Runtime& runtime = host::Runtime::instance();
    DeviceInfo::Init();

    // Push notifications: nothing depends on the outcome.
    runtime.registerForPushNotifications();

    // Visible edges, then the viewport.
    const int screenWidth = runtime.screenWidth();
    const int screenHeight = runtime.screenHeight();
    Zentrova::setVisibleEdges(screenWidth, screenHeight);
    // The corner controls are placed from these edges once. A window made narrower than
    // this later keeps this shape, fitted with borders, instead of cutting them off.
    if (screenWidth > 0 && screenHeight > 0) {
        const double shape = static_cast<double>(std::max(screenWidth, screenHeight)) /
                             std::min(screenWidth, screenHeight);
        runtime.setScreenShapes(std::max(runtime.narrowestShape(), shape),
                                std::max(runtime.widestShape(), shape));
    }
    core::Log::debug("screenx = " + std::to_string(screenWidth) +
                     " screeny = " + std::to_string(screenHeight));
    Zentrova::setViewport(screenWidth, screenHeight);
    const core::Viewport viewport =
        Zentrova::viewportRectangle(Zentrova::VIEWPORT_WIDTH, Zentrova::VIEWPORT_HEIGHT);

    // Mipmaps on very low screens.
    if (Zentrova::wantsMipmaps(screenHeight)) Zentrova::mipmapsEnabled = true;

    // The global folders, queued but not loaded yet.
    assets_ = std::make_shared<assets::AssetSet>(Zentrova::SCALE_FACTOR, Zentrova::mipmapsEnabled);
    assets_->setName("global");
    for (const char* folder : GLOBAL_FOLDERS) assets_->enqueue(folder);
    core::Log::debug("Scale factor is " + std::to_string(Zentrova::SCALE_FACTOR));

    // Saved settings.
    savedVariablesObject = store::Store::open("Vardel2SavedData");
    setSharedData(*savedVariablesObject);

    // The start-up picture on the classic display list, where the stage will be.
    startupPicture_ = builtinPicture(builtin::startupPicture(), "start-up picture");
    showClassicStartupPicture(viewport);

    // The GPU layer with Root as its root; Root starts once it exists.
    layer_ = std::make_unique<gpu::DisplayLayer>([] { return std::make_shared<Root>(); }, viewport);
    rootCreated_ =
        layer_->rootCreated.connectScoped([this](gpu::DisplayObject&) { onRootCreated(); });

    // The shared sound manager, registered for the whole run.
    sharedSounds_ = SoundRegistration(&sound::SoundManager::shared());

    // Activation, the Android resize and the Back key. The connections are this object's
    // members and end with it, so they may use `this`. The desktop's screen follows the
    // window: its resize takes the same path.
    activated_ = runtime.activated.connectScoped([this] { WindowActivated(); });
    deactivated_ = runtime.deactivated.connectScoped([this] { WindowDeactivated(); });
    if (isAndroid() || DeviceInfo::platform == DeviceInfo::PLATFORM_DESKTOP) {
        resized_ = runtime.outputResized.connectScoped([this](int, int) { StageResized(); });
    }
    if (isAndroid() || DeviceInfo::platform == DeviceInfo::PLATFORM_DESKTOP) {
        backKey_ =
            core::Input::instance().key.connectScoped([this](core::KeyEvent& e) { HandleKeys(e); });
    }
}

Vardel2::~Vardel2() {
    // The connections and the sound registration undo themselves after this.
    layer_.reset();
    if (classicStartupPicture_) classicStartupPicture_->removeFromParent();
    classicStartupPicture_.reset();
    classic::Layer::instance().stop();
    Root::resetStatics();
    savedVariablesObject.reset();
    if (current == this) current = nullptr;
}

void Vardel2::showClassicStartupPicture(const core::Viewport& viewport) {
    classic::Layer& classicLayer = classic::Layer::instance();
    classicLayer.start();
    if (startupPicture_.width <= 0 || startupPicture_.height <= 0) return;
    classicStartupPicture_ =
        classic::Bitmap::create(classic::BitmapData::fromImage(startupPicture_, false), true);
    classicStartupPicture_->setName("startupPicture");
    classicStartupPicture_->setPosition(viewport.x, viewport.y);
    classicStartupPicture_->setScaleX(viewport.width / startupPicture_.width);
    classicStartupPicture_->setScaleY(viewport.height / startupPicture_.height);
    classicLayer.nativeStage().addChild(classicStartupPicture_);
}

void Vardel2::onRootCreated() {
    rootCreated_.disconnect();
    if (classicStartupPicture_) {
        classicStartupPicture_->removeFromParent();
        classicStartupPicture_.reset();
    }
    auto root = std::dynamic_pointer_cast<Root>(layer_->root());
    if (!root) return;
    gpu::TexturePtr picture = gpu::Texture::fromImage(std::move(startupPicture_));
    startupPicture_ = {};
    Root::ProgressPictures bar{
        gpu::Texture::fromImage(builtinPicture(builtin::progressFrame(), "progress frame")),
        gpu::Texture::fromImage(builtinPicture(builtin::progressBar(), "progress bar"))};
    root->start(picture, assets_, bar);
    layer_->start();
}

void Vardel2::onToken(const std::string& token) {
    core::Log::debug(token.empty() ? "Push notification token: none"
                                   : "Push notification token granted");
}

void Vardel2::onError(const std::string& message) {
    core::Log::debug("Push notification registration refused: " + message);
}

void Vardel2::onPushReceived(const std::string& parametersJson) {
    core::Log::debug("Push notification received: " + parametersJson);
}

void Vardel2::Cycle() {
    if (current == nullptr || !current->layer_) return;
    current->layer_->stop();
    current->layer_->start();
}

void Vardel2::WindowDeactivated() {
    if (isAndroid()) host::Runtime::instance().setIdleMode(host::IdleMode::Normal);
    layer_->stop();
    Root::MuteAll(true);
    tween::Tweener::instance().pauseAll();
    core::Log::debug("Window deactivated");
}

void Vardel2::WindowActivated() {
    if (isAndroid()) host::Runtime::instance().setIdleMode(host::IdleMode::KeepAwake);
    layer_->start();
    Root::MuteAll(false);
    tween::Tweener::instance().resumeAll();
    core::Log::debug("Window activated");
}

void Vardel2::StageResized() {
    host::Runtime& runtime = host::Runtime::instance();
    Zentrova::setViewport(runtime.outputWidth(), runtime.outputHeight());
    layer_->setViewport(
        Zentrova::viewportRectangle(Zentrova::VIEWPORT_WIDTH, Zentrova::VIEWPORT_HEIGHT));
}

void Vardel2::HandleKeys(core::KeyEvent& event) {
    if (!event.down || event.keyCode != core::kBackKeyCode) return;
    // Later listeners see it handled and leave it; its default action is cancelled.
    event.handled = true;
    ExitApp();
}

void Vardel2::ExitApp() {
    host::Runtime::instance().setIdleMode(host::IdleMode::Normal);
    host::Runtime::instance().exit(0);
}
