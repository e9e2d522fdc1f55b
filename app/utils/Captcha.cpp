/*
 * Asks for a year of birth in a dialog whose whole state sits in the single Gate behind gate().
 * Show builds the sprites and starts loading the picture; once it has arrived, pictureLoaded adds
 * the field and the click areas and puts the dialog on the container. Either click, or a failed
 * load, goes through finish, which clears the gate with Hide before it reports. The text field
 * outlives each showing and is used again by the next.
 */
#include "utils/Captcha.h"

#include <cctype>
#include <ctime>

#include "Zentrova.h"
#include "common/App.h"
#include "platform/assets/loader.h"
#include "platform/classic/bitmap.h"
#include "platform/classic/stage.h"
#include "platform/core/reset_registry.h"
#include "platform/tween/tweener.h"
#include "utils/CaptchaConfig.h"
#include "utils/ClassicScreens.h"
#include "utils/MoreAppsConstants.h"

namespace {

constexpr int kFirstYear = 1898;
constexpr int kMinAge = 14;
constexpr int kAgeLimit = 125;
constexpr int kDialogCentreX = 512, kDialogCentreY = 384;
constexpr double kFieldWidth = 340, kFieldHeight = 80;
constexpr double kSelectAllDelay = 0.1;

// A non-null instance marks the gate as open, even while its picture loads. The container is held
// weakly, so the gate does not keep it alive.
struct Gate {
    Captcha::Callback callback;
    std::weak_ptr<classic::DisplayObjectContainer> container;
    std::shared_ptr<classic::Sprite> instance;
    std::shared_ptr<classic::Sprite> MouseIntercept;
    std::shared_ptr<classic::Sprite> msgBox;
    std::shared_ptr<classic::PictureHolder> picture;
    std::shared_ptr<classic::Sprite> CloseButton, OkButton;
    std::shared_ptr<assets::LoadBatch> loader;
    std::shared_ptr<classic::TextField> tf;
    double oldY = 0;
    bool loading = false;
    // The field's "select all" on focus: the next edit replaces the text it had then.
    bool replaceNext = false;
    std::string textAtFocus;
};

Gate& gate() {
    // Never destroyed: the field's text layout must not outlive the text engine at exit.
    static Gate& g = *new Gate;
    // The static id makes the registration run once, on the first call. A reset disposes of the
    // loader before the state is replaced, and drops a pending callback without calling it.
    static const int resetId = core::ResetRegistry::add("captcha", [] {
        if (g.loader) g.loader->dispose();
        g = Gate{};
    });
    (void)resetId;
    return g;
}

std::shared_ptr<classic::TextField> makeField() {
    auto tf = classic::TextField::create();
    tf->setName("captchaField");
    tf->setEditable(true);
    tf->setWidth(kFieldWidth);
    tf->setHeight(kFieldHeight);
    classic::TextFormat format;
    // The runtime's generic sans-serif ("_sans" on the original runtime).
    format.font = text::Fonts::defaultFamily();
    format.size = 64;
    format.align = text::Align::Center;
    tf->setFormat(format);
    tf->border = true;
    tf->background = true;
    tf->maxChars = 4;
    tf->restrict = "1234567890";
    // 0.1 s after the field takes the focus its whole text is selected, so that what is
    // typed next replaces it (the field itself has no selection: the edit is undone here).
    tf->addEventListener("mouseDown", [](core::Event&) {
        tween::Tweener::instance().delayedCall(kSelectAllDelay,
                                               [] {
                                                   Gate& g = gate();
                                                   // The gate may have closed during the delay, so its
                                                   // state is checked again.
                                                   if (!Captcha::shown() || !g.tf) return;
                                                   g.replaceNext = true;
                                                   g.textAtFocus = g.tf->text();
                                               },
                                               {&gate(), "selectAll"});
    });
    // Imitates typing over a selection: with "19" at focus, an edit to "195" leaves "5". An edit
    // that does not append, such as a deletion to "1", empties the field.
    tf->addEventListener("change", [](core::Event&) {
        Gate& g = gate();
        if (!g.replaceNext || !g.tf) return;
        // Cleared before setText, so that a change event raised by that call is not taken for
        // another edit.
        g.replaceNext = false;
        const std::string now = g.tf->text();
        const std::string& before = g.textAtFocus;
        const bool appended =
            now.size() > before.size() && now.compare(0, before.size(), before) == 0;
        g.tf->setText(appended ? now.substr(before.size()) : "");
    });
    return tf;
}

void pictureLoaded() {
    Gate& g = gate();
    g.loading = false;
    auto container = g.container.lock();
    if (!container || !g.msgBox) return;
    const double w = g.picture->width(), h = g.picture->height();
    // Centres the dialog on the picture's size: 700 by 400 puts its corner at (162, 184).
    g.msgBox->setPosition(kDialogCentreX - w / 2, kDialogCentreY - h / 2);
    g.tf->setPosition(CaptchaConfig::textPos.x, CaptchaConfig::textPos.y);
    g.msgBox->addChild(g.tf);
    g.oldY = g.msgBox->y();
    const auto& c = CaptchaConfig::closeRect;
    const auto& o = CaptchaConfig::okRect;
    // At alpha 0 the two areas are invisible. They are children of msgBox, so their rectangles
    // move with the picture.
    g.CloseButton = ClassicScreens::blackRect(c.x, c.y, c.width, c.height, 0);
    g.CloseButton->setName("captchaClose");
    g.OkButton = ClassicScreens::blackRect(o.x, o.y, o.width, o.height, 0);
    g.OkButton->setName("captchaOk");
    g.CloseButton->addEventListener("click", [](core::Event&) { Captcha::CloseClicked(); },
                                    {&g, 1});
    g.OkButton->addEventListener("click", [](core::Event&) { Captcha::OkClicked(); }, {&g, 2});
    g.msgBox->addChild(g.CloseButton);
    g.msgBox->addChild(g.OkButton);
    // Attached last: shown() turns true only once the dialog is complete.
    container->addChild(g.instance);
}

// Ends the showing and reports to the caller, once.
void finish(bool success, bool cancel) {
    // The callback is taken out before Hide and called after it, so it can open a new gate at
    // once: instance is null by then, and the new callback is not overwritten.
    Captcha::Callback callback = std::move(gate().callback);
    gate().callback = nullptr;
    Captcha::Hide();
    if (callback) callback(success, cancel);
}

}  // namespace

