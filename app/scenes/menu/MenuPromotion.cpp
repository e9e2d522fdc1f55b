/*
 * Runs the menu's promotion as a chain of asynchronous steps: list check, button fade-in, teaser
 * download, bounce, sparkles. The controls must be set before MoreAppsLoaded is called, since it
 * does nothing without both buttons. Callbacks that outlive a step hold a weak reference to alive_
 * and test it before they touch the object; dispose resets alive_, which silences those still
 * pending. The classic screens opened from the buttons sit in holders on the overlay, outside the
 * menu's own display tree, and are therefore removed separately.
 */
#include "scenes/menu/MenuPromotion.h"

#include <sstream>

#include "Zentrova.h"
#include "platform/assets/asset_set.h"
#include "platform/assets/loader.h"
#include "platform/classic/display_object.h"
#include "platform/core/log.h"
#include "platform/gpu/display_layer.h"
#include "platform/gpu/filter.h"
#include "platform/gpu/texture.h"
#include "platform/host/runtime.h"
#include "platform/particles/particle_system.h"
#include "platform/tween/tweener.h"
#include "scenes/Menu.h"
#include "utils/ClassicScreens.h"
#include "utils/ForParentsScreen.h"
#include "utils/MoreApps.h"

namespace {

constexpr const char* kTeaserName = "DiduZir";
constexpr const char* kLanguage = "en";

// Turns the parsed document back into text, because the emitter configuration is read from a
// string.
std::string xmlText(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out);
    return out.str();
}

}  // namespace

MenuPromotion::MenuPromotion(std::weak_ptr<Menu> menu) : menu_(std::move(menu)) {}

// A second dispose returns at once, so the owner may already have called it before destruction.
MenuPromotion::~MenuPromotion() {
    dispose();
}

// The callback captures the token and onLoaded but not this, so a late answer from the list check
// can test the token without reaching into a destroyed object. An empty onLoaded is allowed.
void MenuPromotion::startCheck(std::function<void()> onLoaded) {
    std::weak_ptr<int> alive = alive_;
    MoreApps::Setup(
        [alive, onLoaded = std::move(onLoaded)] {
            if (!alive.expired() && onLoaded) onLoaded();
        },
        kLanguage);
}

void MenuPromotion::setControls(Controls controls) {
    c_ = std::move(controls);
    std::weak_ptr<int> alive = alive_;
    focusSlot_ = host::Runtime::instance().activated.connect([this, alive] {
        if (!alive.expired()) FocusGained();
    });
}

// Returns without effect if the list is not loaded or is empty, or if the controls are not set
// yet. It may run again after a repeated check: the buttons then restart their fade from alpha 0.
void MenuPromotion::MoreAppsLoaded() {
    if (disposed_ || !MoreApps::moreAppsLoaded || MoreApps::apps.empty()) return;
    if (!c_.Apps || !c_.Parents) return;
    auto& tweener = tween::Tweener::instance();
    for (const gpu::ButtonPtr& button : {c_.Apps, c_.Parents}) {
        button->setVisible(true);
        button->setTouchable(true);
        button->setAlpha(0);
        tweener.to(button->weak_from_this(), kFadeIn, {{"alpha", 1.0}});
    }
    for (const gpu::ImagePtr& label : {c_.appsTxt, c_.parentsTxt}) {
        if (!label) continue;
        label->setVisible(true);
        label->setAlpha(1);
    }
    // Cancelling first leaves one pending teaser call, 3 s after the latest check, however often
    // the list has loaded.
    tweener.killDelayedCalls({this, "teaser"});
    tweener.delayedCall(kTeaserDelay,
                        [this, alive = std::weak_ptr<int>(alive_)] {
                            if (!alive.expired()) loadTeaser();
                        },
                        {this, "teaser"});
}

void MenuPromotion::loadTeaser() {
    if (disposed_ || MoreApps::apps.empty()) return;
    // A repeated check brings a new teaser in place of the old, never a second one.
    if (appImageDisplay) {
        tween::Tweener::instance().killTweensOf(appImageDisplay.get());
        appImageDisplay->removeFromParent();
        appImageDisplay.reset();
    }
    if (appsSparkle) {
        // The sparkles were added both to the juggler and to the scene, so they have to be taken
        // out of both.
        if (auto* layer = gpu::DisplayLayer::current()) layer->juggler().remove(appsSparkle.get());
        appsSparkle->removeFromParent();
        appsSparkle.reset();
    }
    if (loader) loader->dispose();
    loader = assets::LoadBatch::create();
    std::weak_ptr<int> alive = alive_;
    loader->addPicture(MoreApps::iconAddress(MoreApps::apps[0].altFile), "teaser");
    loader->onComplete = [this, alive] {
        // The token is tested first because disposed_ and loader are members, and reading them is
        // valid only while the object exists.
        if (alive.expired() || disposed_ || !loader) return;
        auto picture = loader->picture("teaser");
        // This second reference keeps the batch, and with it the running callback, alive after
        // loader is cleared, so it can still be disposed on the last line.
        auto done = loader;
        loader.reset();
        // A picture that failed to load or has no width gives no teaser; the two buttons stay as
        // they are.
        if (picture && picture->width > 0) showTeaser(gpu::Texture::fromImage(*picture));
        done->dispose();
    };
    loader->start();
}

