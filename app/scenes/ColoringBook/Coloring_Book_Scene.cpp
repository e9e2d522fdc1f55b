/*
 * Runs the coloring book from loading to exit. Sounds are loaded first, then the picture sheets
 * one after another, and Core_Assets_Loaded builds the screens and reads the first page. From then
 * on Update_Phase_ steers everything: a press, each frame and a release look at it to decide what
 * they mean, and set the next phase. A page is saved before another replaces it and before the
 * book closes, and ExitGame releases everything once, guarded by exited_.
 */
#include "scenes/ColoringBook/Coloring_Book_Scene.h"

#include <cmath>

#include "Root.h"
#include "Zentrova.h"
#include "common/DeviceInfo.h"
#include "platform/assets/asset_set.h"
#include "platform/classic/bitmap.h"
#include "platform/classic/stage.h"
#include "platform/core/log.h"
#include "platform/files/folder.h"
#include "platform/gpu/display_object.h"
#include "platform/host/runtime.h"
#include "platform/sound/sound_manager.h"
#include "scenes/ColoringBook/ColoringGeometry.h"
#include "scenes/ColoringBook/ColoringInterface/CB_Interface_HUD.h"
#include "scenes/ColoringBook/ColoringInterface/CB_Loading_Screen.h"
#include "scenes/ColoringBook/ColoringInterface/CB_Page_Selection.h"
#include "scenes/ColoringBook/ColoringInterface/CB_Zoom_Selection.h"
#include "scenes/ColoringBook/Coloring_Page_Files.h"
#include "scenes/ColoringBook/Coloring_Painting.h"
#include "scenes/ColoringBook/Coloring_Snapshot.h"
#include "scenes/ColoringBook/Coloring_Stickers.h"
#include "scenes/ColoringBook/Coloring_Zoom.h"
#include "scenes/ColoringBook/External_PNG_Sheet_Manager.h"
#include "scenes/ColoringBook/Page_Icon_Manager.h"
#include "utils/ClassicScreens.h"

namespace {

constexpr int SF = Zentrova::SCALE_FACTOR;
constexpr const char* kSoundFolder = "audio/ColoringSFX";
constexpr const char* kMusic = "ColoringMusic";
constexpr int kMusicLoops = 999;
constexpr int kListenerTag = 0xC0B;

// A name's place here is its index in Swatch_Pictures, so the order matters to the painting engine
// that receives them.
const std::array<const char*, kSwatchCount> kSwatchNames = {
    "CB_Swatch_1", "CB_Swatch_2", "CB_Swatch_3", "CB_Swatch_4", "star_1",
    "star_2",      "star_3",      "Glitter_1",   "Glitter_2"};

// Stop_Painting_Sounds goes through this list, so a sound added to paintingSound must be added
// here too, or it would play on after the stroke.
const std::array<const char*, 5> kPaintingSounds = {
    "SFX_Draw_Brush", "SFX_Draw_Crayon", "SFX_Draw_Spray", "SFX_Draw_Chalk", "SFX_Draw_Eraser"};

// The swatch pictures as copies of their sheets' pixels.
Swatch_Pictures swatchPictures(const External_PNG_Sheet_Manager& sheets) {
    Swatch_Pictures pictures{};
    for (std::size_t i = 0; i < kSwatchNames.size(); ++i) {
        auto image = sheets.Get_Image(kSwatchNames[i]);
        // An empty picture leaves its entry null.
        if (image->numChildren() == 0) continue;
        if (auto bitmap = std::dynamic_pointer_cast<classic::Bitmap>(image->getChildAt(0)))
            pictures[i] = bitmap->bitmapData();
    }
    return pictures;
}

classic::Stage& nativeStage() {
    return classic::Layer::instance().nativeStage();
}

// Null means that the mode doesn't paint strokes, as with "Bucket" and "Sticker"; isPaintingTool
// relies on this.
const char* paintingSound(const std::string& mode) {
    if (mode == "Brush") return "SFX_Draw_Brush";
    if (mode == "Crayon") return "SFX_Draw_Crayon";
    if (mode == "Spray") return "SFX_Draw_Spray";
    if (mode == "Chalk") return "SFX_Draw_Chalk";
    if (mode == "Eraser") return "SFX_Draw_Eraser";
    return nullptr;
}

bool isPaintingTool(const std::string& mode) {
    return paintingSound(mode) != nullptr;
}

}  // namespace

// Each row holds the id given to Play, the sound's name in the asset set and the volume setting it
// follows. The count is part of the type, so a new row needs it changed in the class declaration
// as well.
const std::array<Coloring_Book_Scene::Sound_Entry, 24> Coloring_Book_Scene::Sound_Table = {{
    {"SFX_Take_Picture", "Take_Picture_SFX", Volume_Group::Effects},
    {"Slide_Bar", "Slide_SFX", Volume_Group::Effects},
    {"Click_Mouse", "Selection_SFX", Volume_Group::Effects},
    {"SFX_Brush_Button", "brush button", Volume_Group::Music},
    {"SFX_Bucket_Button", "bucket button", Volume_Group::Music},
    {"SFX_Chalk_Button", "chalk button", Volume_Group::Music},
    {"SFX_Crayon_Button", "crayon button", Volume_Group::Music},
    {"SFX_Glitter_Button", "glitter button", Volume_Group::Music},
    {"SFX_Home_Button", "home button", Volume_Group::Music},
    {"SFX_Pages_Button", "pages button", Volume_Group::Music},
    {"SFX_Sticker_Button", "stickers button", Volume_Group::Music},
    {"SFX_Color_Pick_Button", "select individual crayons", Volume_Group::Music},
    {"SFX_More_Button", "more button down", Volume_Group::Effects},
    {"SFX_Zin_Button", "zoom in button", Volume_Group::Effects},
    {"SFX_Zout_Button", "zoom out button", Volume_Group::Effects},
    {"SFX_Select_Sticker", "select sticker", Volume_Group::Effects},
    {"SFX_Select_Page", "select individual pages", Volume_Group::Music},
    {"SFX_Draw_Brush", "painting sfx", Volume_Group::Effects},
    {"SFX_Draw_Bucket", "bucket paint sfx", Volume_Group::Effects},
    {"SFX_Draw_Crayon", "crayon sfx", Volume_Group::Effects},
    {"SFX_Draw_Chalk", "chalk sfx", Volume_Group::Effects},
    {"SFX_Draw_Spray", "spray sfx", Volume_Group::Effects},
    {"SFX_Draw_Eraser", "eraser sfx", Volume_Group::Effects},
    {"ColoringMusic", "ColoringMusic", Volume_Group::Music},
}};

