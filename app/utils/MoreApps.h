#pragma once
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "common/AppInfo.h"
#include "platform/classic/bitmap.h"
#include "platform/classic/display_object.h"
#include "utils/MoreAppsConstants.h"

namespace assets {
class LoadBatch;
}
class ScrollingMenu;

// The promotion: its static side checks the promotion list (download, version against the
// cached copy, icons, cache, filters) and fills `apps`; an instance is the promotion screen,
// a scrolling column of tiles on the classic display list.
class MoreApps : public classic::Sprite {
  public:
    // --- The promotion list -----------------------------------------------------------
    static constexpr double kListTimeout = 5;  // seconds on the tween engine
    // Every icon of a newer list must have arrived within this time.
    static constexpr double kIconDeadline = 30;
    static constexpr std::size_t kListMaxBytes = 256 * 1024;
    static constexpr std::size_t kIconMaxBytes = 2 * 1024 * 1024;

    static void Setup(std::function<void()> callback, std::string language);
    static void checkMoreApps(bool withReset = false);
    // The last entry of `apps` with that SKU, or null.
    static AppInfo* getApp(const std::string& SKU);
    // Forgets the callback (a menu that is going away).
    static void clearCallback() { loadedCallback = nullptr; }

    static inline std::string lang;
    static inline std::function<void()> loadedCallback;
    static inline bool moreAppsLoaded = false;
    static inline std::shared_ptr<pugi::xml_document> moreAppsXML;
    static inline std::vector<AppInfo> apps;

    // The settings and styles, made on first use from the configuration.
    static MoreAppsConstants& mac();
    // The cached list's file name for the current language.
    static std::string cacheFileName();
    // The version of a list: its Version text as a number, cut to a whole number (0 when
    // it is no number).
    static int versionOf(const pugi::xml_document& list);
    // The load address of a cached icon.
    static std::string iconAddress(const std::string& iconName);
    // The entries of a list kept for the build's market and this device, the own
    // application left out; the first is the featured one.
    static std::vector<AppInfo> appsFromList(const pugi::xml_document& list);
    // Why a downloaded list is refused ("" when it may be cached).
    static std::string listRefusal(const pugi::xml_document& list, const std::string& listUrl);
    // Every state back to the start of a run (the process reset and tests).
    static void resetAll();

    // --- The promotion screen ---------------------------------------------------------
    static void Show(std::shared_ptr<classic::DisplayObjectContainer> Container);
    static void CaptchaReturn(bool success, bool cancel);
    static void Hide();
    static MoreApps* shown() { return ma_.get(); }

    explicit MoreApps(std::shared_ptr<classic::DisplayObjectContainer> moreAppsContainer);
    ~MoreApps() override;
    void Destroy();
    void onMenuTap(int e);
    void App_Captcha_Return(bool success, bool cancel);
    void Logo_Captcha_Return(bool success, bool cancel);

    const std::shared_ptr<ScrollingMenu>& list() const { return menu; }
    std::string targetAppID;

  private:
    // The list's steps.
    static void moreAppsRetrieved(const std::shared_ptr<assets::LoadBatch>& batch,
                                  const std::string& listUrl);
    static void iconsRetrieved(const std::shared_ptr<assets::LoadBatch>& batch,
                               const std::shared_ptr<pugi::xml_document>& list);
    static void loadApps();
    static void downloadError();
    static void cancelDownload();
    static inline std::shared_ptr<assets::LoadBatch> icons;
    static inline std::shared_ptr<assets::LoadBatch> moreAppsLoader;

    // The screen's steps.
    void build();
    void LoadIcons();
    void IconsLoaded();
    void onLogoHit();
    void Cancel_MOUSEUP();
    void ContextHandled();
    static void WindowActivated();
    std::shared_ptr<classic::Sprite> spot(double x, double y, double w, double h,
                                          void (MoreApps::*handler)());

    static inline std::shared_ptr<classic::DisplayObjectContainer> container_;
    static inline std::shared_ptr<MoreApps> ma_;
    static inline int activateSlot_ = 0;

    std::weak_ptr<classic::DisplayObjectContainer> holder;
    std::shared_ptr<classic::Sprite> MouseIntercept;
    std::shared_ptr<classic::PictureHolder> Header, Background, ButtonHolder, TopButtonImage;
    classic::BitmapDataPtr ButtonBackground;
    std::shared_ptr<classic::Sprite> Mask;
    std::shared_ptr<ScrollingMenu> menu;
    std::shared_ptr<classic::Sprite> LogoButton, CancelButton;
    std::shared_ptr<assets::LoadBatch> loader, iconsLoader;
    bool firstContextHandled = false;
    int contextSlot_ = 0;
};
