#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/classic/bitmap.h"
#include "platform/classic/display_object.h"

namespace assets {
class LoadBatch;
}
class Menu;
class OverlayButton;
class ScrollingMenu;

// The parents' corner: behind the age gate, a tall picture page on the classic display list
// that the user drags up and down, with fourteen invisible hot spots for the maker's pages,
// the store pages, closing, and the help panel. While it shows, the GPU layer is stopped and
// hidden.
class ForParentsScreen : public classic::Sprite {
  public:
    static constexpr const char* appCode = "KX_Vardel2";
    static constexpr const char* imageFolder = "../../MoreApps/forparents/";

    // Keeps both and shows the age gate in the holder.
    static void Show(std::shared_ptr<classic::DisplayObjectContainer> Container,
                     std::weak_ptr<Menu> parentSprite);
    static void CaptchaReturn(bool success, bool cancel);
    static void Hide();
    static ForParentsScreen* page() { return page_.get(); }

    ForParentsScreen();
    ~ForParentsScreen() override;

    // The links of the hot spots, built from the configuration ("" when none is set).
    static std::string homePage();
    static std::string newsletterPage();
    static std::string activitiesPage();
    static std::string privacyPage();
    static std::string socialPage(const std::string& network);

    const std::shared_ptr<ScrollingMenu>& list() const { return menu; }

  private:
    void build();
    void pageLoaded();
    void addHotSpots();
    void ContextCreated();
    static void openPage(const std::string& link);

    static inline std::weak_ptr<classic::DisplayObjectContainer> container_;
    static inline std::weak_ptr<Menu> parent_;
    static inline std::shared_ptr<ForParentsScreen> page_;
    static inline std::shared_ptr<assets::LoadBatch> loader_;

    std::shared_ptr<classic::Sprite> mouseIntercept;
    std::shared_ptr<ScrollingMenu> menu;
    std::shared_ptr<classic::Sprite> btn;
    std::shared_ptr<classic::PictureHolder> bg;
    std::shared_ptr<classic::Sprite> fp;
    std::shared_ptr<classic::PictureHolder> icon;
    std::vector<std::shared_ptr<OverlayButton>> spots_;
    bool contextFixPending_ = false;
    int contextSlot_ = 0;
};