// Start makes weak references to the scene, which need a shared owner, so it can't run inside the
// constructor.
std::shared_ptr<Coloring_Book_Scene> Coloring_Book_Scene::make(int num) {
    auto scene = std::make_shared<Coloring_Book_Scene>(std::to_string(num));
    scene->Start();
    return scene;
}

// A slow device keeps one undo step, others four. undo_ takes its limit from Max_Undos_, which
// must therefore be declared before it in the class. With SF 2 the art folder is "x2/" and
// sheetExt is ".jpg".
Coloring_Book_Scene::Coloring_Book_Scene(std::string /*PagePack*/)
    : Scene("Coloring_Book_Scene"),
      Full_App_Width(Zentrova::STAGE_WIDTH * SF),
      Full_App_Height(Zentrova::STAGE_HEIGHT * SF),
      slow_(DeviceInfo::isSlow),
      sheetExt(SF == 1 ? ".png" : ".jpg"),
      Art_Extention("x" + std::to_string(SF) + "/"),
      Max_Undos_(DeviceInfo::isSlow ? 1 : 4),
      undo_(Max_Undos_) {
    setX(Zentrova::STAGE_OFFSET);
}

// The last owner is gone by now, so the exit asks for no menu: that would need a listener on a
// living scene.
Coloring_Book_Scene::~Coloring_Book_Scene() {
    if (!exited_) ExitGame(false);
}

void Coloring_Book_Scene::Start() {
    // The signals hold the scene weakly, so a connection doesn't keep it alive.
    host::Runtime& runtime = host::Runtime::instance();
    activated_ = runtime.activated.connectScoped(
        core::weakBind(core::weakFrom(this), &Coloring_Book_Scene::onApplicationActivated));
    deactivated_ = runtime.deactivated.connectScoped(
        core::weakBind(core::weakFrom(this), &Coloring_Book_Scene::onApplicationDeactivated));
    exiting_ = runtime.exiting.connectScoped(
        core::weakBind(core::weakFrom(this), &Coloring_Book_Scene::CloseApp));

    // The desktop's screen follows the window: the page is fitted again after a resize.
    resized_ = runtime.outputResized.connectScoped(
        core::weakBind(core::weakFrom(this), &Coloring_Book_Scene::Fit_Holder));
    Scene_Holder_ = classic::Sprite::create();
    Scene_Holder_->setName("Scene_Holder");
    // Needs Scene_Holder_, and must run before the zoom chooser is built, because that reads
    // StageProportionScale once in its constructor.
    Fit_Holder();
    nativeStage().addChild(Scene_Holder_);
    sLoading_ = std::make_shared<CB_Loading_Screen>();
    sLoading_->setName("sLoading");
    Scene_Holder_->addChild(sLoading_);
    loadFolders({kSoundFolder});
}

void Coloring_Book_Scene::Fit_Holder() {
    const int vw = Zentrova::VIEWPORT_WIDTH, vh = Zentrova::VIEWPORT_HEIGHT;
    Scene_Scale = ColoringGeometry::holderScale(vw, vh);
    Scene_Holder_->setScale(Scene_Scale);
    Scene_Holder_->setX(ColoringGeometry::holderX(vw, vh));
    // This value is global; Set_Zoom and Take_Snapshot read it anew at each call.
    Zentrova::StageProportionScale =
        Zentrova::IPAD_RETINA ? 342 : ColoringGeometry::stageProportionScale(vw, vh);
    // The zoom's places depend on the band; a zoomed page goes back to the whole page.
    if (Interface_Hud_ && Interface_Hud_->Get_Zoom() == "In") {
        Set_Zoom(false);
        Interface_Hud_->Reset_Zoom();
    }
}

// Leaving the application halfway through loading drops the partial set, and
// onApplicationActivated starts it again from the beginning. Once the sounds are all there,
// neither does anything.
void Coloring_Book_Scene::onApplicationDeactivated() {
    if (assetsLoaded()) return;
    core::Log::debug("Coloring sounds dropped while in the background");
    assets().purge();
}

void Coloring_Book_Scene::onApplicationActivated() {
    // A load already under way must not be started twice.
    if (assetsLoaded() || assets().isLoading()) return;
    loadFolders({kSoundFolder});
}

void Coloring_Book_Scene::build() {
    // The scene may have been closed while its sounds were loading.
    if (exited_) return;
    FirstPass();
}

void Coloring_Book_Scene::FirstPass() {
    // Loading is finished, so the pair that drops and reloads the sounds has no more work.
    activated_.disconnect();
    deactivated_.disconnect();
    sound::SoundManager& sm = sound::SoundManager::shared();
    for (const Sound_Entry& entry : Sound_Table) {
        // Adding an id again replaces what an earlier visit left.
        if (auto sound = assets().getSound(entry.asset))
            sm.add(entry.id, std::move(sound));
        else
            sm.remove(entry.id);
    }
    sm.stopAll();
    sm.play(kMusic, Zentrova::musicVolume, kMusicLoops);
    // The book draws on the native stage, so the GPU renderer rests until ExitGame starts it
    // again.
    ClassicScreens::stopGpuRendering();
    refocus_ = host::Runtime::instance().activated.connectScoped(
        core::weakBind(core::weakFrom(this), &Coloring_Book_Scene::ReFocus));
    firstPassDone_ = true;
    // The sheets start loading on the next frame, and the listener removes itself so that the
    // chain starts once. Its own tag keeps it apart from the Update_Scene listener, which has the
    // same owner and event.
    nativeStage().addEventListener(
        "enterFrame",
        [weak = core::weakFrom(this)](core::Event&) {
            nativeStage().removeEventListener("enterFrame", {weak.lock().get(), kListenerTag + 1});
            if (auto self = weak.lock()) self->Load_Sticker_Sheet();
        },
        {this, kListenerTag + 1});
    dispatchEventWith(Root::SCENE_LOADED, true);
}

void Coloring_Book_Scene::ReFocus() {
    // Coming back to the application may find rendering running again; it is stopped only while
    // the GPU layer is hidden.
    if (!ClassicScreens::gpuLayerVisible()) ClassicScreens::stopGpuRendering();
}