void MenuPromotion::showTeaser(const std::shared_ptr<gpu::Texture>& picture) {
    if (!c_.sceneRoot || !c_.Apps) return;
    appImageDisplay = std::make_shared<gpu::Button>(picture);
    appImageDisplay->setName(kTeaserName);
    appImageDisplay->setFilter(std::make_shared<gpu::DropShadowFilter>());
    appImageDisplay->setPosition(kTeaserX + Zentrova::STAGE_OFFSET, kTeaserStartY);
    std::weak_ptr<int> alive = alive_;
    appImageDisplay->addEventListener(gpu::events::kTriggered,
                                      [this, alive](core::Event&) {
                                          if (!alive.expired() && c_.tapApps) c_.tapApps();
                                      },
                                      {this, 1});
    // One place above the promotion button: if that is child 4, the teaser goes in at 5 and later
    // siblings move up.
    const int above = c_.sceneRoot->getChildIndex(c_.Apps.get()) + 1;
    c_.sceneRoot->addChildAt(appImageDisplay, above);
    // The teaser waits 0.6 s at y 768, then takes 0.8 s to reach 640, so the sparkles start about
    // 1.4 s after it was added.
    tween::Tweener::instance().to(
        appImageDisplay->weak_from_this(), kBounceTime, {{"y", kTeaserEndY}},
        {.delay = kBounceDelay, .ease = "bounceOut", .onComplete = [this, alive] {
             if (!alive.expired()) startSparkles();
         }});
}

// Has to run after the bounce, since the emitter is placed from the teaser's current position and
// would otherwise miss its resting place.
void MenuPromotion::startSparkles() {
    if (disposed_ || !c_.assets || !appImageDisplay || !c_.sceneRoot) return;
    auto description = c_.assets->getXml("MoreAppsSparkle");
    auto texture = c_.assets->getTexture("MoreAppsSparkleTexture");
    if (!description || !texture) {
        core::Log::debug("Menu: the teaser's sparkles are missing");
        return;
    }
    auto config = particles::EmitterConfig::fromPex(xmlText(*description), "MoreAppsSparkle");
    if (!config) return;
    appsSparkle = std::make_shared<particles::ParticleSystem>(*config, texture);
    appsSparkle->setName("appsSparkle");
    const int above = c_.sceneRoot->getChildIndex(appImageDisplay.get()) + 1;
    c_.sceneRoot->addChildAt(appsSparkle, above);
    if (auto* layer = gpu::DisplayLayer::current()) layer->juggler().add(appsSparkle);
    // Centre of the teaser's lower edge: at x 600 and y 640, a picture of 100 by 60 puts the
    // emitter at 650, 700.
    appsSparkle->setEmitterX(appImageDisplay->x() + appImageDisplay->width() / 2);
    appsSparkle->setEmitterY(appImageDisplay->y() + appImageDisplay->height());
    appsSparkle->start();
}

std::shared_ptr<classic::Sprite> MenuPromotion::newHolder() {
    auto holder = classic::Sprite::create();
    holder->setName("promotionHolder");
    holder->setX(kHolderX + Zentrova::STAGE_OFFSET);
    ClassicScreens::overlay().addChild(holder);
    // Only a weak reference is kept, so this list does not extend a holder's life; the overlay was
    // given the shared one.
    holders_.push_back(holder);
    return holder;
}

void MenuPromotion::openPromotion() {
    ClassicScreens::stopGpuRendering();
    MoreApps::Show(newHolder());
}

void MenuPromotion::openParents() {
    ClassicScreens::stopGpuRendering();
    ForParentsScreen::Show(newHolder(), menu_);
}

// When the application is activated while the GPU layer is not visible, rendering is stopped again
// so that it stays off behind the classic screen.
void MenuPromotion::FocusGained() {
    if (disposed_) return;
    if (!ClassicScreens::gpuLayerVisible()) ClassicScreens::stopGpuRendering();
}

void MenuPromotion::dispose() {
    if (disposed_) return;
    disposed_ = true;
    // Dropped before the rest of the teardown, so that a callback set off by the steps below
    // already finds the token expired.
    alive_.reset();
    tween::Tweener::instance().killDelayedCalls({this, "teaser"});
    MoreApps::clearCallback();
    // Zero means that setControls never connected a slot.
    if (focusSlot_) host::Runtime::instance().activated.disconnect(focusSlot_);
    focusSlot_ = 0;
    if (loader) loader->dispose();
    loader.reset();
    if (appImageDisplay) tween::Tweener::instance().killTweensOf(appImageDisplay.get());
    if (appsSparkle) {
        if (auto* layer = gpu::DisplayLayer::current()) layer->juggler().remove(appsSparkle.get());
        appsSparkle->stop();
    }
    // The classic screens go with the menu, and so do their empty holders.
    MoreApps::Hide();
    ForParentsScreen::Hide();
    for (const auto& weak : holders_) {
        // Holders that are already gone fail the lock and are skipped.
        if (auto holder = weak.lock()) holder->removeFromParent();
    }
    holders_.clear();
}
