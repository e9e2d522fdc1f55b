/*
 * Collects picture sheets, loads them and cuts named pictures out of them. Appending a sheet
 * records it and starts its atlas, while the pictures wait for Load_Assets, which sends those not
 * yet queued as one batch. The two kinds of load end in any order, so both endings pass through
 * finishIfDone, which runs the callback once the batch is over and no sheet lacks a table. Lookups
 * read the same sheet records and work at any time, giving whatever has arrived so far.
 */
#include "scenes/ColoringBook/External_PNG_Sheet_Manager.h"

#include <algorithm>

#include "common/DeviceInfo.h"
#include "platform/core/log.h"

External_PNG_Sheet_Manager::External_PNG_Sheet_Manager(std::string pPath,
                                                       std::function<void()> pCallBack,
                                                       std::shared_ptr<SheetLoader> loader)
    : Master_Loader(std::move(loader)),
      Master_Path(std::move(pPath)),
      CallBack(std::move(pCallBack)) {}

External_PNG_Sheet_Manager::~External_PNG_Sheet_Manager() {
    // The load callbacks hold a plain `this`, so they have to be cancelled before the members go.
    cancelLoads();
}

void External_PNG_Sheet_Manager::Append_Assets(const std::string& SheetName,
                                               const std::string& SheetType, bool OverridePath,
                                               bool Single) {
    if (isLoading || !Master_Loader) return;
    auto sheet = std::make_shared<Sheet>();
    sheet->holder = classic::PictureHolder::create();
    sheet->name = SheetName;
    sheet->extension = SheetType;
    const std::string base = OverridePath ? SheetName : Master_Path + SheetName;
    sheet->pictureAddress = base + SheetType;
    Master_Sheets.push_back(sheet);
    if (Single) {
        const auto slash = SheetName.find_last_of('/');
        // A single picture gets its table at once, so it does not hold up the callback:
        // "pages/Cat" becomes one entry "Cat" without a rectangle, meaning the whole sheet.
        sheet->table = std::vector<AtlasEntry>{
            {slash == std::string::npos ? SheetName : SheetName.substr(slash + 1), std::nullopt}};
        return;
    }
    // Weak, so that a running load does not keep a purged sheet alive.
    std::weak_ptr<Sheet> weak = sheet;
    sheet->atlasLoad = Master_Loader->loadXml(
        base + ".xml", SheetName, [this, weak](std::shared_ptr<pugi::xml_document> document) {
            if (auto s = weak.lock()) atlasEnded(s->name, std::move(document));
        });
}

void External_PNG_Sheet_Manager::Load_Assets() {
    if (isLoading || !Master_Loader) return;
    isLoading = true;
    std::vector<std::string> addresses;
    // Filled in step with addresses: the index the loader reports picks the holder of the same
    // sheet.
    std::vector<std::weak_ptr<classic::PictureHolder>> holders;
    for (const auto& sheet : Master_Sheets) {
        if (sheet->queued) continue;
        sheet->queued = true;
        addresses.push_back(sheet->pictureAddress);
        holders.push_back(sheet->holder);
    }
    pictureLoad_ = Master_Loader->loadPictures(
        std::move(addresses),
        [holders](std::size_t index, std::shared_ptr<core::Image> image) {
            if (index >= holders.size() || !image) return;
            if (auto holder = holders[index].lock()) holder->deliver(*image);
        },
        [this] { picturesEnded(); });
}

void External_PNG_Sheet_Manager::picturesEnded() {
    isLoading = false;
    callbackDue_ = true;
    finishIfDone();
}

void External_PNG_Sheet_Manager::atlasEnded(const std::string& sheetName,
                                            std::shared_ptr<pugi::xml_document> document) {
    for (const auto& sheet : Master_Sheets) {
        // Sheets that already have a table are passed over, so two sheets of one name are filled
        // in the order their results arrive.
        if (sheet->name != sheetName || sheet->table) continue;
        // A failed atlas leaves an empty table, not an absent one; otherwise atlasesPending would
        // stay true and the callback would not run.
        sheet->table = document ? ReadAtlasTable(*document) : std::vector<AtlasEntry>{};
        if (!document) core::Log::debug("No atlas for the sheet " + sheetName);
        break;
    }
    finishIfDone();
}

bool External_PNG_Sheet_Manager::atlasesPending() const {
    return std::any_of(Master_Sheets.begin(), Master_Sheets.end(),
                       [](const auto& s) { return !s->table; });
}

void External_PNG_Sheet_Manager::finishIfDone() {
    // Only picturesEnded sets callbackDue_, so atlases that end before the pictures pass through
    // here without effect.
    if (!callbackDue_ || isLoading || atlasesPending()) return;
    callbackDue_ = false;
    auto callback = CallBack;  // the callback may purge or end this manager
    if (callback) callback();
}

// The result points into the sheet's table and is good only until that table changes; `sheet` is
// written only on a match.
const AtlasEntry* External_PNG_Sheet_Manager::find(const std::string& name,
                                                   const Sheet** sheet) const {
    for (const auto& s : Master_Sheets) {
        if (!s->table) continue;
        for (const auto& entry : *s->table) {
            if (entry.name == name) {
                *sheet = s.get();
                return &entry;
            }
        }
    }
    return nullptr;
}

bool External_PNG_Sheet_Manager::Image_Exists(const std::string& iName) const {
    const Sheet* sheet = nullptr;
    return find(iName, &sheet) != nullptr;
}

std::shared_ptr<classic::Sprite> External_PNG_Sheet_Manager::Get_Image(
    const std::string& iName) const {
    auto sprite = classic::Sprite::create();
    const Sheet* sheet = nullptr;
    const AtlasEntry* entry = find(iName, &sheet);
    if (!entry) {
        if (missed_.insert(iName).second) core::Log::debug("No picture named " + iName);
        return sprite;
    }
    // Before the picture has arrived there is no source: an entry with a rectangle then gives a
    // transparent bitmap of its size, one without gives no bitmap.
    const auto& content = sheet->holder->content();
    const classic::BitmapDataPtr source = content ? content->bitmapData() : nullptr;
    auto bitmap = CutAtlasPicture(*entry, source.get());
    if (!bitmap) {
        const AtlasRectangle r = entry->rectangle.value_or(AtlasRectangle{});
        if (AtlasPictureTooLarge(r)) {
            core::Log::warnOnce("The picture " + iName + " is too large to cut out (" +
                                std::to_string(r.width) + " x " + std::to_string(r.height) + ")");
        }
        return sprite;
    }
    sprite->addChild(classic::Bitmap::create(bitmap, !DeviceInfo::isSlow));
    return sprite;
}

void External_PNG_Sheet_Manager::cancelLoads() {
    if (pictureLoad_) pictureLoad_->cancel();
    pictureLoad_.reset();
    for (const auto& sheet : Master_Sheets) {
        if (sheet->atlasLoad) sheet->atlasLoad->cancel();
        sheet->atlasLoad.reset();
    }
    isLoading = false;
    callbackDue_ = false;
}

void External_PNG_Sheet_Manager::Purge_Assets() {
    // Comes first, so that no delivery reaches a sheet being released; it also clears isLoading,
    // which lets new sheets be appended after a purge.
    cancelLoads();
    for (const auto& sheet : Master_Sheets) {
        sheet->holder->unload();
        if (sheet->table) sheet->table->clear();
    }
    Master_Sheets.clear();
}

void External_PNG_Sheet_Manager::Kill_Me() {
    Purge_Assets();
    // Without a loader, Append_Assets and Load_Assets return at once, so the manager stays empty
    // from here on.
    Master_Loader.reset();
}