// The sheet chain: each step starts when the previous loader reports completion.
void Coloring_Book_Scene::Load_Sticker_Sheet() {
    const std::string path = "textures/ColoringBookTexture/" + Art_Extention;
    Sticker_Assets = std::make_unique<External_PNG_Sheet_Manager>(
        path, core::weakBind(core::weakFrom(this), &Coloring_Book_Scene::Load_Core_Sheets));
    // Sheets are named first and loaded together by Load_Assets, whose completion leads to
    // Load_Core_Sheets.
    Sticker_Assets->Append_Assets("Sticker_Big", sheetExt);
    Sticker_Assets->Load_Assets();
}

void Coloring_Book_Scene::Load_Core_Sheets() {
    const std::string path = "textures/ColoringBookTexture/" + Art_Extention;
    Core_Assets = std::make_unique<External_PNG_Sheet_Manager>(
        path, core::weakBind(core::weakFrom(this), &Coloring_Book_Scene::Load_Scale_Sheet));
    // Two of these sheets are ".png" at every scale, while the other two follow sheetExt.
    Core_Assets->Append_Assets("CB_Coloring_Interface_Elements", ".png");
    Core_Assets->Append_Assets("Page_Selection_Hud_Items", sheetExt);
    Core_Assets->Append_Assets("Page_Selection", ".png");
    Core_Assets->Append_Assets("Sticker_Small", sheetExt);
    Core_Assets->Load_Assets();
}

void Coloring_Book_Scene::Load_Scale_Sheet() {
    // A slow device goes without this sheet. Scale_Definition_Assets then stays null, and the HUD
    // is given a null pointer.
    if (slow_) {
        Prepare_Icons();
        return;
    }
    const std::string path = "textures/ColoringBookTexture/" + Art_Extention;
    Scale_Definition_Assets = std::make_unique<External_PNG_Sheet_Manager>(
        path, core::weakBind(core::weakFrom(this), &Coloring_Book_Scene::Prepare_Icons));
    Scale_Definition_Assets->Append_Assets("Scale_Defines", ".png");
    Scale_Definition_Assets->Load_Assets();
}

void Coloring_Book_Scene::Prepare_Icons() {
    // The manager is stored before its preparation starts, because Core_Assets_Loaded, which it
    // calls when done, uses this member.
    Pages_Icons_Assets = std::make_unique<Page_Icon_Manager>(
        core::weakBind(core::weakFrom(this), &Coloring_Book_Scene::Core_Assets_Loaded));
    Pages_Icons_Assets->Prep_Page_Icon_Manager(*Core_Assets, Page_Pack);
}

void Coloring_Book_Scene::Core_Assets_Loaded() {
    // painting_ doubles as the mark that the screens are built, so a second call can't build them
    // again.
    if (exited_ || painting_) return;
    // No handler acts on this phase, so input is ignored until Process_Page_Loaded sets the first
    // real one.
    Update_Phase_ = "Inactive";
    Last_Mouse_Position = Current_Mouse_Position = {0, 0};
    camSave_ = Coloring_Snapshot::Supported();
    ZoomSelectionScreen_ = std::make_shared<CB_Zoom_Selection>(*Core_Assets);
    ZoomSelectionScreen_->setName("ZoomSelectionScreen");

    // The page holder, the painting engine (canvas, glitter layer, compositor) and the page
    // state: page 1, size 1, colour 0, swatch 0, no undos and no stickers.
    Drawing_Canvas_Holder_ = classic::Sprite::create();
    Drawing_Canvas_Holder_->setName("Drawing_Canvas_Holder");
    Drawing_Canvas_Sticker = classic::Sprite::create();
    Drawing_Canvas_Sticker->setName("Drawing_Canvas_Sticker");
    painting_ =
        std::make_unique<Coloring_Painting>(Drawing_Canvas_Holder_, swatchPictures(*Core_Assets),
                                            Full_App_Width, Full_App_Height, SF, slow_);
    // Stickers are cut from Sticker_Assets later as well, so that manager must outlive stickers_
    // and isn't purged with the core sheets.
    stickers_ = std::make_unique<Coloring_Stickers>(*Sticker_Assets, slow_);
    stickers_->Attach(Drawing_Canvas_Sticker, Scene_Holder_);
    files_ = std::make_unique<Coloring_Page_Files>(files::Folder::storage(), Page_Pack);
    Current_Coloring_Page_ = 1;
    Selected_Scale_ = 1;
    Selected_Color_ = 0;
    Selected_Swatch_ = 0;
    undo_.Disposing_Undos();

    std::vector<std::uint32_t> palette(Drawing_Colors.begin(), Drawing_Colors.end());
    Interface_Hud_ =
        std::make_shared<CB_Interface_HUD>(*Core_Assets, palette, Scale_Definition_Assets.get());
    Interface_Hud_->setName("Interface_Hud");
    // Index 0 puts the HUD beneath the loading cover, which stays up until the first page is
    // ready.
    Scene_Holder_->addChildAt(Interface_Hud_, 0);
    Page_Selection_Hud_ =
        std::make_shared<CB_Page_Selection>(*Core_Assets, *Pages_Icons_Assets, Page_Pack);
    Page_Selection_Hud_->setName("Page_Selection_Hud");
    // The HUD's own starting choice replaces the defaults above, and Set_Swatches then passes it
    // to the engine.
    Selected_Color_ = Interface_Hud_->Get_Selected_Color();
    Selected_Scale_ = Interface_Hud_->Get_Selected_Scale();
    Set_Swatches();
    // Comes after the swatches, the zoom chooser, the HUD and the page chooser have been built
    // from these sheets.
    Core_Assets->Purge_Assets();
    // Starts the page chain: canvas, stickers, glitter, then Process_Page_Loaded. The canvas and
    // glitter reads report through callbacks.
    Load_Canvas_From_File();

    classic::Stage& stage = nativeStage();
    auto weak = core::weakFrom(this);
    // All seven listeners share one key, with which Remove_Input_Listeners takes them off; an
    // event added here must be added to its list too.
    stage.addEventListener("mouseDown", core::weakBind(weak, &Coloring_Book_Scene::onMouseDown),
                           {this, kListenerTag});
    stage.addEventListener("mouseMove", core::weakBind(weak, &Coloring_Book_Scene::onMouseMove),
                           {this, kListenerTag});
    stage.addEventListener("enterFrame", core::weakBind(weak, &Coloring_Book_Scene::Update_Scene),
                           {this, kListenerTag});
    stage.addEventListener("mouseUp", core::weakBind(weak, &Coloring_Book_Scene::onMouseUp),
                           {this, kListenerTag});
    stage.addEventListener("touchBegin", core::weakBind(weak, &Coloring_Book_Scene::onTouchBegin),
                           {this, kListenerTag});
    stage.addEventListener("touchMove", core::weakBind(weak, &Coloring_Book_Scene::onTouchMove),
                           {this, kListenerTag});
    stage.addEventListener("touchEnd", core::weakBind(weak, &Coloring_Book_Scene::onTouchEnd),
                           {this, kListenerTag});
    inputListening_ = true;
}

