/*
 * Show keeps weak references to the holder and the menu and hands over to Captcha, which answers
 * through CaptchaReturn. On success that builds the single page held in the static page_ and turns
 * the GPU layer off. The page joins the holder only when its load batch completes and pageLoaded
 * has added the hot spots. Hide undoes all of this and may be called at any time, even without a
 * page. Link builders return "" for what is not configured, and openPage turns that into a log
 * line.
 */
#include "utils/ForParentsScreen.h"

#include "Zentrova.h"
#include "common/App.h"
#include "common/ScrollingMenu.h"
#include "platform/assets/loader.h"
#include "platform/core/reset_registry.h"
#include "platform/gpu/display_layer.h"
#include "platform/net/url_opener.h"
#include "platform/tween/tweener.h"
#include "scenes/Menu.h"
#include "utils/Captcha.h"
#include "utils/ClassicScreens.h"
#include "utils/Market.h"
#include "utils/MoreApps.h"
#include "utils/MoreAppsConstants.h"
#include "utils/OverlayButton.h"
#include "utils/PromotionConfig.h"
#include "utils/PromotionSafety.h"

namespace {

constexpr double kContextFixDelay = 0.15;
constexpr double kPageX = -171;
constexpr classic::Point kIconAt{233, 441};

// The hot spots in the order they are added (later ones lie above earlier ones).
struct HotSpot {
    const char* name;
    classic::Rect rect;
};
// Entry i belongs to kActions[i] in addHotSpots. Reorder both tables together: the static_assert
// there compares only their lengths, so a swapped pair would still compile.
constexpr HotSpot kSpots[] = {
    {"Banner", {480, 2, 421, 106}},       {"Footer", {202, 1035, 328, 138}},
    {"Close", {1122, 2, 76, 78}},         {"SubscribeTop", {290, 142, 780, 254}},
    {"Activities", {698, 632, 480, 180}}, {"MoreApps", {202, 434, 481, 153}},
    {"Rate", {698, 431, 481, 153}},       {"Help", {202, 632, 481, 153}},
    {"Privacy", {698, 984, 440, 70}},     {"Facebook", {674, 879, 76, 78}},
    {"Twitter", {565, 879, 76, 78}},      {"Pinterest", {780, 879, 76, 78}},
    {"LinkedIn", {882, 879, 76, 78}},     {"Instagram", {988, 879, 76, 78}},
};

// The function-local static registers the handler once per process, however often Show is called.
void registerReset() {
    static const int resetId =
        core::ResetRegistry::add("parents corner", [] { ForParentsScreen::Hide(); });
    (void)resetId;
}

}  // namespace

std::string ForParentsScreen::homePage() {
    return PromotionConfig::get().site;
}
// The site is joined to the path without a separator, so a configured site has to end in "/". Both
// query values are percent-encoded so that characters such as "&" cannot split the query.
std::string ForParentsScreen::newsletterPage() {
    const std::string& site = PromotionConfig::get().site;
    if (site.empty()) return "";
    return site + "mobilenewsletter.php?app=" + PromotionSafety::percentEncode(appCode) +
           "&market=" + PromotionSafety::percentEncode(Market::market());
}
std::string ForParentsScreen::activitiesPage() {
    const std::string& site = PromotionConfig::get().site;
    return site.empty() ? "" : site + "parentsguide/worksheets-and-activities/";
}
std::string ForParentsScreen::privacyPage() {
    const std::string& site = PromotionConfig::get().site;
    return site.empty() ? "" : site + "appsprivacy";
}
// An unknown network gives "", which openPage logs instead of opening.
std::string ForParentsScreen::socialPage(const std::string& network) {
    const auto& social = PromotionConfig::get().social;
    auto it = social.find(network);
    return it != social.end() ? it->second : "";
}

void ForParentsScreen::openPage(const std::string& link) {
    if (link.empty()) {
        App::Log("ForParentsScreen: no address is configured for this link");
        return;
    }
    net::openUrl(link);
}

// Only weak references are stored, so an unanswered gate keeps neither the holder nor the menu
// alive through this class. CaptchaReturn therefore has to check both again.
void ForParentsScreen::Show(std::shared_ptr<classic::DisplayObjectContainer> Container,
                            std::weak_ptr<Menu> parentSprite) {
    registerReset();
    container_ = Container;
    parent_ = std::move(parentSprite);
    Captcha::Show(&ForParentsScreen::CaptchaReturn, Container);
}

