/*
 * Builds the page icons, swaps in saved versions and redraws them on request.
 * Prep_Page_Icon_Manager makes one record per page and queues the saved files; Loading_Completed
 * then wraps each record's icon and overlay in a sprite, so getCount is 0 until that load ends.
 * The sprites and the records share the same Bitmap objects, which is how Update_Icon changes a
 * sprite already handed out. Update_Icon also relies on the mask and prefix stored during
 * preparation.
 */
#include "scenes/ColoringBook/Page_Icon_Manager.h"

#include "Zentrova.h"
#include "common/DeviceInfo.h"
#include "common/Utils.h"
#include "platform/core/log.h"
#include "platform/files/folder.h"
#include "scenes/ColoringBook/ColoringInterface/StripPicture.h"
#include "scenes/ColoringBook/External_PNG_Sheet_Manager.h"

namespace {
constexpr double SF = Zentrova::SCALE_FACTOR;
constexpr double kDefaultOffset = 6;              // x SF: where a default picture lies in its icon
constexpr double kLoadedOffset = 2;               // where a saved icon lies
constexpr double kOverlayX = -3, kOverlayY = -4;  // x SF
constexpr double kBandLeft = 171;                 // x SF: the 4:3 band the icon shows
constexpr double kBandWidth = 1024, kBandHeight = 768;
}  // namespace

Page_Icon_Manager::Page_Icon_Manager(std::function<void()> callback)
    : Master_Loader(assets::LoadBatch::create()), CallBack(std::move(callback)) {}

Page_Icon_Manager::~Page_Icon_Manager() {
    // The batch's completion handler holds a plain `this`, so the batch must not outlive the
    // manager.
    if (Master_Loader) Master_Loader->dispose();
}

std::string Page_Icon_Manager::IconFileName(const std::string& prefix, int pageNumber) {
    return "CBPageIconSaved_" + prefix + "_" + std::to_string(pageNumber) + ".png";
}

void Page_Icon_Manager::Prep_Page_Icon_Manager(const External_PNG_Sheet_Manager& Core_Assets,
                                               const std::string& prefix) {
    PagePrefix = prefix;
    MaskIconSaver = StripPicture::BitmapOf(*Core_Assets.Get_Image("PageIconMask"));
    if (!MaskIconSaver) MaskIconSaver = classic::BitmapData::create(1, 1, true, 0);
    const files::Folder storage = files::Folder::storage();
    // Page 1 gets a record even without a picture; after that the first gap in the numbers ends
    // the list. With pictures 1, 2 and 4 there are two records.
    for (int n = 1;; ++n) {
        auto picture = Core_Assets.Get_Image("CBPageSel_" + std::to_string(n));
        auto source = StripPicture::BitmapOf(*picture);
        IconRecord record;
        // The icon takes a clone, so it does not depend on the picture released below.
        record.icon = classic::Bitmap::create(
            source ? source->clone() : classic::BitmapData::create(0, 0), true);
        record.icon->setPosition(kDefaultOffset * SF, kDefaultOffset * SF);
        StripPicture::Release(*picture);
        // Fetched anew for each page, because a display object can sit in only one parent.
        record.overlay = Core_Assets.Get_Image("Overlay");
        record.overlay->setPosition(kOverlayX * SF, kOverlayY * SF);
        record.holder = classic::PictureHolder::create();
        const std::string file = IconFileName(prefix, n);
        // Only files that exist are queued: a page never refreshed has none.
        if (storage.exists(file)) {
            // Weak, so a picture that arrives after Purge_Assets is dropped.
            std::weak_ptr<classic::PictureHolder> holder = record.holder;
            Master_Loader->addPicture("app-storage:/" + file, {},
                                      [holder](std::shared_ptr<core::Image> image) {
                                          if (auto h = holder.lock(); h && image)
                                              h->deliver(*image);
                                      });
        } else {
            core::Log::debug("Not Found");
        }
        Page_Icons.push_back(std::move(record));
        if (!Core_Assets.Image_Exists("CBPageSel_" + std::to_string(n + 1))) break;
    }
    Master_Loader->onItemError = [](const assets::LoadItem&) { core::Log::debug("Not Found"); };
    Master_Loader->onComplete = [this] { Loading_Completed(); };
    // Started even when no saved icon was queued, since only completion fills Usable_Icons. The
    // handlers are set beforehand so that they are in place when it ends.
    Master_Loader->start();
}