// ---- Input -------------------------------------------------------------------------------

void Coloring_Book_Scene::onMouseDown(core::Event& event) {
    auto& e = static_cast<classic::MouseEvent&>(event);
    // The first finger down leads, and a press by another is ignored until it lifts. A negative id
    // means that no finger leads.
    if (primaryTouch_ >= 0 && e.touchId != primaryTouch_) return;
    primaryTouch_ = e.touchId;
    primaryPosition_ = {e.stageX, e.stageY};
    TouchDown();
}

void Coloring_Book_Scene::onMouseMove(core::Event& event) {
    auto& e = static_cast<classic::MouseEvent&>(event);
    // Only the position is kept. Update_Scene does the work once a frame, however many moves
    // arrive in between.
    if (e.touchId == primaryTouch_) primaryPosition_ = {e.stageX, e.stageY};
}

void Coloring_Book_Scene::onMouseUp(core::Event& event) {
    auto& e = static_cast<classic::MouseEvent&>(event);
    if (e.touchId != primaryTouch_) return;
    primaryPosition_ = {e.stageX, e.stageY};
    // The lead is given up before the release is handled, so the next press is accepted whatever
    // the release does.
    primaryTouch_ = -1;
    TouchRelease();
}

void Coloring_Book_Scene::onTouchBegin(core::Event& event) {
    auto& e = static_cast<classic::MouseEvent&>(event);
    // Every finger is passed on, the leading one included, since the stickers follow several
    // touches at once.
    if (stickers_) stickers_->MultyTapperBegin(e.touchId, {e.stageX, e.stageY});
}

void Coloring_Book_Scene::onTouchMove(core::Event& event) {
    auto& e = static_cast<classic::MouseEvent&>(event);
    if (stickers_) stickers_->MultyTapperMoved(e.touchId, {e.stageX, e.stageY});
}

void Coloring_Book_Scene::onTouchEnd(core::Event& event) {
    auto& e = static_cast<classic::MouseEvent&>(event);
    if (stickers_) stickers_->MultyTapperEnded(e.touchId);
}

// Each call shifts the current position into the last one, so their difference is the movement
// since the previous call: from x 10 to x 14 gives 4. A press calls this too, so on the next frame
// the last position is the press itself, and a stroke starts there and not where an earlier touch
// ended.
void Coloring_Book_Scene::Update_Mouse() {
    Last_Mouse_Position = Current_Mouse_Position;
    Current_Mouse_Position = primaryPosition_;
}

void Coloring_Book_Scene::TouchDown() {
    // Cleared at each press, so that Home and Page work only when press and release both fall on
    // them.
    First_Down_ = "Nothing";
    Update_Mouse();
    if (Update_Phase_ == "Awayting_Interface_Input") {
        // A phase with no branch here, such as "Loading_New_Page", ignores the press.
        Interface_Press(Interface_Hud_->Down(Current_Mouse_Position));
    } else if (Update_Phase_ == "Awayting_Page_Selection_Input") {
        if (Page_Selection_Hud_->Get_Active())
            Page_Selection_Hud_->Click_Bar(Current_Mouse_Position);
    } else if (Update_Phase_ == "Awayting_Zoom_Selection_Input") {
        if (ZoomSelectionScreen_->Get_Active()) ZoomSelectionScreen_->Down(Current_Mouse_Position);
    }
}

// Most buttons act at once on the press. Home, Page and the two zoom buttons only sound here, and
// do their work on release in Interface_Release.
void Coloring_Book_Scene::Interface_Press(const std::string& action) {
    const auto tool = [&](int swatch, const char* sound) {
        Selected_Swatch_ = swatch;
        // The eraser leaves Selected_Color_ at -1, so the next tool has to take its colour from
        // the HUD again.
        Selected_Color_ = Interface_Hud_->Get_Selected_Color();
        Set_Swatches();
        Play(sound);
    };
    const auto size = [&](double scale) {
        Selected_Scale_ = scale;
        Set_Swatches();
        Play("SFX_Brush_Button");
    };
    if (action == "Home") {
        First_Down_ = "Home";
        Play("SFX_Home_Button");
    } else if (action == "Page") {
        First_Down_ = "Page";
        Play("SFX_Pages_Button");
    } else if (action == "Scale_1") {
        size(0.5);
    } else if (action == "Scale_2") {
        size(1);
    } else if (action == "Scale_3") {
        size(1.5);
    } else if (action == "Brush") {
        tool(kSwatchBrush, "SFX_Brush_Button");
    } else if (action == "Crayon") {
        tool(kSwatchCrayon, "SFX_Crayon_Button");
    } else if (action == "Spray") {
        tool(kSwatchSpray, "SFX_Glitter_Button");
    } else if (action == "Chalk") {
        tool(kSwatchChalk, "SFX_Chalk_Button");
    } else if (action == "Bucket") {
        tool(kSwatchBucket, "SFX_Bucket_Button");
    } else if (action == "Eraser") {
        Selected_Swatch_ = kSwatchCrayon;
        // The eraser is the crayon swatch with a colour outside the palette, which Set_Swatches
        // turns into white.
        Selected_Color_ = -1;
        Set_Swatches();
        Play("SFX_Brush_Button");
    } else if (action == "Sticker") {
        // Stickers are placed on the whole page, so a zoomed page goes back first and the HUD's
        // zoom state with it.
        if (Interface_Hud_->Get_Zoom() == "In") {
            Set_Zoom(false);
            Interface_Hud_->Reset_Zoom();
        }
        Play("SFX_Sticker_Button");
    } else if (action == "Color_Scroll") {
        Selected_Color_ = Interface_Hud_->Get_Selected_Color();
        Set_Swatches();
        // Until the release, each frame now hands the finger's movement to the HUD.
        Update_Phase_ = "Scrolling";
        Play("SFX_Color_Pick_Button");
    } else if (action == "Sticker_Scroll") {
        Update_Phase_ = "Scrolling";
        Play("SFX_Color_Pick_Button");
    } else if (action == "Undo") {
        Using_Undo();
        Play("Click_Mouse");
    } else if (action == "Recycle" || action == "No") {
        Play("Click_Mouse");
    } else if (action == "Camera") {
        Take_Snapshot();
        Play("SFX_Take_Picture");
    } else if (action == "More") {
        Play("SFX_More_Button");
    } else if (action == "Yes") {
        Erase_All();
        Play("Click_Mouse");
    } else if (action == "ZoomIn") {
        Play("SFX_Zin_Button");
    } else if (action == "ZoomOut") {
        Play("SFX_Zout_Button");
    } else if (action == "Nothing") {
        // The press missed the HUD's controls, so it belongs to the page.
        Page_Press();
    }
}