int Captcha::localYear() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900, so 130 means 2030.
    return local.tm_year + 1900;
}

// For the year 2030, entries 1906 to 2016 pass (ages 124 to 14), while 1905 and 2017 fail.
bool Captcha::passes(const std::string& entry, int year) {
    int n = 0;
    for (char c : entry) {
        // The bound on n stops a long entry before the multiplication can overflow an int. The
        // cast is needed because isdigit is undefined for negative char values.
        if (!std::isdigit(static_cast<unsigned char>(c)) || n > 100000) return false;
        n = n * 10 + (c - '0');
    }
    return n >= kFirstYear && year - n >= kMinAge && year - n < kAgeLimit;
}

// Both early returns leave the new callback uncalled and an open gate untouched.
void Captcha::Show(Callback callback, std::shared_ptr<classic::DisplayObjectContainer> Container) {
    Gate& g = gate();
    if (!callback) {
        App::Log("Null callback in Captcha.Show()");
        return;
    }
    if (g.instance) {
        App::Log("Captcha.Show() while a gate is already open: ignored");
        return;
    }
    g.callback = std::move(callback);
    g.container = Container;
    if (!g.tf) g.tf = makeField();

    g.instance = classic::Sprite::create();
    g.instance->setName("captcha");
    g.msgBox = classic::Sprite::create();
    g.msgBox->setName("msgBox");
    g.MouseIntercept =
        ClassicScreens::blackRect(-171 - Zentrova::STAGE_OFFSET, 0, Zentrova::STAGE_WIDTH,
                                  Zentrova::STAGE_HEIGHT, CaptchaConfig::backgroundAlpha);
    g.MouseIntercept->setName("captchaIntercept");
    // Stops a press on the backdrop from travelling further up the display list.
    g.MouseIntercept->addEventListener("mouseDown", [](core::Event& e) { e.stopPropagation(); },
                                       {&g, 3});
    g.instance->addChild(g.MouseIntercept);
    g.instance->addChild(g.msgBox);
    // The field is reused, so the last entry and a leftover replaceNext must be cleared; the flag
    // would otherwise spoil the first edit.
    g.tf->setText("");
    g.replaceNext = false;

    g.picture = classic::PictureHolder::create();
    g.msgBox->addChild(g.picture);
    g.loading = true;
    g.loader = assets::LoadBatch::create();
    // Held weakly, so a pending load does not keep the picture alive after Hide.
    std::weak_ptr<classic::PictureHolder> holder = g.picture;
    g.loader->addPicture(promotionPicture(CaptchaConfig::imageFolder, "captcha.png"), "captcha",
                         [holder](std::shared_ptr<core::Image> image) {
                             if (auto h = holder.lock(); h && image) h->deliver(*image, true);
                         });
    // The batch owns onComplete; a strong capture would make it own itself and never be freed.
    std::weak_ptr<assets::LoadBatch> batch = g.loader;
    g.loader->onComplete = [batch] {
        Gate& now = gate();
        // Keeps a batch from an earlier showing from acting on the present one.
        if (batch.lock() != now.loader) return;
        if (!now.picture || !now.picture->content()) {
            App::Log("The age gate's picture could not be loaded: the gate is cancelled");
            now.loading = false;
            finish(false, true);
            return;
        }
        pictureLoaded();
    };
    // Started only after the handlers are set, so that no completion is missed.
    g.loader->start();
}

