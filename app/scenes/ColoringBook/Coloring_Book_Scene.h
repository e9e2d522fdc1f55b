#pragma once
// The coloring book. It draws nothing on the GPU layer: its whole screen lives in one holder
// on the native stage of the classic display list, GPU rendering stopped while it runs. The
// scene object itself stays an empty sprite in Root's container, used to send the scene
// events and to wait for one GPU frame at the exit.
//
// Start-up: the sounds of "audio/ColoringSFX", the first pass (sounds into the shared
// manager, the music, GPU rendering stopped, "sceneLoaded"), the sheet chain, the set-up and
// page 1 loaded under the page chooser. Input is polled: presses, frames and releases of the
// native stage are handled by phase (`Update_Phase`). The exit saves the page, tears
// everything down, restarts GPU rendering and sends "loadLobby" on the next GPU frame.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/signal.h"
#include "scenes/ColoringBook/Coloring_Undo.h"
#include "scenes/Scene.h"

class CB_Interface_HUD;
class CB_Loading_Screen;
class CB_Page_Selection;
class CB_Zoom_Selection;
class Coloring_Page_Files;
class Coloring_Painting;
class Coloring_Stickers;
class External_PNG_Sheet_Manager;
class Page_Icon_Manager;
namespace classic {
class Sprite;
struct MouseEvent;
}  // namespace classic

class Coloring_Book_Scene : public Scene {
  public:
    static constexpr std::array<std::uint32_t, 25> Drawing_Colors = {
        0xFFFFFF, 0xF7AE88, 0xAF7C4A, 0xF8DD2E, 0xD6E42C, 0xBAD837, 0x00A950, 0x11B186, 0x92D0A8,
        0x7CC1D1, 0x4BBEC8, 0x007CBC, 0x234B6B, 0x382D84, 0x4E248B, 0x76226B, 0xB764A8, 0xD19CC7,
        0xD51138, 0xCC2737, 0xA3373E, 0x762733, 0xEA6A36, 0x373737, 0x000000};

    enum class Volume_Group { Music, Effects };
    struct Sound_Entry {
        const char* id;
        const char* asset;
        Volume_Group group;
    };
    // The sounds the scene adds to the shared sound manager, by id.
    static const std::array<Sound_Entry, 24> Sound_Table;

    static std::shared_ptr<Coloring_Book_Scene> make(int num);
    // PagePack: Root's -1 as text; not used (the pack is always "Dimbletots").
    explicit Coloring_Book_Scene(std::string PagePack);
    ~Coloring_Book_Scene() override;

    // What tests and the harness may look at.
    const std::string& Update_Phase() const { return Update_Phase_; }
    const std::string& First_Down() const { return First_Down_; }
    int Current_Coloring_Page() const { return Current_Coloring_Page_; }
    int Selected_Color() const { return Selected_Color_; }
    int Selected_Swatch() const { return Selected_Swatch_; }
    double Selected_Scale() const { return Selected_Scale_; }
    int Max_Undos() const { return Max_Undos_; }
    bool camSave() const { return camSave_; }
    const std::shared_ptr<classic::Sprite>& Scene_Holder() const { return Scene_Holder_; }
    const std::shared_ptr<classic::Sprite>& Drawing_Canvas_Holder() const {
        return Drawing_Canvas_Holder_;
    }
    CB_Interface_HUD* Interface_Hud() const { return Interface_Hud_.get(); }
    CB_Page_Selection* Page_Selection_Hud() const { return Page_Selection_Hud_.get(); }
    CB_Zoom_Selection* ZoomSelectionScreen() const { return ZoomSelectionScreen_.get(); }
    CB_Loading_Screen* sLoading() const { return sLoading_.get(); }
    Coloring_Painting* Painting() const { return painting_.get(); }
    Coloring_Stickers* Stickers() const { return stickers_.get(); }
    const Coloring_Undo& Undos() const { return undo_; }
    // The last snapshot's size (it is thrown away where there is no picture library).
    int Snapshot_Width() const { return snapshotWidth_; }
    int Snapshot_Height() const { return snapshotHeight_; }

    // `CloseApp`: saves the page when one is open (the quit path).
    void CloseApp();

  private:
    void Start();
    // Scales and places the holder for the screen (and the band the zoom shows).
    void Fit_Holder();
    void build() override;
    void disposeScene() override;

