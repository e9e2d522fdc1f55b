/*
 * Carries the promotion screen from request to teardown. Show leads through CaptchaReturn to
 * build, which loads the frame pictures; their completion runs LoadIcons, whose completion runs
 * IconsLoaded, and only there does the screen join the display tree. The static ma_ owns the
 * current screen while callbacks hold weak references, so they do nothing once it is gone. Hide
 * detaches and destroys the screen, then restarts GPU rendering.
 */
#include <algorithm>

#include "common/App.h"
#include "common/DeviceInfo.h"
#include "common/ScrollingMenu.h"
#include "common/Utils.h"
#include "platform/assets/loader.h"
#include "platform/classic/stage.h"
#include "platform/core/log.h"
#include "platform/gpu/display_layer.h"
#include "platform/host/runtime.h"
#include "platform/net/url_opener.h"
#include "platform/tween/tweener.h"
#include "support/clsGradientDynamicText.h"
#include "utils/Captcha.h"
#include "utils/ClassicScreens.h"
#include "utils/Market.h"
#include "utils/MoreApps.h"
#include "utils/PromotionConfig.h"

// The promotion screen: a header with two lines of text over a scrolling column of tiles,
// the featured application's large tile first and the others in two columns below it.

namespace {

// The screen's layout, in the coordinates of the 1024-unit band.
constexpr classic::Point MENU_BAR{0, 88};
constexpr classic::Rect MASK{0, 0, 1024, 680};
constexpr classic::Rect LOGO_BUTTON{102, 38, 204, 76};
constexpr classic::Rect CANCEL_BUTTON{943, 1, 78, 78};
constexpr classic::Point HEADER_TOP{512, 22};
constexpr classic::Point HEADER_BOTTOM{512, 60};
constexpr classic::Point TOP_ICON{58, 48};
constexpr classic::Point TOP_TITLE{290, 44};
constexpr classic::Point TOP_APP{290, 158};
constexpr classic::Point BUTTON_ICON{36, 34};
constexpr classic::Point BUTTON_TEXT{157, 45};
constexpr double BUTTON_LEFT_X = 12, BUTTON_RIGHT_X = 519;
constexpr double BUTTON_SPACING = 6;
constexpr double kContextFixDelay = 0.15;

// Decides where the captcha stands: iOS asks once, in Show, before the screen is built; other
// platforms ask at each tap on a tile or the logo.
bool onIos() {
    return DeviceInfo::platform == DeviceInfo::PLATFORM_IOS;
}

// pugixml gives an empty string for a missing element, so a list without it yields the same result
// as no list at all.
std::string listText(const char* element) {
    if (!MoreApps::moreAppsXML) return "";
    return MoreApps::moreAppsXML->document_element().child(element).text().get();
}

// The callback holds the holder weakly, so a picture that arrives after the screen is gone is
// dropped. A null image leaves the holder as it was.
void deliverInto(const std::shared_ptr<classic::PictureHolder>& holder, assets::LoadBatch& batch,
                 const std::string& address) {
    std::weak_ptr<classic::PictureHolder> weak = holder;
    batch.addPicture(address, {}, [weak](std::shared_ptr<core::Image> image) {
        if (auto h = weak.lock(); h && image) h->deliver(*image, true);
    });
}

}  // namespace

void MoreApps::Show(std::shared_ptr<classic::DisplayObjectContainer> Container) {
    container_ = std::move(Container);
    if (onIos())
        Captcha::Show(&MoreApps::CaptchaReturn, container_);
    else
        CaptchaReturn(true, false);
}

// A screen needs a passed captcha, a container and at least one app, since the featured tile is
// apps[0]. Any other outcome only restarts GPU rendering.
void MoreApps::CaptchaReturn(bool success, bool) {
    if (success && container_ && !apps.empty()) {
        if (ma_) Hide();
        ma_ = std::make_shared<MoreApps>(container_);
        // Kept apart from the constructor because build calls shared_from_this, which works only
        // once a shared_ptr owns the object.
        ma_->build();
        classic::Layer::instance().setQuality(classic::Quality::Best);
        ClassicScreens::setGpuLayerVisible(false);
        return;
    }
    ClassicScreens::stopGpuRendering();
    ClassicScreens::startGpuRendering();
}

void MoreApps::Hide() {
    if (!ma_ || !container_) return;
    if (activateSlot_) host::Runtime::instance().activated.disconnect(activateSlot_);
    activateSlot_ = 0;
    // Clearing ma_ before the teardown makes a nested Hide return at once, while the local pointer
    // keeps the object alive until Destroy has finished.
    std::shared_ptr<MoreApps> screen = std::move(ma_);
    ma_.reset();
    if (screen->parent()) screen->removeFromParent();
    screen->Destroy();
    classic::Layer::instance().setQuality(classic::Quality::Low);
    ClassicScreens::stopGpuRendering();
    ClassicScreens::startGpuRendering();
}