// A press on the page itself: a sticker picked up, a stroke begun or a region filled.
void Coloring_Book_Scene::Page_Press() {
    const std::string& mode = Interface_Hud_->Get_Mode();
    if (mode == "Sticker") {
        // A press that hits no sticker changes nothing, and the phase stays as it is.
        if (stickers_->Click_Sticker(Current_Mouse_Position)) {
            Interface_Hud_->Show_Trash();
            Play("SFX_Select_Sticker");
            Update_Phase_ = "Update_Stickers";
        }
    } else if (isPaintingTool(mode)) {
        if (painting_->Choose_Coloring_Layer(Current_Mouse_Position)) {
            // The undo keeps the canvas as it is before the stroke, so it must be taken before the
            // first Stroke_Step. A press that finds no layer to color leaves no undo behind.
            undo_.Adding_Undo_Image(painting_->Canvas_Data());
            // The HUD is out of the way while painting; TouchRelease puts it back.
            Interface_Hud_->removeFromParent();
            Update_Phase_ = "Painting";
        }
    } else if (mode == "Bucket") {
        if (painting_->Choose_Coloring_Layer(Current_Mouse_Position)) {
            Play("SFX_Draw_Bucket");
            // As with a stroke, the canvas is kept before the fill changes it.
            undo_.Adding_Undo_Image(painting_->Canvas_Data());
            painting_->Paint_Coloring_Full(Current_Mouse_Position);
            // This phase does nothing on a frame. It takes up the release, so that lifting the
            // finger isn't read as a button.
            Update_Phase_ = "Painting_Full";
        }
    }
}

void Coloring_Book_Scene::Update_Scene() {
    Update_Mouse();
    // A copy, since the branches assign Update_Phase_; a newly set phase is acted on in the next
    // frame at the earliest.
    const std::string phase = Update_Phase_;
    if (phase == "Awayting_Interface_Input") {
        painting_->Update_Glitter();
    } else if (phase == "Awayting_Page_Selection_Input") {
        if (Page_Selection_Hud_->Get_Active())
            Page_Selection_Hud_->Move_Bar(Current_Mouse_Position.x - Last_Mouse_Position.x);
    } else if (phase == "Scrolling") {
        Interface_Hud_->Move(Current_Mouse_Position, Last_Mouse_Position);
    } else if (phase == "NewPagePreLoad") {
        // The extra frame lets the cover put up by Page_Selection_Release appear before saving and
        // loading begin.
        Update_Phase_ = "NewPage";
    } else if (phase == "NewPage") {
        // Both go in at index 0, so the second lands beneath the first: canvas at the bottom, HUD
        // above it, cover on top.
        Scene_Holder_->addChildAt(Interface_Hud_, 0);
        Scene_Holder_->addChildAt(Drawing_Canvas_Holder_, 0);
        Page_Selection_Hud_->removeFromParent();
        // The chooser counts from 0 and pages count from 1, so selection 0 is page 1.
        Next_Coloring_Page = Page_Selection_Hud_->Get_Selection() + 1;
        // Set before the load starts, because the end of the load sets the next phase and mustn't
        // be overwritten.
        Update_Phase_ = "Loading_New_Page";
        Load_New_Coloring_Page();
    } else if (phase == "Update_Stickers") {
        stickers_->Update_Sticker(Current_Mouse_Position);
        Interface_Hud_->Move(Current_Mouse_Position, Last_Mouse_Position);
    } else if (phase == "Painting") {
        if (const char* sound = paintingSound(Interface_Hud_->Get_Mode())) {
            // The sound is started again only when it has run out, so it goes on for as long as
            // the finger is down.
            if (!sound::SoundManager::shared().isPlaying(sound)) Play(sound);
        }
        painting_->Stroke_Step(Last_Mouse_Position, Current_Mouse_Position);
    } else if (phase == "ExitPrep") {
        // One frame for the cover to show, as before a page change.
        Update_Phase_ = "ExitToMain";
    } else if (phase == "ExitToMain") {
        Scene_Holder_->addChildAt(Interface_Hud_, 0);
        Scene_Holder_->addChildAt(Drawing_Canvas_Holder_, 0);
        if (Page_Selection_Hud_->Get_Active()) {
            Page_Selection_Hud_->Deactivate_Bar();
            Page_Selection_Hud_->removeFromParent();
        }
        // Saving comes first, since ExitGame disposes the canvas and the stickers.
        Save_To_File();
        ExitGame();
        Update_Phase_ = "Quiting";
    }
}