// Each step checks for null, so this can run at any stage, or twice. It does not call the
// callback; finish does.
void Captcha::Hide() {
    Gate& g = gate();
    if (g.CloseButton) g.CloseButton->removeEventListener("click", {&g, 1});
    if (g.OkButton) g.OkButton->removeEventListener("click", {&g, 2});
    if (g.MouseIntercept) g.MouseIntercept->removeEventListener("mouseDown", {&g, 3});
    if (g.instance && g.msgBox && g.msgBox->parent() == g.instance.get())
        g.instance->removeChild(g.msgBox);
    if (g.instance && g.instance->parent()) g.instance->removeFromParent();
    // The field is kept for the next showing, so it must leave the old dialog.
    if (g.tf && g.tf->parent()) g.tf->removeFromParent();
    if (auto* s = g.tf ? g.tf->stage() : nullptr) s->setFocus(nullptr);
    g.instance.reset();
    g.msgBox.reset();
    g.MouseIntercept.reset();
    g.CloseButton.reset();
    g.OkButton.reset();
    if (g.loader) g.loader->dispose();
    g.loader.reset();
    if (g.picture) g.picture->unload();
    g.picture.reset();
    g.loading = false;
}

void Captcha::OkClicked() {
    if (!shown()) return;
    const int year = currentYear ? currentYear() : localYear();
    // A wrong year reports (false, false), which the caller can tell from a cancel, (false, true).
    // The entry is judged before finish clears the gate.
    finish(passes(gate().tf->text(), year), false);
}

void Captcha::CloseClicked() {
    if (!shown()) return;
    finish(false, true);
}

bool Captcha::loading() {
    return gate().loading;
}
bool Captcha::shown() {
    return gate().instance && !gate().loading && gate().instance->parent();
}
// Creates the field on demand, so it is available before the first Show.
const std::shared_ptr<classic::TextField>& Captcha::field() {
    Gate& g = gate();
    if (!g.tf) g.tf = makeField();
    return g.tf;
}
// Null while no gate is open. The reference follows the gate's state, so copy the pointer to keep
// the dialog beyond Hide.
const std::shared_ptr<classic::Sprite>& Captcha::dialog() {
    return gate().msgBox;
}