MoreApps::MoreApps(std::shared_ptr<classic::DisplayObjectContainer> moreAppsContainer)
    : holder(moreAppsContainer) {
    setName("MoreApps");
}

MoreApps::~MoreApps() {
    // Destroy zeroes the slot, so this disconnects only when the screen dies without Destroy.
    if (contextSlot_) {
        if (auto* layer = gpu::DisplayLayer::current())
            layer->contextCreated.disconnect(contextSlot_);
    }
}

std::shared_ptr<classic::Sprite> MoreApps::spot(double x, double y, double w, double h,
                                                void (MoreApps::*handler)()) {
    auto area = ClassicScreens::blackRect(x, y, w, h, 0);
    // The screen owns this area as a child, so a strong reference in its listener would form a
    // cycle and keep both alive.
    std::weak_ptr<MoreApps> weak = std::static_pointer_cast<MoreApps>(shared_from_this());
    area->addEventListener("click",
                           [weak, handler](core::Event&) {
                               if (auto m = weak.lock()) ((*m).*handler)();
                           },
                           {this, 1});
    return area;
}

void MoreApps::build() {
    const MoreAppsConstants& c = mac();
    // Later children lie above earlier ones, so this rectangle is beneath everything else and
    // CancelButton, added last, is on top.
    MouseIntercept = ClassicScreens::blackRect(c.interceptX, c.interceptY, c.interceptWidth,
                                               c.interceptHeight, c.backgroundAlpha);
    MouseIntercept->setName("MouseIntercept");
    MouseIntercept->addEventListener("mouseDown", [](core::Event&) {}, {this, 2});
    addChild(MouseIntercept);

    Header = classic::PictureHolder::create();
    Header->setName("Header");
    addChild(Header);
    LogoButton = spot(LOGO_BUTTON.x, LOGO_BUTTON.y, LOGO_BUTTON.width, LOGO_BUTTON.height,
                      &MoreApps::onLogoHit);
    LogoButton->setName("LogoButton");
    addChild(LogoButton);

    auto top =
        std::make_shared<clsGradientDynamicText>(listText("HeaderTop"), c.moreApps_HeaderTop);
    top->setPosition(HEADER_TOP.x, HEADER_TOP.y);
    top->setName("HeaderTop");
    addChild(top);
    auto bottom =
        std::make_shared<clsGradientDynamicText>(listText("HeaderBottom"), c.moreApps_HeaderBottom);
    bottom->setPosition(HEADER_BOTTOM.x, HEADER_BOTTOM.y);
    bottom->setName("HeaderBottom");
    addChild(bottom);

    std::weak_ptr<MoreApps> weak = std::static_pointer_cast<MoreApps>(shared_from_this());
    menu = std::make_shared<ScrollingMenu>(0, [weak](int e) {
        if (auto m = weak.lock()) m->onMenuTap(e);
    });
    menu->setName("menu");
    menu->horizontal = false;
    menu->snapToCells = false;
    Background = classic::PictureHolder::create();
    Background->setName("Background");
    Background->setX(-171);
    menu->addChild(Background);
    menu->setPosition(MENU_BAR.x, MENU_BAR.y);
    Mask = ClassicScreens::blackRect(MASK.x, MASK.y, MASK.width, MASK.height, 1);
    Mask->setName("mask_mc");
    menu->addChild(Mask);
    menu->mask_mc = Mask;
    auto tiles = classic::Sprite::create();
    tiles->setName("menu_mc");
    menu->addChild(tiles);
    menu->menu_mc = tiles;
    addChild(menu);

    CancelButton = spot(CANCEL_BUTTON.x, CANCEL_BUTTON.y, CANCEL_BUTTON.width, CANCEL_BUTTON.height,
                        &MoreApps::Cancel_MOUSEUP);
    CancelButton->setName("CancelButton");
    addChild(CancelButton);

    // ButtonHolder never joins the display tree: it only receives the button picture, which
    // LoadIcons copies into ButtonBackground. TopButtonImage gets its parent in IconsLoaded.
    ButtonHolder = classic::PictureHolder::create();
    TopButtonImage = classic::PictureHolder::create();
    TopButtonImage->setName("TopButtonImage");
    loader = assets::LoadBatch::create();
    deliverInto(Header, *loader, promotionPicture(c.imageFolder, "MoreApps_Header.png"));
    deliverInto(Background, *loader, promotionPicture(c.imageFolder, "MoreApps_Background.png"));
    deliverInto(TopButtonImage, *loader, promotionPicture(c.imageFolder, "MoreApps_TopButton.png"));
    deliverInto(ButtonHolder, *loader, promotionPicture(c.imageFolder, "MoreApps_Button.png"));
    loader->onComplete = [weak] {
        if (auto m = weak.lock()) m->LoadIcons();
    };
    loader->start();

    if (auto* layer = gpu::DisplayLayer::current()) {
        contextSlot_ = layer->contextCreated.connect([weak] {
            if (auto m = weak.lock()) m->ContextHandled();
        });
    }
    // The slot is shared by successive screens and zeroed by Hide, so this check keeps a single
    // connection.
    if (!activateSlot_)
        activateSlot_ = host::Runtime::instance().activated.connect([] { WindowActivated(); });
}

