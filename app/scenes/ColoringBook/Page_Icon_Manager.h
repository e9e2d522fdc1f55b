#pragma once
// The page chooser's icons: one per coloring page, the default picture "CBPageSel_<n>" of
// the interface sheets, replaced by the icon saved on an earlier visit
// ("CBPageIconSaved_<prefix>_<n>.png" in private storage). A refresh draws the page as it is
// now into a 270 x 180 icon shaped by "PageIconMask" and writes it whole.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/loader.h"
#include "platform/classic/bitmap.h"

class External_PNG_Sheet_Manager;

class Page_Icon_Manager {
  public:
    static constexpr int kIconWidth = 270, kIconHeight = 180;  // x SF

    explicit Page_Icon_Manager(std::function<void()> callback = {});
    ~Page_Icon_Manager();
    Page_Icon_Manager(const Page_Icon_Manager&) = delete;
    Page_Icon_Manager& operator=(const Page_Icon_Manager&) = delete;

    // Builds the icon records from the sheets and loads the saved icons; the callback runs
    // when the icons are ready.
    void Prep_Page_Icon_Manager(const External_PNG_Sheet_Manager& Core_Assets,
                                const std::string& prefix);
    // Draws the page holder into the page's icon and writes it (not on a slow device).
    void Update_Icon(const classic::DisplayObject& pageHolder, int index);
    int getCount() const { return static_cast<int>(Usable_Icons.size()); }
    std::shared_ptr<classic::Sprite> getIcon(int index) const;
    void Purge_Assets();
    void Kill_Me();

    static std::string IconFileName(const std::string& prefix, int pageNumber);

    struct IconRecord {
        std::shared_ptr<classic::Bitmap> icon;
        std::shared_ptr<classic::PictureHolder> holder;
        std::shared_ptr<classic::Sprite> overlay;
    };
    std::shared_ptr<assets::LoadBatch> Master_Loader;
    std::vector<IconRecord> Page_Icons;
    std::vector<std::shared_ptr<classic::Sprite>> Usable_Icons;
    classic::BitmapDataPtr MaskIconSaver;
    classic::BitmapDataPtr New_Icon_Base;
    std::string PagePrefix;
    std::function<void()> CallBack;

  private:
    void Loading_Completed();
};
