#pragma once
// The coloring book's picture sheets: PNG or JPEG sheets from the application folder, each
// described by a texture-atlas XML file of the same name, and the named pictures cut out of
// them as fresh copies (a caller may tint, mask, scale or dispose what it gets).
//
// Lookup is by sheet in the order of appending, then in atlas order; the first match wins.
// The completion callback runs once the pictures of a load and every atlas of the manager
// have ended (loaded or failed), so names are known when it runs. Missing sheets, atlases and
// names never fail: they give empty pictures.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/classic/bitmap.h"
#include "platform/classic/display_object.h"
#include "scenes/ColoringBook/SheetLoader.h"
#include "scenes/ColoringBook/TextureAtlasTable.h"

class External_PNG_Sheet_Manager {
  public:
    explicit External_PNG_Sheet_Manager(std::string pPath, std::function<void()> pCallBack = {},
                                        std::shared_ptr<SheetLoader> loader = SheetLoader::queue());
    ~External_PNG_Sheet_Manager();
    External_PNG_Sheet_Manager(const External_PNG_Sheet_Manager&) = delete;
    External_PNG_Sheet_Manager& operator=(const External_PNG_Sheet_Manager&) = delete;

    // Queues a sheet's picture and starts reading its atlas at once (ignored while loading).
    // With OverridePath the sheet name is the whole path; with Single the sheet is one
    // picture named after the part of the sheet name after its last "/".
    void Append_Assets(const std::string& SheetName, const std::string& SheetType = ".png",
                       bool OverridePath = false, bool Single = false);
    // Loads the pictures appended since the last load (ignored while loading).
    void Load_Assets();
    // A new sprite at (0, 0) holding one new bitmap with the picture's pixels; a sprite with
    // no children when no sheet has the name or its rectangle is empty.
    std::shared_ptr<classic::Sprite> Get_Image(const std::string& iName) const;
    bool Image_Exists(const std::string& iName) const;
    // Releases every sheet and forgets every record; pictures handed out stay valid. Loads
    // under way are cancelled and their callback does not run.
    void Purge_Assets();
    // Ends the manager's use: cancels its loads and releases what they brought.
    void Kill_Me();
    void Update_Path(const std::string& NewPath) { Master_Path = NewPath; }

    bool isLoading = false;

  private:
    struct Sheet {
        std::shared_ptr<classic::PictureHolder> holder;
        std::string name;
        std::string extension;
        std::string pictureAddress;
        std::optional<std::vector<AtlasEntry>> table;  // absent until the atlas has been read
        std::shared_ptr<SheetLoader::Load> atlasLoad;  // while it runs
        bool queued = false;                           // its picture is in a load
    };
    const AtlasEntry* find(const std::string& name, const Sheet** sheet) const;
    void atlasEnded(const std::string& sheetName, std::shared_ptr<pugi::xml_document> document);
    void picturesEnded();
    void finishIfDone();
    bool atlasesPending() const;
    void cancelLoads();

    std::shared_ptr<SheetLoader> Master_Loader;
    std::string Master_Path;
    std::vector<std::shared_ptr<Sheet>> Master_Sheets;
    std::function<void()> CallBack;
    std::shared_ptr<SheetLoader::Load> pictureLoad_;
    bool callbackDue_ = false;
    mutable std::set<std::string> missed_;  // names already reported missing
};