// Must wait for the first batch, because the bitmap takes its size from the picture in
// ButtonHolder. It starts transparent, so clear areas of that picture stay clear.
void MoreApps::LoadIcons() {
    ButtonBackground = classic::BitmapData::create(
        static_cast<int>(ButtonHolder->width()), static_cast<int>(ButtonHolder->height()), true, 0);
    ButtonBackground->draw(*ButtonHolder);
    iconsLoader = assets::LoadBatch::create();
    // The sku travels as the item's name, by which IconsLoaded finds the app again.
    for (const AppInfo& app : apps) iconsLoader->addPicture(iconAddress(app.fileName), app.sku);
    std::weak_ptr<MoreApps> weak = std::static_pointer_cast<MoreApps>(shared_from_this());
    iconsLoader->onComplete = [weak] {
        if (auto m = weak.lock()) m->IconsLoaded();
    };
    iconsLoader->start();
}

void MoreApps::IconsLoaded() {
    bool broken = false;
    for (const assets::LoadItem& item : iconsLoader->items()) {
        AppInfo* app = getApp(item.name);
        if (!app) {
            App::Log("Couldn't find app '" + item.name + "'!");
            continue;
        }
        // One missing or empty picture rejects the whole set. The loop only sets a flag and stops,
        // because Hide disposes the batch whose items are being read here.
        if (!item.picture || item.picture->width <= 0 || item.picture->height <= 0) {
            App::Log("Something is wrong... the bitmap is null!");
            broken = true;
            break;
        }
        app->bitmap = classic::BitmapData::fromImage(*item.picture);
    }
    if (broken) {
        App::Log("Empty icon image file found, re-downloading...");
        // The cache file goes before the new check starts, so that check cannot read it again.
        // Hide drops ma_, but the pointer locked in the onComplete callback keeps this object
        // alive until the method returns.
        Utils::deleteFile(cacheFileName());
        MoreApps::Hide();
        checkMoreApps(true);
        return;
    }
    if (apps.empty()) {
        MoreApps::Hide();
        return;
    }
    const MoreAppsConstants& c = mac();
    auto addPicture = [](classic::Sprite& tile, const classic::BitmapDataPtr& picture,
                         classic::Point at) {
        if (!picture) return;  // an entry whose picture did not load shows without it
        auto shown = classic::Bitmap::create(picture, true);
        shown->setPosition(at.x, at.y);
        tile.addChild(shown);
    };

    auto featured = classic::Sprite::create();
    featured->setName("button_0");
    featured->addChild(TopButtonImage);
    addPicture(*featured, apps[0].bitmap, TOP_ICON);
    auto title = std::make_shared<clsGradientDynamicText>(listText("Title"), c.moreApps_TopTitle);
    title->setPosition(TOP_TITLE.x, TOP_TITLE.y);
    featured->addChild(title);
    auto name = std::make_shared<clsGradientDynamicText>(apps[0].name, c.moreApps_TopApp, true);
    name->setPosition(TOP_APP.x, TOP_APP.y);
    featured->addChild(name);
    menu->menu_mc->addChild(featured);

    // Measured once the featured tile has its children, since a sprite's height comes from its
    // contents.
    const double H0 = featured->height();
    const double Hb = ButtonBackground->height();
    for (std::size_t i = 1; i < apps.size(); ++i) {
        auto tile = classic::Sprite::create();
        tile->setName("button_" + std::to_string(i));
        tile->addChild(classic::Bitmap::create(ButtonBackground, true));
        addPicture(*tile, apps[i].bitmap, BUTTON_ICON);
        auto label =
            std::make_shared<clsGradientDynamicText>(apps[i].name, c.moreApps_ButtonText, true);
        label->setPosition(BUTTON_TEXT.x, BUTTON_TEXT.y);
        tile->addChild(label);
        // Integer division pairs the tiles into rows: indexes 1 and 2 give r = 0, indexes 3 and 4
        // give r = 1. Odd indexes go left. Index 3 thus lands at x = 12, y = H0 + Hb + 12, one
        // button height and two gaps of 6 below the featured tile.
        const auto r = static_cast<double>((i - 1) / 2);
        tile->setPosition(i % 2 == 1 ? BUTTON_LEFT_X : BUTTON_RIGHT_X,
                          H0 + r * Hb + (r + 1) * BUTTON_SPACING);
        menu->menu_mc->addChild(tile);
    }

    // Attaching here rather than in build keeps a half-loaded screen out of sight. If the
    // container is gone by now, nothing is attached.
    if (auto h = holder.lock()) h->addChild(shared_from_this());
    menu->InitializeButtons();
    menu->Start();
}