    void onApplicationDeactivated();
    void onApplicationActivated();
    void FirstPass();
    void ReFocus();
    void Load_Sticker_Sheet();
    void Load_Core_Sheets();
    void Load_Scale_Sheet();
    void Prepare_Icons();
    void Core_Assets_Loaded();

    // Input of the native stage.
    void onMouseDown(core::Event& event);
    void onMouseMove(core::Event& event);
    void onMouseUp(core::Event& event);
    void onTouchBegin(core::Event& event);
    void onTouchMove(core::Event& event);
    void onTouchEnd(core::Event& event);
    void Update_Mouse();
    void TouchDown();
    void Update_Scene();
    void TouchRelease();
    void Interface_Press(const std::string& action);
    void Page_Press();
    void Interface_Release(const std::string& action);
    void Page_Selection_Release();
    void Zoom_Selection_Release();

    // Painting state.
    void Set_Swatches();
    void Stop_Painting_Sounds();
    void Play(const std::string& id) const;
    void Using_Undo();
    void Erase_All();
    void Set_Zoom(bool activate, const std::string& location = "Out");
    void Take_Snapshot();
    void Show_Page_Chooser();

    // Page files.
    void Load_Canvas_From_File();
    void On_Canvas_Loaded(classic::BitmapDataPtr picture);
    void Load_External_Stickers();
    void Process_Stickers();
    void Load_Glitter_Grid();
    void On_Glitter_Loaded(classic::BitmapDataPtr picture);
    void Process_Page_Loaded();
    void Load_New_Coloring_Page();
    void Clear_Coloring_Page();
    void Save_To_File();
    void Save_Glitter_Grid();
    void Save_Canvas();
    void Save_Stickers();

    void Show_Cover();
    void Remove_Cover();
    // askForMenu: "loadLobby" on the next GPU frame (not when the scene is simply removed).
    void ExitGame(bool askForMenu = true);
    void Remove_Input_Listeners();
    void Remove_Sounds();
    void onFinalFrame();

    // The page is on the scene and complete, so a save keeps it as the child left it.
    bool Page_Open() const;

    std::shared_ptr<classic::Sprite> Scene_Holder_;
    double Scene_Scale = 1;
    int Full_App_Width, Full_App_Height;
    bool slow_;
    std::string sheetExt, Art_Extention;
    std::string Final_Dispatch = "Main";
    std::string First_Down_ = "Nothing";
    bool First_Time = true;
    int Max_Undos_;
    std::string Page_Pack = "Dimbletots";
    std::string Update_Phase_ = "Inactive";
    core::Point Last_Mouse_Position, Current_Mouse_Position;
    int Current_Coloring_Page_ = 1, Next_Coloring_Page = 1;
    int Selected_Swatch_ = 0;
    int Selected_Color_ = 0;
    double Selected_Scale_ = 1;
    bool camSave_ = false;
    int snapshotWidth_ = 0, snapshotHeight_ = 0;

    std::unique_ptr<External_PNG_Sheet_Manager> Sticker_Assets, Core_Assets,
        Scale_Definition_Assets;
    std::unique_ptr<Page_Icon_Manager> Pages_Icons_Assets;
    std::shared_ptr<CB_Interface_HUD> Interface_Hud_;
    std::shared_ptr<CB_Page_Selection> Page_Selection_Hud_;
    std::shared_ptr<CB_Zoom_Selection> ZoomSelectionScreen_;
    std::shared_ptr<CB_Loading_Screen> sLoading_;
    std::shared_ptr<classic::Sprite> Drawing_Canvas_Holder_, Drawing_Canvas_Sticker;
    std::unique_ptr<Coloring_Painting> painting_;
    std::unique_ptr<Coloring_Stickers> stickers_;
    std::unique_ptr<Coloring_Page_Files> files_;
    Coloring_Undo undo_;
    struct Loaded_Sticker {
        int id;
        double x, y, scale;
    };
    std::vector<Loaded_Sticker> pendingStickers_;

    // The touch the pointer follows (the first one down), and where it is (device pixels).
    int primaryTouch_ = -1;
    core::Point primaryPosition_;
    bool inputListening_ = false;
    bool firstPassDone_ = false;
    bool exited_ = false;
    core::ScopedConnection activated_, deactivated_, refocus_, exiting_, resized_;
};