void Coloring_Book_Scene::TouchRelease() {
    Update_Mouse();
    if (!Interface_Hud_) return;
    // The HUD hears of the release in every phase, even when the answer goes unused.
    const std::string action = Interface_Hud_->Up(Current_Mouse_Position);
    const std::string phase = Update_Phase_;
    if (phase == "Painting") {
        Stop_Painting_Sounds();
        Update_Phase_ = "Awayting_Interface_Input";
        Interface_Hud_->Show_Me();
        Scene_Holder_->addChild(Interface_Hud_);
    } else if (phase == "Update_Stickers") {
        const bool trash = Interface_Hud_->Get_Current_Up() == "TrashCan";
        const std::string gone = stickers_->Drop_Sticker(trash);
        // A sticker thrown away also loses its undo entry; otherwise a later undo would be spent
        // on one that is gone.
        if (!gone.empty()) undo_.Remove_Undo(gone);
        Update_Phase_ = "Awayting_Interface_Input";
        Interface_Hud_->Hide_Trash();
    } else if (phase == "Scrolling") {
        // Only a release that the HUD reports as "Sticker_Scroll" makes a sticker; after a colour
        // scroll the phase just ends.
        if (action == "Sticker_Scroll") {
            Play("SFX_Select_Sticker");
            const std::string name =
                stickers_->Create_Sticker(Interface_Hud_->Get_Selected_Sticker() + 1);
            if (!name.empty()) undo_.Adding_Undo_Sticker(name);
        }
        Update_Phase_ = "Awayting_Interface_Input";
    } else if (phase == "Painting_Full") {
        Update_Phase_ = "Awayting_Interface_Input";
    } else if (phase == "Awayting_Interface_Input") {
        Interface_Release(action);
    } else if (phase == "Awayting_Zoom_Selection_Input") {
        Zoom_Selection_Release();
    } else if (phase == "Awayting_Page_Selection_Input") {
        Page_Selection_Release();
    }
}

void Coloring_Book_Scene::Interface_Release(const std::string& action) {
    if (action == "Home") {
        if (First_Down_ != "Home") return;
        Show_Cover();
        Update_Phase_ = "ExitPrep";
    } else if (action == "Page") {
        // The page must also be on show: the holder is outside the scene while the chooser is
        // open.
        if (First_Down_ != "Page" || Drawing_Canvas_Holder_->parent() != Scene_Holder_.get())
            return;
        if (Interface_Hud_->Get_Zoom() == "In") {
            Set_Zoom(false);
            Interface_Hud_->Reset_Zoom();
        }
        // The icon takes in the latest painting before the chooser comes up, and after any zoom
        // has been undone.
        if (!slow_)
            Pages_Icons_Assets->Update_Icon(*Drawing_Canvas_Holder_, Current_Coloring_Page_ - 1);
        Show_Page_Chooser();
        Interface_Hud_->removeFromParent();
        Drawing_Canvas_Holder_->removeFromParent();
        Update_Phase_ = "Awayting_Page_Selection_Input";
    } else if (action == "ZoomIn") {
        if (ZoomSelectionScreen_->Get_Active()) return;
        Scene_Holder_->addChild(ZoomSelectionScreen_);
        Interface_Hud_->removeFromParent();
        ZoomSelectionScreen_->Activate();
        Update_Phase_ = "Awayting_Zoom_Selection_Input";
    } else if (action == "ZoomOut") {
        Set_Zoom(false);
    }
}

void Coloring_Book_Scene::Zoom_Selection_Release() {
    // "Nothing" matches none of the codes, so the chooser stays open until a release lands on a
    // magnifier.
    const std::string location = ZoomSelectionScreen_->Up(Current_Mouse_Position);
    for (const char* code : CB_Zoom_Selection::kCodes) {
        if (location != code) continue;
        Play("SFX_Zin_Button");
        ZoomSelectionScreen_->removeFromParent();
        Scene_Holder_->addChild(Interface_Hud_);
        ZoomSelectionScreen_->Deactivate();
        Set_Zoom(true, location);
        Update_Phase_ = "Awayting_Interface_Input";
        return;
    }
}

void Coloring_Book_Scene::Page_Selection_Release() {
    // An answer other than the three below leaves the chooser open and the phase unchanged.
    const std::string answer = Page_Selection_Hud_->Up_Bar(Current_Mouse_Position);
    if (answer == "Home") {
        Page_Selection_Hud_->Deactivate_Bar();
        Play("SFX_Home_Button");
        Show_Cover();
        Update_Phase_ = "ExitPrep";
    } else if (answer == "Close") {
        Play("SFX_Home_Button");
        Page_Selection_Hud_->Deactivate_Bar();
        // The page returns as it was: the canvas goes under the HUD and nothing is saved or read.
        Scene_Holder_->addChildAt(Interface_Hud_, 0);
        Scene_Holder_->addChildAt(Drawing_Canvas_Holder_, 0);
        Page_Selection_Hud_->removeFromParent();
        Update_Phase_ = "Awayting_Interface_Input";
    } else if (answer == "Loading_Page") {
        Play("SFX_Select_Page");
        Show_Cover();
        Page_Selection_Hud_->Deactivate_Bar();
        Update_Phase_ = "NewPagePreLoad";
    }
}

void Coloring_Book_Scene::Show_Page_Chooser() {
    Page_Selection_Hud_->Activate_Bar();
    Page_Selection_Hud_->Update_Bar();
    Scene_Holder_->addChild(Page_Selection_Hud_);
}

// ---- Painting state ------------------------------------------------------------------------

void Coloring_Book_Scene::Set_Swatches() {
    // An index outside the palette gives white. The eraser depends on this with its -1.
    const std::uint32_t colour =
        Selected_Color_ >= 0 && Selected_Color_ < static_cast<int>(Drawing_Colors.size())
            ? Drawing_Colors[static_cast<std::size_t>(Selected_Color_)]
            : 0xFFFFFF;
    painting_->Set_Tool(Selected_Swatch_, colour, Selected_Scale_);
}

void Coloring_Book_Scene::Play(const std::string& id) const {
    for (const Sound_Entry& entry : Sound_Table) {
        if (id != entry.id) continue;
        // The volume is read at each play, so a changed setting counts from the next sound on. An
        // unknown id falls out of the loop silently.
        const double volume =
            entry.group == Volume_Group::Music ? Zentrova::musicVolume : Zentrova::soundVolume;
        sound::SoundManager& sm = sound::SoundManager::shared();
        if (sm.has(id)) sm.play(id, volume);
        return;
    }
}

void Coloring_Book_Scene::Stop_Painting_Sounds() {
    sound::SoundManager& sm = sound::SoundManager::shared();
    // Only the stroke sounds are stopped, and the music plays on.
    for (const char* id : kPaintingSounds)
        if (sm.isPlaying(id)) sm.stop(id);
}

void Coloring_Book_Scene::Using_Undo() {
    // With no step left there is nothing to do.
    std::optional<Undo_Entry> entry = undo_.Take_Newest();
    if (!entry) return;
    if (entry->type == "Image" && entry->image) {
        classic::BitmapData& canvas = painting_->Canvas_Data();
        // The kept picture overwrites the canvas from its upper left corner. It must be copied
        // before Clear_A_Undo releases the entry.
        canvas.copyPixels(*entry->image, entry->image->rect(), {0, 0});
    } else if (entry->type == "Sticker") {
        stickers_->Remove_Sticker_By_Name(entry->name);
    }
    Coloring_Undo::Clear_A_Undo(*entry);
}