// Tiles are added in the order of apps, so e serves as the index into it; a value outside the list
// is ignored.
void MoreApps::onMenuTap(int e) {
    if (e < 0 || static_cast<std::size_t>(e) >= apps.size()) return;
    // Kept in a member because the captcha answers later, with only success and cancel.
    targetAppID = apps[static_cast<std::size_t>(e)].id;
    std::weak_ptr<MoreApps> weak = std::static_pointer_cast<MoreApps>(shared_from_this());
    if (onIos()) {
        App_Captcha_Return(true, false);
        return;
    }
    Captcha::Show(
        [weak](bool success, bool cancel) {
            if (auto m = weak.lock()) m->App_Captcha_Return(success, cancel);
        },
        std::static_pointer_cast<classic::DisplayObjectContainer>(shared_from_this()));
}

// A cancel leaves the screen as it is, a pass calls Market::Open and leaves the screen up, and a
// failure closes it.
void MoreApps::App_Captcha_Return(bool success, bool cancel) {
    if (cancel) return;
    if (success)
        Market::Open(targetAppID);
    else
        MoreApps::Hide();
}

void MoreApps::onLogoHit() {
    if (onIos()) {
        Logo_Captcha_Return(true, false);
        return;
    }
    std::weak_ptr<MoreApps> weak = std::static_pointer_cast<MoreApps>(shared_from_this());
    Captcha::Show(
        [weak](bool success, bool cancel) {
            if (auto m = weak.lock()) m->Logo_Captcha_Return(success, cancel);
        },
        std::static_pointer_cast<classic::DisplayObjectContainer>(shared_from_this()));
}

void MoreApps::Logo_Captcha_Return(bool success, bool cancel) {
    if (cancel) return;
    if (!success) {
        MoreApps::Hide();
        return;
    }
    const std::string& site = PromotionConfig::get().site;
    if (!site.empty()) net::openUrl(site);
}

void MoreApps::Cancel_MOUSEUP() {
    MoreApps::Hide();
}

// The flag drops further contexts until the delayed step has run, then is cleared so that a later
// one is handled again. The layer is shown and hidden in one go, ending hidden as CaptchaReturn
// left it.
void MoreApps::ContextHandled() {
    if (firstContextHandled) return;
    App::Log("MoreApps.ContextHandled()");
    firstContextHandled = true;
    std::weak_ptr<MoreApps> weak = std::static_pointer_cast<MoreApps>(shared_from_this());
    tween::Tweener::instance().delayedCall(kContextFixDelay, [weak] {
        auto m = weak.lock();
        if (!m) return;
        ClassicScreens::setGpuLayerVisible(true);
        ClassicScreens::setGpuLayerVisible(false);
        m->firstContextHandled = false;
    });
}

void MoreApps::WindowActivated() {
    // The stage is null until IconsLoaded attaches the screen, so an activation during loading
    // changes nothing.
    if (!ma_ || !ma_->stage()) return;
    classic::Layer::instance().setQuality(classic::Quality::Low);
    classic::Layer::instance().setQuality(classic::Quality::High);
}

void MoreApps::Destroy() {
    core::Log::debug("des");
    // iconsLoader is still null if the screen closes before the first batch completes.
    if (iconsLoader) iconsLoader->dispose();
    if (loader) loader->dispose();
    iconsLoader.reset();
    loader.reset();
    if (menu) menu->Destroy();
    if (MouseIntercept) MouseIntercept->removeEventListener("mouseDown", {this, 2});
    if (LogoButton) LogoButton->removeEventListener("click", {this, 1});
    if (CancelButton) CancelButton->removeEventListener("click", {this, 1});
    ClassicScreens::setGpuLayerVisible(true);
    ClassicScreens::startGpuRendering();
    if (contextSlot_) {
        if (auto* layer = gpu::DisplayLayer::current())
            layer->contextCreated.disconnect(contextSlot_);
        contextSlot_ = 0;
    }
}