void Page_Icon_Manager::Loading_Completed() {
    for (IconRecord& record : Page_Icons) {
        const auto& loaded = record.holder->content();
        // A page with no saved icon, or one that failed to load, keeps its default picture and
        // position.
        if (loaded && loaded->bitmapData() && record.holder->width() != 0) {
            // The icon gets its own pixels, separate from the holder's, as Purge_Assets disposes
            // of the one and unloads the other.
            auto copy = classic::BitmapData::create(loaded->bitmapData()->width(),
                                                    loaded->bitmapData()->height(), true, 0);
            copy->copyPixels(*loaded->bitmapData(), copy->rect(), {0, 0});
            record.icon->setBitmapData(copy);
            record.icon->setPosition(kLoadedOffset, kLoadedOffset);
            core::Log::debug("Loaded");
        }
        auto sprite = classic::Sprite::create();
        sprite->addChild(record.icon);
        sprite->addChild(record.overlay);
        Usable_Icons.push_back(sprite);
    }
    New_Icon_Base = classic::BitmapData::create(1, 1, true, 0);
    // Called through a copy, because the callback may call Purge_Assets, which clears CallBack.
    auto callback = CallBack;
    if (callback) callback();
}

std::shared_ptr<classic::Sprite> Page_Icon_Manager::getIcon(int index) const {
    if (index < 0 || index >= getCount()) return nullptr;
    return Usable_Icons[std::size_t(index)];
}

// The index counts from 0 and the page numbers from 1, so index 0 is page 1.
void Page_Icon_Manager::Update_Icon(const classic::DisplayObject& pageHolder, int index) {
    if (DeviceInfo::isSlow || index < 0 || index >= static_cast<int>(Page_Icons.size())) return;
    IconRecord& record = Page_Icons[std::size_t(index)];
    const double sx = kIconWidth / kBandWidth, sy = kIconHeight / kBandHeight;
    New_Icon_Base = classic::BitmapData::create(static_cast<int>(kIconWidth * SF),
                                                static_cast<int>(kIconHeight * SF), true, 0);
    // Maps the visible band onto the icon: x = 171 * SF goes to 0 and x = 1195 * SF to 270 * SF.
    // The two scales differ (270 / 1024 is about 0.264, 180 / 768 about 0.234), so the 4:3 band is
    // squeezed into a 3:2 icon.
    core::Matrix m{sx, 0, 0, sy, -kBandLeft * SF * sx, 0};
    New_Icon_Base->draw(pageHolder, m, nullptr, nullptr, true, classic::Quality::Best);

    auto parent = record.icon->parent();
    // Remembered so that the icon goes back to its place beneath the overlay; adding it at the end
    // would cover the overlay.
    const int at = parent ? parent->getChildIndex(record.icon.get()) : -1;
    record.icon->removeFromParent();
    const auto& old = record.icon->bitmapData();
    // The new picture keeps the size of the one it replaces; the size of the fresh drawing serves
    // only when there was none.
    const int w = old && !old->empty() ? old->width() : New_Icon_Base->width();
    const int h = old && !old->empty() ? old->height() : New_Icon_Base->height();
    auto shaped = classic::BitmapData::create(w, h, true, 0);
    // The mask is read from the default icon's offset: pixel (0, 0) of the result takes its alpha
    // from mask pixel (6 * SF, 6 * SF).
    shaped->copyPixels(*New_Icon_Base, shaped->rect(), {0, 0}, MaskIconSaver.get(),
                       {kDefaultOffset * SF, kDefaultOffset * SF});
    record.icon->setBitmapData(shaped);
    record.icon->setSmoothing(true);
    if (parent) parent->addChildAt(record.icon, at);

    const std::vector<std::uint8_t> png = shaped->encodePng();
    // Saved under the page number, the name Prep_Page_Icon_Manager looks for on the next visit.
    Utils::saveBinaryFile(png, IconFileName(PagePrefix, index + 1));
}

// Does not stop a load under way: its pictures find their holders gone, and Loading_Completed then
// meets no records and no callback.
void Page_Icon_Manager::Purge_Assets() {
    CallBack = nullptr;
    for (IconRecord& record : Page_Icons) {
        if (record.icon->bitmapData()) record.icon->bitmapData()->dispose();
        record.holder->unload();
        StripPicture::Release(*record.overlay);
    }
    // Callers may still hold these sprites, so they are emptied before being forgotten.
    for (const auto& icon : Usable_Icons) icon->removeChildren();
    Usable_Icons.clear();
    Page_Icons.clear();
    if (MaskIconSaver) MaskIconSaver->dispose();
}

void Page_Icon_Manager::Kill_Me() {
    if (Master_Loader) Master_Loader->dispose();
    // Prep_Page_Icon_Manager uses the batch without a check, so it must not be called after this.
    Master_Loader.reset();
}