// The undo steps go as well, so erasing everything can't be taken back.
void Coloring_Book_Scene::Erase_All() {
    undo_.Disposing_Undos();
    stickers_->Disposing_Stickers();
    painting_->Erase_All();
}

void Coloring_Book_Scene::Set_Zoom(bool activate, const std::string& location) {
    Coloring_Zoom::Set_Zoom(*Drawing_Canvas_Holder_, activate, location,
                            Zentrova::StageProportionScale);
}

void Coloring_Book_Scene::Take_Snapshot() {
    // The picture is taken from the canvas holder. The HUD hangs on Scene_Holder_, so no buttons
    // appear in it.
    classic::BitmapDataPtr picture =
        Coloring_Snapshot::Take(*Drawing_Canvas_Holder_, Zentrova::StageProportionScale);
    // The size is noted while the picture still exists; it is disposed whether or not the device
    // can store it.
    snapshotWidth_ = picture->width();
    snapshotHeight_ = picture->height();
    if (camSave_) Coloring_Snapshot::Add_To_Camera_Roll(*picture);
    picture->dispose();
}

// ---- Page files ----------------------------------------------------------------------------

void Coloring_Book_Scene::Load_Canvas_From_File() {
    files_->Read_Canvas(
        Current_Coloring_Page_,
        core::weakBind(core::weakFrom(this), &Coloring_Book_Scene::On_Canvas_Loaded));
}

void Coloring_Book_Scene::On_Canvas_Loaded(classic::BitmapDataPtr picture) {
    // The scene may have been closed while the file was being read, yet still be alive for this
    // callback.
    if (exited_ || !painting_) return;
    // Without a saved picture the canvas stays as it is, which after Clear_Coloring_Page is white.
    if (picture) Coloring_Page_Files::Put_Picture(painting_->Canvas_Data(), *picture);
    Load_External_Stickers();
}

void Coloring_Book_Scene::Load_External_Stickers() {
    pendingStickers_.clear();
    for (const Page_Sticker_Record& r : files_->Read_Stickers(Current_Coloring_Page_))
        pendingStickers_.push_back({r.id, r.x, r.y, r.scale});
    Process_Stickers();
}

void Coloring_Book_Scene::Process_Stickers() {
    for (const Loaded_Sticker& s : pendingStickers_) {
        // A stored position that isn't a finite number drops that sticker alone. Others are cut
        // toward zero: 12.7 becomes 12 and -3.9 becomes -3.
        if (!std::isfinite(s.x) || !std::isfinite(s.y)) continue;
        stickers_->Create_Premade_Sticker(s.id, {std::trunc(s.x), std::trunc(s.y)}, s.scale);
    }
    pendingStickers_.clear();
    Load_Glitter_Grid();
}

void Coloring_Book_Scene::Load_Glitter_Grid() {
    // With no glitter to read the chain still has to reach Process_Page_Loaded, or the cover would
    // stay up.
    if (slow_ || !painting_->Glitter.Glitter_Grid()) {
        Process_Page_Loaded();
        return;
    }
    files_->Read_Glitter(
        Current_Coloring_Page_,
        core::weakBind(core::weakFrom(this), &Coloring_Book_Scene::On_Glitter_Loaded));
}

void Coloring_Book_Scene::On_Glitter_Loaded(classic::BitmapDataPtr picture) {
    if (exited_ || !painting_) return;
    classic::BitmapData* grid = painting_->Glitter.Glitter_Grid();
    if (picture && grid) Coloring_Page_Files::Put_Picture(*grid, *picture);
    Process_Page_Loaded();
}

void Coloring_Book_Scene::Process_Page_Loaded() {
    painting_->Load_Page(Current_Coloring_Page_);
    // The order of adding is the order of drawing: paint at the bottom, then the lines if the page
    // has them, then the stickers.
    Drawing_Canvas_Holder_->addChild(painting_->Drawing_Canvas_Bitmap());
    if (auto lines = painting_->Canvas.Get_Lines()) Drawing_Canvas_Holder_->addChild(lines);
    Drawing_Canvas_Holder_->addChild(Drawing_Canvas_Sticker);
    Drawing_Canvas_Holder_->setVisible(true);
    // After the first load the chooser opens instead of the page. The holder isn't in the scene
    // yet; closing the chooser or picking a page adds it.
    if (First_Time) {
        First_Time = false;
        Interface_Hud_->removeFromParent();
        Show_Page_Chooser();
        Update_Phase_ = "Awayting_Page_Selection_Input";
    } else {
        // Placed beneath the HUD, as Clear_Coloring_Page had taken the holder out of the scene.
        Scene_Holder_->addChildAt(Drawing_Canvas_Holder_, 0);
        Update_Phase_ = "Awayting_Interface_Input";
    }
    Remove_Cover();
}

void Coloring_Book_Scene::Load_New_Coloring_Page() {
    // Saved while Current_Coloring_Page_ still names the old page; after the clearing there would
    // be only a blank page to write.
    Save_To_File();
    Clear_Coloring_Page();
    Current_Coloring_Page_ = Next_Coloring_Page;
    Load_Canvas_From_File();
}

// Empties the page but keeps the canvas bitmap, which the next page uses again. The lines and
// other layers are detached here, and Process_Page_Loaded adds them back in their drawing order.
void Coloring_Book_Scene::Clear_Coloring_Page() {
    painting_->Glitter.Clear_Glitter_Grid();
    undo_.Disposing_Undos();
    if (auto lines = painting_->Canvas.Get_Lines()) lines->removeFromParent();
    Drawing_Canvas_Sticker->removeFromParent();
    painting_->Drawing_Canvas_Bitmap()->removeFromParent();
    stickers_->Disposing_Stickers();
    painting_->Canvas.Dispose_Canvases();
    classic::BitmapData& canvas = painting_->Canvas_Data();
    // Opaque white, the same colour that the eraser paints.
    canvas.fillRect(canvas.rect(), 0xFFFFFFFF);
    Drawing_Canvas_Holder_->removeFromParent();
}

