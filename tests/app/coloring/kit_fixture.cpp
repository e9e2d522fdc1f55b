/*
 * Prepares a screen-sized page holder on the shared native stage, then fills it from picture
 * sheets that load while frames run. The sheets must come first: the icon manager is prepared from
 * core_, and the painted page takes its stickers from stickers_. Loading goes through runUntil,
 * which alternates waiting for load work with running frames until a callback has set a flag. Page
 * positions go through the holder's transform to become device pixels, the same space in which the
 * stage is rendered for a picture.
 */
#include "tests/app/coloring/kit_fixture.h"

#include <fstream>

#include "Zentrova.h"
#include "builtin/builtin.h"
#include "platform/assets/load_pump.h"
#include "platform/classic/stage.h"
#include "platform/core/clock.h"
#include "platform/core/png_codec.h"
#include "platform/text/text.h"
#include "scenes/ColoringBook/ColoringGeometry.h"

namespace coloringtest {

// Plain 0xRRGGBB values without an alpha byte.
const std::vector<std::uint32_t> kPalette = {
    0xFFFFFF, 0xF7AE88, 0xAF7C4A, 0xF8DD2E, 0xD6E42C, 0xBAD837, 0x00A950, 0x11B186, 0x92D0A8,
    0x7CC1D1, 0x4BBEC8, 0x007CBC, 0x234B6B, 0x382D84, 0x4E248B, 0x76226B, 0xB764A8, 0xD19CC7,
    0xD51138, 0xCC2737, 0xA3373E, 0x762733, 0xEA6A36, 0x373737, 0x000000};

namespace {
const std::string kFolder = "textures/ColoringBookTexture/x1/";
}

KitFixture::KitFixture(int screenWidth, int screenHeight)
    : screenWidth_(screenWidth),
      screenHeight_(screenHeight),
      harness_(testsupport::HarnessOptions{
          .device = "desktop",
          .appDir = {},
          .args = {"--window", std::to_string(screenWidth) + "x" + std::to_string(screenHeight)},
          .boot = false}) {
    for (const builtin::Font& font : builtin::fonts())
        text::Fonts::registerBytes(font.bytes, std::string(font.family));
    // The viewport and the proportion scale are process-wide, so every fixture sets them again for
    // its own screen. At 1024x768 the scale and the holder's x come to 171 and -171, which moves
    // the page's left margin off the screen.
    Zentrova::setViewport(screenWidth, screenHeight);
    Zentrova::StageProportionScale =
        ColoringGeometry::stageProportionScale(screenWidth, screenHeight);
    holder_ = classic::Sprite::create();
    holder_->setScale(ColoringGeometry::holderScale(screenWidth, screenHeight));
    holder_->setX(ColoringGeometry::holderX(screenWidth, screenHeight));
    classic::Layer::instance().nativeStage().addChild(holder_);
}

// The stage belongs to a singleton that outlives the fixture. A holder left on it would still be
// drawn in the next test.
KitFixture::~KitFixture() {
    holder_->removeChildren();
    holder_->removeFromParent();
    core_.reset();
    scaler_.reset();
    stickers_.reset();
}

bool KitFixture::runUntil(const std::function<bool()>& done, double maxSeconds) {
    const double end = core::VirtualClock::instance().seconds() + maxSeconds;
    // The condition is tested before the deadline, so one that already holds runs no frame and
    // cannot time out.
    while (!done()) {
        if (core::VirtualClock::instance().seconds() > end) {
            ADD_FAILURE() << "condition not met within " << maxSeconds << " s";
            return false;
        }
        // The deadline counts virtual time, so running frames alone could use it up before the
        // real loading work is done. Waiting for load activity first gives that work its chance.
        assets::waitForLoadActivity(2);
        harness_.frames(1);
    }
    return true;
}

// Each manager gets its names before Load_Assets, and all three loads are started before the
// single wait. The callbacks write to locals of this function, which is why the wait covers every
// one of them.
void KitFixture::loadSheets() {
    bool coreDone = false, scalerDone = false, stickersDone = false;
    core_ = std::make_unique<External_PNG_Sheet_Manager>(kFolder, [&] { coreDone = true; });
    core_->Append_Assets("CB_Coloring_Interface_Elements", ".png");
    core_->Append_Assets("Page_Selection_Hud_Items", ".png");
    core_->Append_Assets("Page_Selection", ".png");
    core_->Append_Assets("Sticker_Small", ".png");
    core_->Load_Assets();
    scaler_ = std::make_unique<External_PNG_Sheet_Manager>(kFolder, [&] { scalerDone = true; });
    scaler_->Append_Assets("Scale_Defines", ".png");
    scaler_->Load_Assets();
    stickers_ = std::make_unique<External_PNG_Sheet_Manager>(kFolder, [&] { stickersDone = true; });
    stickers_->Append_Assets("Sticker_Big", ".png");
    stickers_->Load_Assets();
    ASSERT_TRUE(runUntil([&] { return coreDone && scalerDone && stickersDone; }));
}

std::unique_ptr<Page_Icon_Manager> KitFixture::loadIcons() {
    bool ready = false;
    auto icons = std::make_unique<Page_Icon_Manager>([&] { ready = true; });
    icons->Prep_Page_Icon_Manager(*core_, "Dimbletots");
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns void.
    EXPECT_TRUE(runUntil([&] { return ready; }));
    // The callback holds a reference to the local `ready`, and the manager outlives this call.
    // Clearing it keeps a later call from writing to a dead variable.
    icons->CallBack = nullptr;
    return icons;
}

core::Point KitFixture::at(double pageX, double pageY) const {
    return holder_->localToGlobal({pageX, pageY});
}

void KitFixture::show(const classic::DisplayObjectPtr& object) {
    holder_->addChild(object);
}

void KitFixture::addPaintedPage() {
    page_ = classic::Sprite::create();
    page_->addChild(
        classic::Bitmap::create(classic::BitmapData::create(1366, 768, false, 0xFFFFFFFF)));
    const struct {
        int id;
        double x, y;
    } placed[] = {{1, 520, 300}, {6, 860, 260}, {7, 690, 470}, {2, 400, 500}, {8, 1000, 470}};
    for (const auto& p : placed) {
        auto sticker = stickers_->Get_Image("Sticker_Big_" + std::to_string(p.id));
        // The listed positions are centres: a sticker 100 wide at x 520 gets its left edge at 470.
        sticker->setPosition(p.x - sticker->width() / 2, p.y - sticker->height() / 2);
        page_->addChild(sticker);
    }
    // Index 0 puts the page beneath whatever the holder already shows.
    holder_->addChildAt(page_, 0);
}

std::filesystem::path KitFixture::shot(const std::string& name) {
    const char* build = std::getenv("VARDEL2_BUILD_DIR");
    const std::filesystem::path dir =
        std::filesystem::path(build ? build : ".") / "coloring-kit-shots";
    std::filesystem::create_directories(dir);
    core::Image image = classic::Layer::instance().renderImage(screenWidth_, screenHeight_);
    const auto bytes = core::encodePng(image);
    const auto file = dir / (name + ".png");
    // The stream is a temporary that closes at the end of this statement, so the file is flushed
    // before its path is returned.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return file;
}

}  // namespace coloringtest
