// The coloring book from the menu: its start-up order, the phases each press and release
// leads to, the Home and Page latch, the loading cover before a save or a page switch, the
// exit back to the menu, the quit that keeps the page, and the page on a wide screen.
#include <gtest/gtest.h>

#include <fstream>

#include "Zentrova.h"
#include "platform/classic/stage.h"
#include "platform/core/png_codec.h"
#include "platform/files/folder.h"
#include "platform/host/host.h"
#include "platform/sound/sound_manager.h"
#include "scenes/ColoringBook/ColoringInterface/CB_Interface_HUD.h"
#include "scenes/ColoringBook/ColoringInterface/CB_Loading_Screen.h"
#include "scenes/ColoringBook/ColoringInterface/CB_Page_Selection.h"
#include "scenes/ColoringBook/Coloring_Painting.h"
#include "scenes/ColoringBook/Coloring_Stickers.h"
#include "tests/app/coloring/scene_fixture.h"
#include "utils/ClassicScreens.h"

namespace coloringscene {
namespace {

const char* const kInputEvents[] = {"mouseDown",  "mouseMove", "enterFrame", "mouseUp",
                                    "touchBegin", "touchMove", "touchEnd"};

// Counts lines, not occurrences: a line holding the text twice adds one.
int count(const testsupport::Harness& harness, std::string_view text) {
    int n = 0;
    for (const std::string& line : harness.logLines())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

class BookFlow : public SceneFixture {};

TEST_F(BookFlow, StartsWithItsSoundsThenSceneLoadedThenTheSheetsAndOpensOnTheChooser) {
    boot();
    // The flags start at the opposite of what is expected, so a value that was not recorded can't
    // pass for a right one.
    struct AtLoaded {
        bool seen = false, assetsLoaded = false, hudBuilt = true, gpuRendering = true;
        std::vector<std::string> missing;
    } at;
    // Registered before openBook, because the event fires while that call runs its frames and the
    // state has to be read at that moment.
    root()->addEventListener(
        Root::SCENE_LOADED,
        [&](core::Event&) {
            auto b = book();
            if (!b || at.seen) return;
            at.seen = true;
            at.assetsLoaded = b->assetsLoaded();
            at.hudBuilt = b->Interface_Hud() != nullptr;
            at.gpuRendering = ClassicScreens::gpuRendering();
            // Every coloring sound of the book's set is in the shared manager by now.
            for (const auto& entry : Coloring_Book_Scene::Sound_Table)
                if (b->assetSet()->getSoundNames(entry.asset).size() > 0 &&
                    !sound::SoundManager::shared().has(entry.id))
                    at.missing.push_back(entry.id);
        },
        {}, 100);
    openBook();
    ASSERT_TRUE(at.seen);
    EXPECT_TRUE(at.assetsLoaded) << "the sounds load before \"sceneLoaded\"";
    EXPECT_FALSE(at.hudBuilt) << "the sheets load after \"sceneLoaded\"";
    EXPECT_FALSE(at.gpuRendering);
    // The message is evaluated only on failure, when the list has a first element.
    EXPECT_TRUE(at.missing.empty()) << at.missing.front();

    auto b = book();
    EXPECT_EQ(b->Current_Coloring_Page(), 1);
    EXPECT_EQ(b->Page_Selection_Hud()->parent(), b->Scene_Holder().get());
    EXPECT_TRUE(b->Page_Selection_Hud()->Get_Active());
    // A null parent means the object exists but is off the display list, so it isn't drawn.
    EXPECT_EQ(b->Interface_Hud()->parent(), nullptr);
    EXPECT_EQ(b->Drawing_Canvas_Holder()->parent(), nullptr) << "page 1 loaded but not shown";
    EXPECT_EQ(b->sLoading()->parent(), nullptr);
    EXPECT_EQ(b->Scene_Holder()->parent(), &classic::Layer::instance().nativeStage());
    EXPECT_EQ(b->Selected_Color(), 7);
    EXPECT_DOUBLE_EQ(b->Selected_Scale(), 1);
    EXPECT_EQ(b->Max_Undos(), 4);
    EXPECT_FALSE(b->camSave()) << "the desktop has no picture library";
    EXPECT_FALSE(ClassicScreens::gpuRendering());
    // A 1366 x 768 screen: the page at scale 1 from x 0.
    EXPECT_DOUBLE_EQ(b->Scene_Holder()->scaleX(), 1);
    EXPECT_DOUBLE_EQ(b->Scene_Holder()->x(), 0);
}

TEST_F(BookFlow, EachPressLeadsToItsPhaseAndItsReleaseBack) {
    boot();
    openBook();
    closeChooser();
    auto b = book();
    const int region = largestRegion();
    ASSERT_GE(region, 0);
    // largestRegion accepts only a region where regionPoint, with the same default room, finds a
    // point, so the optional holds one here.
    const core::Point inside = *regionPoint(region);
    struct Row {
        const char* what;
        core::Point tool;  // tapped first (none when x is negative)
        core::Point press;
        const char* during;
        const char* after;
    };
    const Row rows[] = {
        {"brush on a region", kBrush, inside, "Painting", "Awayting_Interface_Input"},
        {"crayon on a region", kCrayon, inside, "Painting", "Awayting_Interface_Input"},
        {"chalk on a region", kChalk, inside, "Painting", "Awayting_Interface_Input"},
        {"spray on a region", kSpray, inside, "Painting", "Awayting_Interface_Input"},
        {"eraser on a region", kEraser, inside, "Painting", "Awayting_Interface_Input"},
        {"bucket on a region", kBucket, inside, "Painting_Full", "Awayting_Interface_Input"},
        {"the colour strip", {-1, 0}, kSwatch2, "Scrolling", "Awayting_Interface_Input"},
        {"Home, released elsewhere",
         {-1, 0},
         kHome,
         "Awayting_Interface_Input",
         "Awayting_Interface_Input"},
        {"the sticker strip", kSticker, kThumb0, "Scrolling", "Awayting_Interface_Input"},
        {"a sticker on the page", {-1, 0}, kCentre, "Update_Stickers", "Awayting_Interface_Input"},
    };
    // The rows share one book and build on each other. A row without a tool keeps the one before
    // it, and the last row needs the sticker that the row above it left at the page centre.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.tool.x >= 0) tapPage(row.tool);
        h->frames(1);
        pressPage(row.press);
        EXPECT_EQ(b->Update_Phase(), row.during);
        h->frames(2);
        // Home released on itself would leave the book, so that row lets go at the page centre.
        // The others let go one unit lower, as in 683, 384 to 683, 385, which the sticker strip
        // still takes as a tap.
        releasePage(row.press.x == kHome.x ? kCentre : core::Point{row.press.x, row.press.y + 1});
        EXPECT_EQ(b->Update_Phase(), row.after);
        h->frames(1);
    }
    // The sticker strip's tap left one sticker at the page centre, which the last row picked
    // and dropped again.
    EXPECT_EQ(b->Stickers()->Stickers().size(), 1u);
    EXPECT_DOUBLE_EQ(b->Stickers()->Stickers()[0].sprite->x(), 683);
}

TEST_F(BookFlow, HomeAndPageActOnlyWhenPressAndReleaseFallOnThem) {
    boot();
    openBook();
    closeChooser();
    auto b = book();
    tapPage(kSticker);  // presses on the empty page then do nothing
    h->frames(1);
    struct Row {
        core::Point press, release;
        const char* latch;
        const char* phase;
    };
    // The first six rows leave the phase as it was, so they can follow one another; the last opens
    // the chooser and has to stay last. A press on Home released on Page, or the other way round,
    // does nothing although both ends are buttons.
    const Row rows[] = {
        {kHome, kCentre, "Home", "Awayting_Interface_Input"},
        {kCentre, kHome, "Nothing", "Awayting_Interface_Input"},
        {kPages, kCentre, "Page", "Awayting_Interface_Input"},
        {kCentre, kPages, "Nothing", "Awayting_Interface_Input"},
        {kHome, kPages, "Home", "Awayting_Interface_Input"},
        {kPages, kHome, "Page", "Awayting_Interface_Input"},
        {kPages, kPages, "Page", "Awayting_Page_Selection_Input"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.press.x) + " to " + std::to_string(row.release.x));
        pressPage(row.press);
        EXPECT_EQ(b->First_Down(), row.latch);
        releasePage(row.release);
        EXPECT_EQ(b->Update_Phase(), row.phase);
        h->frames(1);
    }
    EXPECT_EQ(b->Page_Selection_Hud()->parent(), b->Scene_Holder().get());
    EXPECT_EQ(b->Interface_Hud()->parent(), nullptr);
    EXPECT_EQ(b->Drawing_Canvas_Holder()->parent(), nullptr);
    closeChooser();
    // With the chooser closed and the HUD back, Home is now tried with both ends of the touch on
    // it.
    pressPage(kHome);
    releasePage(kHome);
    EXPECT_EQ(b->Update_Phase(), "ExitToMain") << "the release's frame hops on";
}

TEST_F(BookFlow, TheLoadingCoverShowsForAFrameBeforeAPageSwitchAndBeforeTheExit) {
    boot();
    openBook();
    auto b = book();
    // Saves are compared with this count, so any logged while the book opened don't matter. The
    // page switch brings it to one more and the exit to two more.
    const int savesBefore = count(*h, "Saving Completed");
    pressPage(iconCentre(2));
    releasePage(iconCentre(2));
    // The release's frame hops one phase on and is drawn with the cover (black at its
    // corner); nothing has been saved yet.
    EXPECT_EQ(b->Update_Phase(), "NewPage");
    EXPECT_EQ(screenPixel({20, 20}), 0x000000u);
    EXPECT_EQ(count(*h, "Saving Completed"), savesBefore);
    // The cover has had its frame on the screen, and the save runs in this next one. Saving
    // already in the release's frame would break the check above.
    h->frames(1);
    EXPECT_EQ(count(*h, "Saving Completed"), savesBefore + 1) << "page 1 saved on the switch";
    ASSERT_TRUE(runUntil([&] { return b->Update_Phase() == "Awayting_Interface_Input"; }));
    EXPECT_EQ(b->Current_Coloring_Page(), 2);
    EXPECT_EQ(b->sLoading()->parent(), nullptr);
    // The corner is no longer black, which shows that the cover is gone from the picture and not
    // just from the display list.
    EXPECT_NE(screenPixel({20, 20}), 0x000000u);

    pressPage(kHome);
    releasePage(kHome);
    EXPECT_EQ(b->Update_Phase(), "ExitToMain");
    EXPECT_EQ(screenPixel({20, 20}), 0x000000u);
    EXPECT_EQ(count(*h, "Saving Completed"), savesBefore + 1);
    h->frames(1);
    EXPECT_EQ(count(*h, "Saving Completed"), savesBefore + 2);
    EXPECT_EQ(b->Update_Phase(), "Quiting");
}

TEST_F(BookFlow, TheExitLeavesNoListenerRestartsGpuRenderingAndAsksForTheMenuOnce) {
    boot();
    int lobbyRequests = 0;
    root()->addEventListener(
        Root::LOAD_LOBBY, [&](core::Event&) { ++lobbyRequests; }, {}, 100);
    openBook();
    // A weak pointer, because a shared one held here would keep the book alive and the expiry
    // check below would fail.
    std::weak_ptr<Coloring_Book_Scene> weak = book();
    closeChooser();
    EXPECT_FALSE(ClassicScreens::gpuRendering());
    pressPage(kHome);
    releasePage(kHome);
    // The book's own clean-up is checked after these two frames, before the wait for the menu, so
    // the menu's start can't hide a late one.
    h->frames(2);
    EXPECT_TRUE(ClassicScreens::gpuRendering());
    EXPECT_TRUE(ClassicScreens::gpuLayerVisible());
    classic::Stage& stage = classic::Layer::instance().nativeStage();
    for (const char* type : kInputEvents) EXPECT_FALSE(stage.hasEventListener(type)) << type;
    EXPECT_EQ(stage.numChildren(), 0);
    for (const auto& entry : Coloring_Book_Scene::Sound_Table)
        EXPECT_FALSE(sound::SoundManager::shared().has(entry.id)) << entry.id;
    ASSERT_TRUE(
        runUntil([] { return root()->activeScene() && root()->activeScene()->name() == "Menu"; }));
    // The extra second gives a repeated request time to show up; without it a second one could
    // come after the count was read.
    h->wait(1);
    EXPECT_EQ(lobbyRequests, 1);
    EXPECT_TRUE(weak.expired()) << "the book is gone once the menu is back";
    EXPECT_TRUE(h->logged("Saving Completed"));
}

TEST_F(BookFlow, LeavingFromTheFirstChooserSavesPageOneAsLoaded) {
    boot();
    openBook();
    tapPage(chooserHome());
    ASSERT_TRUE(
        runUntil([] { return root()->activeScene() && root()->activeScene()->name() == "Menu"; }));
    const files::Folder storage(storage_.path(), false);
    for (const char* file : {"Dimbletots_Page_1.png", "Dimbletots_Glitter_1.png",
                             "Dimbletots_Sticker_1.xml", "CBPageIconSaved_Dimbletots_1.png"})
        EXPECT_TRUE(storage.exists(file)) << file;
    // A file that can't be read becomes an empty string and so fails the comparison.
    EXPECT_EQ(storage.readText("Dimbletots_Sticker_1.xml").value_or(""), "<Stickers>\n</Stickers>");
}

TEST_F(BookFlow, ClosingTheProgramWithAPageOpenKeepsThePage) {
    boot();
    openBook();
    closeChooser();
    const int region = largestRegion();
    const core::Point from = *regionPoint(region);
    // The stroke is as long as regionPoint's default room, 40, so it keeps to the region. Its 8
    // moves are 5 units apart, and the pixel read below, 10 along, is where the second one lands.
    stroke(from, {from.x + 40, from.y});
    const std::uint32_t painted = canvasPixel({from.x + 10, from.y});
    // On a pixel still white the later comparison would also pass for a page that was saved
    // unpainted.
    ASSERT_NE(painted, 0xFFFFFFFFu);
    h->key("back");
    EXPECT_TRUE(h->exited());
    const auto bytes = files::Folder(storage_.path(), false).readBytes("Dimbletots_Page_1.png");
    ASSERT_TRUE(bytes.has_value()) << "the page was saved before the program ended";
    const auto image = core::decodePng(*bytes);
    ASSERT_TRUE(image.has_value());
    const std::uint8_t* c = image->pixel(int(from.x + 10), int(from.y));
    // The decoded bytes come in the order R, G, B and are packed under a full alpha to match
    // getPixel32: F7, AE, 88 would give 0xFFF7AE88.
    EXPECT_EQ(0xFF000000u | std::uint32_t(c[0]) << 16 | std::uint32_t(c[1]) << 8 | c[2], painted);
}

TEST_F(BookFlow, SoundsDroppedInTheBackgroundBeforeTheyLoadedAreLoadedAgain) {
    boot();
    root()->activeScene()->dispatchEventWith(Root::LOAD_COLOR, true);
    ASSERT_TRUE(runUntil([] { return book() != nullptr; }));
    // The sounds may already be loaded when the book first shows, and then there is no unfinished
    // load to drop. The state is noted before the program is deactivated, so that the checks for a
    // dropped load run only when there was one.
    const bool loadedAlready = book()->assetsLoaded();
    h->deactivate();
    h->wait(0.5);
    if (!loadedAlready) {
        EXPECT_TRUE(h->logged("Coloring sounds dropped while in the background"));
        EXPECT_FALSE(book()->assetsLoaded());
        EXPECT_NE(book()->Update_Phase(), "Awayting_Page_Selection_Input");
    }
    h->activate();
    ASSERT_TRUE(runUntil([] { return book()->Update_Phase() == "Awayting_Page_Selection_Input"; }));
    EXPECT_TRUE(book()->assetsLoaded());
    EXPECT_TRUE(sound::SoundManager::shared().has("ColoringMusic"));
    EXPECT_TRUE(sound::SoundManager::shared().isPlaying("ColoringMusic"));
}

TEST_F(BookFlow, ThePageIsFittedAgainWhenTheWindowChangesSize) {
    boot("desktop", {"--window", "1366x768"});
    openBook();
    closeChooser();
    EXPECT_DOUBLE_EQ(book()->Scene_Holder()->x(), 0);
    // The desktop's screen follows the window (never narrower than at start-up).
    h->host().setWindowSize(1920, 1080);
    h->frames(2);
    // The page is scaled by height: 1080 / 768 is 1.40625. It is then 1366 * 1.40625 = 1920.9375
    // wide, 0.9375 more than the window, and half of that hangs over on the left, giving -0.46875.
    // In page units that is 0.3333, the StageProportionScale checked below.
    EXPECT_DOUBLE_EQ(book()->Scene_Holder()->scaleX(), 1.40625);
    EXPECT_NEAR(book()->Scene_Holder()->x(), -0.46875, 1e-9);
    EXPECT_NEAR(Zentrova::StageProportionScale, 0.3333, 1e-3);
    // Home is still where a finger finds it.
    pressPage(kHome);
    releasePage(kHome);
    EXPECT_EQ(book()->Update_Phase(), "ExitToMain");
}

TEST_F(BookFlow, AWideScreenShowsTheWholePageCentredWithHomeAndTheToolsOnIt) {
    boot("wide-2x1");
    openBook();
    closeChooser();
    auto b = book();
    // Scaled by height, 1000 / 768, the page is about 1778.6 wide and leaves about 110.7 free on
    // each side of the 2000. Filling the width would take a scale of 2000 / 1366 and make the page
    // about 1124 high, which would cut off part of it.
    EXPECT_NEAR(b->Scene_Holder()->scaleX(), 1000.0 / 768, 1e-9);
    EXPECT_NEAR(b->Scene_Holder()->x(), (2000 - 1366 * 1000.0 / 768) / 2, 1e-6);
    // Home, at 226, 703 on the page, lands near device pixel 405, 915.
    for (core::Point p : {kHome, kPages, kBrush, kEraser, kZoom, kMoreClosed}) {
        const core::Point d = device(p);
        EXPECT_GE(d.x, 0);
        EXPECT_LT(d.x, 2000);
        EXPECT_GE(d.y, 0);
        EXPECT_LT(d.y, 1000);
    }
    // Home still leads out.
    pressPage(kHome);
    releasePage(kHome);
    EXPECT_EQ(b->Update_Phase(), "ExitToMain");
}

}  // namespace
}  // namespace coloringscene