// A page needs a passed gate, at least one promoted app (build reads apps[0]) and a holder that
// still exists. In every other case the GPU layer is started again and the menu gets its buttons
// back.
void ForParentsScreen::CaptchaReturn(bool success, bool) {
    if (success && !MoreApps::apps.empty() && !container_.expired()) {
        // Hide switches the GPU layer back on and disposes the shared loader_, so it has to run
        // before the new page is built and before the layer is stopped below.
        if (page_) Hide();
        // build calls shared_from_this, which needs an owning shared_ptr, so this work cannot move
        // into the constructor. page_ is also what the loader's completion handler compares
        // against.
        page_ = std::make_shared<ForParentsScreen>();
        page_->build();
        ClassicScreens::stopGpuRendering();
        ClassicScreens::setGpuLayerVisible(false);
        return;
    }
    ClassicScreens::startGpuRendering();
    if (auto menu = parent_.lock()) menu->enableButtons();
}

ForParentsScreen::ForParentsScreen() {
    setName("ForParentsScreen");
}

// Covers a page that goes away without Hide. Hide sets contextSlot_ to 0, so the slot is not
// disconnected twice.
ForParentsScreen::~ForParentsScreen() {
    if (contextSlot_) {
        if (auto* layer = gpu::DisplayLayer::current())
            layer->contextCreated.disconnect(contextSlot_);
    }
}

// Creates the display tree and starts loading, but does not attach the page to the holder. The
// nesting is menu > sheet > btn, with bg below fp in btn; fp carries the icon and later the hot
// spots, so they scroll with the picture.
void ForParentsScreen::build() {
    setX(kPageX);
    // Added before the menu, so this dark backdrop lies beneath it.
    mouseIntercept =
        ClassicScreens::blackRect(0, 0, Zentrova::STAGE_WIDTH, Zentrova::STAGE_HEIGHT, 0.25);
    mouseIntercept->setName("mouseIntercept");
    mouseIntercept->addEventListener("mouseDown", [](core::Event&) {}, {this, 1});
    addChild(mouseIntercept);

    // The menu's own callback is empty because the page's actions come from the overlay buttons
    // inside fp; allowSubButtons is set for them.
    menu = std::make_shared<ScrollingMenu>(0, [](int) {});
    menu->setName("menu");
    menu->horizontal = false;
    menu->snapToCells = false;
    menu->allowSubButtons = true;
    auto maskClip =
        ClassicScreens::blackRect(0, 0, Zentrova::STAGE_WIDTH, Zentrova::STAGE_HEIGHT, 1);
    maskClip->setName("mask_mc");
    menu->addChild(maskClip);
    menu->mask_mc = maskClip;
    auto sheet = classic::Sprite::create();
    sheet->setName("menu_mc");
    menu->addChild(sheet);
    menu->menu_mc = sheet;

    btn = classic::Sprite::create();
    btn->setName("button_0");
    bg = classic::PictureHolder::create();
    bg->setName("bg");
    fp = classic::Sprite::create();
    fp->setName("fp");
    icon = classic::PictureHolder::create();
    icon->setName("icon_mc");
    icon->setPosition(kIconAt.x, kIconAt.y);
    fp->addChild(icon);
    btn->addChild(bg);
    btn->addChild(fp);
    sheet->addChild(btn);
    addChild(menu);

    loader_ = assets::LoadBatch::create();
    // The picture callbacks hold the holders weakly, so a late picture neither revives nor
    // prolongs a closed page. A null image is skipped and leaves its holder as it was.
    std::weak_ptr<classic::PictureHolder> bgWeak = bg, iconWeak = icon;
    loader_->addPicture(promotionPicture(imageFolder, "ForParents.jpg"), "ForParents",
                        [bgWeak](std::shared_ptr<core::Image> image) {
                            if (auto h = bgWeak.lock(); h && image) h->deliver(*image, true);
                        });
    // Indexing apps[0] relies on the check for an empty list in CaptchaReturn.
    loader_->addPicture(MoreApps::iconAddress(MoreApps::apps[0].altFile), "icon",
                        [iconWeak](std::shared_ptr<core::Image> image) {
                            if (auto h = iconWeak.lock(); h && image) h->deliver(*image, true);
                        });
    std::weak_ptr<ForParentsScreen> weak =
        std::static_pointer_cast<ForParentsScreen>(shared_from_this());
    // Comparing with page_ ignores the completion of a page that has since been hidden or
    // replaced, even if something still keeps it alive.
    loader_->onComplete = [weak] {
        if (auto p = weak.lock(); p && p == page_) p->pageLoaded();
    };
    loader_->start();

    // Without a display layer there is nothing to listen to and contextSlot_ stays 0, which Hide
    // and the destructor read as "not connected".
    if (auto* layer = gpu::DisplayLayer::current()) {
        contextSlot_ = layer->contextCreated.connect([weak] {
            if (auto p = weak.lock()) p->ContextCreated();
        });
    }
}

