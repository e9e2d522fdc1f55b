/*
 * Shows a help page and a credits page in one panel, built only when its own pictures have loaded.
 * make() starts the load, onLoadProgress() waits for its end and build() creates the children. The
 * touch handlers then switch pages by showing or hiding the credits picture, whose visibility is
 * the only record of the current page. destroy() and dispose() share destroyed_, which keeps the
 * asset set from being released twice and a late load from building.
 */
#include "ui/Help.h"

#include <string>

#include "Zentrova.h"
#include "platform/assets/asset_set.h"
#include "platform/core/weak_bind.h"
#include "platform/gpu/text_field.h"
#include "platform/gpu/touch.h"
#include "platform/host/runtime.h"
#include "platform/sound/sound_manager.h"
#include "scenes/menu/GlobalSounds.h"

namespace {

const std::string kFolder = "textures/" + std::to_string(Zentrova::SCALE_FACTOR) + "x/Help/";

// Alpha 0 hides the rectangle but leaves it in place as a touch target; the touch listeners are
// attached to it in build().
gpu::QuadPtr invisibleRect(double x, double y, double w, double h, const char* name) {
    auto rect = std::make_shared<gpu::Quad>(w, h);
    rect->setAlpha(0);
    rect->setPosition(x, y);
    rect->setName(name);
    return rect;
}

}  // namespace

// Loading starts here and not in the constructor, so a Help constructed directly stays empty.
std::shared_ptr<Help> Help::make(gpu::TexturePtr, gpu::TexturePtr) {
    auto panel = std::make_shared<Help>();
    panel->load();
    return panel;
}

Help::Help() {
    if (auto sound = GlobalSounds::get("homeButton")) {
        sound::SoundManager::shared().add("homeButton", sound);
    }
}

Help::~Help() = default;

void Help::load() {
    assets_ = std::make_unique<assets::AssetSet>(Zentrova::SCALE_FACTOR, Zentrova::mipmapsEnabled);
    assets_->enqueue(kFolder + "Help.jpg");
    assets_->enqueue(kFolder + "Credits.jpg");
    assets_->loadQueue(core::weakBind(this, &Help::onLoadProgress));
}

void Help::onLoadProgress(double ratio) {
    // Ratios below 1 are ignored, and a panel destroyed during the load is left empty.
    if (ratio >= 1 && !destroyed_) build();
}

void Help::build() {
    auto self = std::static_pointer_cast<Help>(shared());

    HelpImg_ = addChild(std::make_shared<gpu::Image>(assets_->getTexture("Help")));
    HelpImg_->setName("Help");

    creditsSpot_ = addChild(invisibleRect(kCreditsSpotX, kCreditsSpotY, 250, 100, "creditsSpot"));
    creditsSpot_->addEventListener(
        gpu::events::kTouch, core::weakBindEvent<gpu::TouchEvent>(self, &Help::onCreditsSpot));

    // The order of adding is the stacking order. This picture lies over the credits spot, so it
    // starts hidden and untouchable to let touches through to the spot; the close rectangle comes
    // after it and stays on top on both pages.
    CreditsImg_ = addChild(std::make_shared<gpu::Image>(assets_->getTexture("Credits")));
    CreditsImg_->setName("Credits");
    CreditsImg_->setVisible(false);
    CreditsImg_->setTouchable(false);

    closeBTN_ = addChild(invisibleRect(kCloseHelpX, kCloseHelpY, 100, 100, "closeBTN"));
    closeBTN_->addEventListener(gpu::events::kTouch,
                                core::weakBindEvent<gpu::TouchEvent>(self, &Help::onClose));

    // The display layer's default text style: default font, size 12, black.
    buildText_ =
        std::make_shared<gpu::TextField>(200, 50, "ver. " + host::Runtime::instance().version());
    buildText_->setName("buildText");
    buildText_->setPosition(kBuildTextX, kBuildTextY);
    buildText_->setVisible(false);
    addChild(buildText_);
}

void Help::onCreditsSpot(gpu::TouchEvent& event) {
    // Only the start of a touch counts, so moving or lifting the finger does not trigger the
    // switch again.
    if (!event.getTouch(creditsSpot_.get(), core::TouchPhase::Began)) return;
    CreditsImg_->setVisible(true);
    CreditsImg_->setTouchable(true);
    buildText_->setVisible(true);
    closeBTN_->setPosition(kCloseCreditsX, kCloseCreditsY);
}

void Help::onClose(gpu::TouchEvent& event) {
    if (!event.getTouch(closeBTN_.get(), core::TouchPhase::Began)) return;
    // One rectangle serves both pages and is moved between them, so the page showing decides
    // whether a touch goes back or closes the panel.
    if (showingCredits()) {
        CreditsImg_->setVisible(false);
        CreditsImg_->setTouchable(false);
        buildText_->setVisible(false);
        closeBTN_->setPosition(kCloseHelpX, kCloseHelpY);
        sound::SoundManager::shared().play("homeButton", Zentrova::soundVolume);
    } else {
        sound::SoundManager::shared().play("homeButton", Zentrova::soundVolume);
        destroy();
    }
}

void Help::destroy() {
    if (destroyed_) return;
    // Set before anything is released: removeFromParent(true) below disposes the panel, and
    // dispose() must then leave the asset set alone.
    destroyed_ = true;
    if (assets_) {
        assets_->purge();
        assets_->dispose();
    }
    removeChildren(0, -1, true);
    removeFromParent(true);
}

void Help::dispose() {
    // Disposed with its parent: the asset set goes as well, so a late load builds nothing.
    if (!destroyed_) {
        destroyed_ = true;
        if (assets_) assets_->dispose();
    }
    gpu::Sprite::dispose();
}