void Coloring_Book_Scene::Save_To_File() {
    // On a slow device neither the icon nor the glitter is updated; the canvas and the stickers
    // are saved on every device.
    if (!slow_)
        Pages_Icons_Assets->Update_Icon(*Drawing_Canvas_Holder_, Current_Coloring_Page_ - 1);
    if (!slow_) Save_Glitter_Grid();
    Save_Canvas();
    Save_Stickers();
    core::Log::debug("Saving Completed");
}

void Coloring_Book_Scene::Save_Glitter_Grid() {
    if (const classic::BitmapData* grid = painting_->Glitter.Glitter_Grid())
        files_->Save_Glitter(Current_Coloring_Page_, *grid);
}

void Coloring_Book_Scene::Save_Canvas() {
    files_->Save_Canvas(Current_Coloring_Page_, painting_->Canvas_Data());
}

void Coloring_Book_Scene::Save_Stickers() {
    std::vector<Page_Sticker_Record> records;
    // The position is read from the sprite at this moment, so a sticker that was dragged is saved
    // where it lies now.
    for (const Sticker_Record& r : stickers_->Stickers())
        records.push_back({r.id, r.sprite->x(), r.sprite->y(), r.scale});
    files_->Save_Stickers(Current_Coloring_Page_, records);
}

bool Coloring_Book_Scene::Page_Open() const {
    if (!painting_ || exited_) return false;
    const std::string& p = Update_Phase_;
    // While a page is loading, the canvas may be blank or half filled, and saving it would replace
    // the child's stored page. Before the first load there is nothing to save, and when quitting
    // it has been saved already.
    return p != "Inactive" && p != "Loading_New_Page" && p != "Quiting";
}

void Coloring_Book_Scene::CloseApp() {
    // The application can close at any time, even while sheets are loading, so only a complete
    // page is written.
    if (!Page_Open()) return;
    core::Log::debug("Saving the page before the application closes");
    Save_To_File();
}

// ---- Exit ----------------------------------------------------------------------------------

void Coloring_Book_Scene::Show_Cover() {
    // Added last, the cover lies above everything else in the holder.
    if (sLoading_) Scene_Holder_->addChild(sLoading_);
}

void Coloring_Book_Scene::Remove_Cover() {
    if (sLoading_) sLoading_->removeFromParent();
}

void Coloring_Book_Scene::Remove_Input_Listeners() {
    classic::Stage& stage = nativeStage();
    for (const char* type :
         {"mouseDown", "mouseMove", "enterFrame", "mouseUp", "touchBegin", "touchMove", "touchEnd"})
        stage.removeEventListener(type, {this, kListenerTag});
    // The one-shot listener from FirstPass is still there if the scene closes before its first
    // frame.
    stage.removeEventListener("enterFrame", {this, kListenerTag + 1});
    inputListening_ = false;
}

void Coloring_Book_Scene::Remove_Sounds() {
    sound::SoundManager& sm = sound::SoundManager::shared();
    for (const Sound_Entry& entry : Sound_Table) sm.remove(entry.id);
}

// Safe to reach from several sides: the exit phases, disposeScene and the destructor. The order
// matters: input and signals are cut first, then the screens and stickers go, then the painting,
// and last the sheets they were made from.
void Coloring_Book_Scene::ExitGame(bool askForMenu) {
    if (exited_) return;
    // Set before anything is released, so that a late callback or a second call returns at once.
    exited_ = true;
    Remove_Input_Listeners();
    refocus_.disconnect();
    activated_.disconnect();
    deactivated_.disconnect();
    exiting_.disconnect();
    resized_.disconnect();
    if (Scene_Holder_) Scene_Holder_->removeFromParent();
    // The coloring sounds go from the shared manager before their asset set is released.
    if (firstPassDone_) Remove_Sounds();
    assets().purge();
    // The book can close at any stage of loading, so each part is released only if it was built.
    if (Interface_Hud_) {
        Interface_Hud_->removeFromParent();
        Interface_Hud_->Destroy();
    }
    if (ZoomSelectionScreen_) {
        ZoomSelectionScreen_->removeFromParent();
        ZoomSelectionScreen_->Destroy();
    }
    if (Page_Selection_Hud_) {
        Page_Selection_Hud_->removeFromParent();
        Page_Selection_Hud_->Dispose_Bar();
    }
    if (Pages_Icons_Assets) Pages_Icons_Assets->Kill_Me();
    // The stickers go while the sheet manager they were given still exists.
    if (stickers_) stickers_->Disposing_Stickers();
    undo_.Disposing_Undos();
    if (painting_) {
        painting_->Swatches.Dispose_Swatches();
        painting_->Canvas.Dispose_Canvases();
        painting_->Glitter.Clear_Glitter_Grid();
        painting_->Glitter.Dispose();
        painting_->Drawing_Canvas_Bitmap()->removeFromParent();
        // The shared canvas bitmap lives through every page change and is disposed only here.
        painting_->Canvas_Data().dispose();
    }
    if (Drawing_Canvas_Holder_) Drawing_Canvas_Holder_->removeChildren();
    // Slow devices have no scale sheet, and an early exit may have none of the three.
    for (auto* sheets : {Core_Assets.get(), Sticker_Assets.get(), Scale_Definition_Assets.get()})
        if (sheets) sheets->Kill_Me();
    sound::SoundManager::shared().stopAll();
    if (sLoading_) {
        sLoading_->removeFromParent();
        sLoading_->Destroy();
    }
    if (Scene_Holder_) Scene_Holder_->removeChildren();
    // The GPU layer is shown again before its renderer is started, undoing what FirstPass stopped.
    ClassicScreens::setGpuLayerVisible(true);
    ClassicScreens::startGpuRendering();
    // The destructor and disposeScene stop here, since the scene is already going away.
    if (!askForMenu) return;
    // The request for the menu waits for the GPU side's next frame, which shows that rendering
    // runs again.
    addEventListener(gpu::events::kEnterFrame,
                     core::weakBind(core::weakFrom(this), &Coloring_Book_Scene::onFinalFrame),
                     {this, kListenerTag});
}

void Coloring_Book_Scene::onFinalFrame() {
    // Removed first, so the menu is asked for once.
    removeEventListener(gpu::events::kEnterFrame, {this, kListenerTag});
    if (Final_Dispatch == "Main") dispatchEventWith(Root::LOAD_LOBBY, true);
}

void Coloring_Book_Scene::disposeScene() {
    // The book has released everything before it asks for the menu; a scene removed another
    // way (the program ending) releases what it holds here.
    if (!exited_) ExitGame(false);
}