void ForParentsScreen::addHotSpots() {
    using Action = void (*)();
    // The lambdas capture nothing, so they convert to plain function pointers and reach the page
    // only through static members.
    static const Action kActions[] = {
        [] { openPage(homePage()); },
        [] { openPage(homePage()); },
        [] { Hide(); },
        [] { openPage(newsletterPage()); },
        [] { openPage(activitiesPage()); },
        [] {
            // Checked again at tap time because MoreApps can clear or rebuild its list while the
            // page is open.
            if (!MoreApps::apps.empty()) Market::Open(MoreApps::apps[0].id);
        },
        [] { Market::Open(); },
        [] {
            // Hide comes first so that the page is gone and the GPU layer runs again before the
            // menu shows its help.
            std::weak_ptr<Menu> owner = parent_;
            Hide();
            if (auto m = owner.lock()) m->showHelpPage();
        },
        [] { openPage(privacyPage()); },
        [] { openPage(socialPage("facebook")); },
        [] { openPage(socialPage("twitter")); },
        [] { openPage(socialPage("pinterest")); },
        [] { openPage(socialPage("linkedin")); },
        [] { openPage(socialPage("instagram")); },
    };
    static_assert(std::size(kActions) == std::size(kSpots));
    for (std::size_t i = 0; i < std::size(kSpots); ++i) {
        Action action = kActions[i];
        // Keeping each spot in spots_ lets Hide destroy it later.
        auto spot = OverlayButton::Add(*fp, kSpots[i].rect, [action](core::Event&) { action(); });
        spot->button->setName(kSpots[i].name);
        spots_.push_back(std::move(spot));
    }
}

// Runs once the batch completes. The hot spots must exist before InitializeButtons sets up the
// menu, and Start comes last. If the holder has died meanwhile, the page is not attached.
void ForParentsScreen::pageLoaded() {
    addHotSpots();
    if (auto holder = container_.lock()) holder->addChild(shared_from_this());
    menu->InitializeButtons();
    btn->setMouseChildren(true);
    menu->Start();
}

// Hides the GPU layer again after a new context, a moment later. The flag folds a burst into one
// call: contexts at 0, 0.05 and 0.1 s lead to a single toggle at 0.15 s. The delayed call holds
// the page weakly, so closing the page first makes it do nothing.
void ForParentsScreen::ContextCreated() {
    if (contextFixPending_) return;
    contextFixPending_ = true;
    std::weak_ptr<ForParentsScreen> weak =
        std::static_pointer_cast<ForParentsScreen>(shared_from_this());
    tween::Tweener::instance().delayedCall(kContextFixDelay, [weak] {
        auto p = weak.lock();
        if (!p) return;
        ClassicScreens::setGpuLayerVisible(true);
        ClassicScreens::setGpuLayerVisible(false);
        p->contextFixPending_ = false;
    });
}

// Moving page_ into a local first means a nested call, for instance out of Destroy, finds no page
// and returns, while p keeps the object alive until the end. Without a page the GPU layer is left
// untouched.
void ForParentsScreen::Hide() {
    std::shared_ptr<ForParentsScreen> p = std::move(page_);
    page_.reset();
    if (!p) return;
    if (p->parent()) p->removeFromParent();
    if (p->menu) p->menu->Destroy();
    // Disposing the batch ends loading for a page closed before its pictures arrived.
    if (loader_) loader_->dispose();
    loader_.reset();
    for (const auto& spot : p->spots_) spot->Destroy();
    ClassicScreens::setGpuLayerVisible(true);
    ClassicScreens::startGpuRendering();
    if (p->contextSlot_) {
        if (auto* layer = gpu::DisplayLayer::current())
            layer->contextCreated.disconnect(p->contextSlot_);
        p->contextSlot_ = 0;
    }
}
