// The pack's sheep, played on the GPU display layer: rising ("in1"), then struck ("hit1")
// with the data's cross-fade. Every frame is checked for gaps between the parts (the figure
// is one connected shape) and for jumps (its bounds move a little each frame); a picture
// sequence and a strip of it go to shots/sheep in the build folder, to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/assets/asset_set.h"
#include "platform/assets/load_pump.h"
#include "platform/core/frame_loop.h"
#include "platform/gpu/quad.h"
#include "platform/host/options.h"
#include "platform/host/runtime.h"
#include "platform/skeleton/factory.h"
#include "tests/tools/assetgen/rigged_figures.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kSky = 0x9AD7F0;
using figuretest::kStageHeight;
using figuretest::kStageWidth;
using figuretest::writePng;

bool isSky(const core::Image& img, int x, int y) {
    const std::uint8_t* p = img.pixel(x, y);
    return p[0] == (kSky >> 16 & 0xFF) && p[1] == (kSky >> 8 & 0xFF) && p[2] == (kSky & 0xFF);
}

// Sizes of the 8-connected shapes of non-sky pixels of a picture, largest first.
std::vector<int> shapes(const core::Image& img) {
    const int x0 = 0, y0 = 0, w = img.width, h = img.height;
    std::vector<char> seen(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    std::vector<int> sizes;
    std::vector<std::pair<int, int>> stack;
    for (int sy = 0; sy < h; ++sy) {
        for (int sx = 0; sx < w; ++sx) {
            auto at = static_cast<std::size_t>(sy * w + sx);
            if (seen[at] || isSky(img, x0 + sx, y0 + sy)) continue;
            int size = 0;
            seen[at] = 1;
            stack.push_back({sx, sy});
            while (!stack.empty()) {
                auto [cx, cy] = stack.back();
                stack.pop_back();
                ++size;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = cx + dx, ny = cy + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        auto n = static_cast<std::size_t>(ny * w + nx);
                        if (seen[n] || isSky(img, x0 + nx, y0 + ny)) continue;
                        seen[n] = 1;
                        stack.push_back({nx, ny});
                    }
                }
            }
            sizes.push_back(size);
        }
    }
    std::sort(sizes.rbegin(), sizes.rend());
    return sizes;
}

// The part of the stage around the sheep, kept for the strip.
constexpr gpu::Rect kStripBox{463, 250, 440, 330};

// Pictures of one size side by side, six to a row.
core::Image strip(const std::vector<core::Image>& pictures) {
    const int cw = pictures.front().width, ch = pictures.front().height, columns = 6;
    const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
    core::Image out(cw * columns, ch * rows);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const int ox = static_cast<int>(i % columns) * cw, oy = static_cast<int>(i / columns) * ch;
        for (int y = 0; y < ch; ++y)
            std::copy_n(pictures[i].pixel(0, y), static_cast<std::size_t>(cw) * 4,
                        out.pixel(ox, oy + y));
    }
    return out;
}

class SheepFigure : public ::testing::Test {
  protected:
    void SetUp() override {
        const fs::path folder = figuretest::figureFolder();
        if (!fs::exists(folder / "SheepSize000_skeleton.json"))
            GTEST_SKIP() << "no generated pack at " << folder;
        errors = std::make_unique<figuretest::ErrorLines>();
        std::string why;
        ASSERT_TRUE(figuretest::registerFigure(factory, "SheepSize000", &why)) << why;
    }
    void TearDown() override { errors.reset(); }
    skeleton::Factory factory;
    std::unique_ptr<figuretest::ErrorLines> errors;
};

// The way a game comes to the figure: its folder loaded into an asset set, where the picture
// and its description become an atlas and the skeleton data a JSON object.
TEST_F(SheepFigure, BuildsFromAnAssetSetOfItsFolder) {
    const char* pack = std::getenv("VARDEL2_PACK_DIR");
    ASSERT_TRUE(pack);
    host::Options options;
    options.appDir = pack;
    options.storageDir = fs::temp_directory_path() / "vardel2-sheep-figure-test";
    options.headless = true;
    host::Runtime::instance().configure(options);
    core::FrameLoop::instance().clear();
    {
        assets::AssetSet set;
        set.enqueue("textures/1x/WhackAMonkey/animations");
        bool loaded = false;
        set.loadQueue([&](double ratio) { loaded = ratio == 1.0; });
        for (int i = 0; i < 3000 && !loaded; ++i) {
            assets::waitForLoadActivity(5);
            core::FrameLoop::instance().runFrame();
        }
        ASSERT_TRUE(loaded);
        auto data = set.getObject("SheepSize000_skeleton");
        auto atlas = set.getTextureAtlas("SheepSize000_texture");
        ASSERT_TRUE(data && atlas);
        skeleton::Factory fromSet;
        ASSERT_TRUE(fromSet.addSkeletonData(*data, "SheepSize000_skeleton"));
        fromSet.addTextureAtlas(atlas, "Vardel_TargetGame_Assets_02");
        auto sheep = fromSet.buildArmature("!!Characters/SheepSize000");
        ASSERT_TRUE(sheep);
        EXPECT_EQ(sheep->display()->parts().size(), 11u);  // one picture in each slot
        sheep->gotoAndPlay("idle");
        sheep->advanceTime(0.5);
    }
    core::FrameLoop::instance().clear();
    EXPECT_TRUE(errors->empty()) << errors->first();
}

TEST_F(SheepFigure, RisesThenCrossFadesIntoBeingStruckWithoutGapsOrJumps) {
    figuretest::Capture capture;
    auto& stage = *capture.layer().stage();
    stage.addChild(std::make_shared<gpu::Quad>(kStageWidth, kStageHeight, kSky));
    auto sheep = factory.buildArmature("!!Characters/SheepSize000");
    ASSERT_TRUE(sheep);
    sheep->display()->setPosition(683, 335);  // its origin is the top of its head
    sheep->display()->setScale(1.5);
    stage.addChild(sheep->display());
    sheep->gotoAndPlay("in1");

    const fs::path out = figuretest::shotsFolder("sheep");
    std::vector<core::Image> kept;
    gpu::Rect previous;
    bool first = true;
    const int kFrames = 124;  // 1 s rising and looking around, then 1 s being struck
    for (int f = 0; f <= kFrames; ++f) {
        if (f == 60) {
            ASSERT_TRUE(sheep->gotoAndPlay("hit1"));  // the data's cross-fade
        }
        if (f > 0) sheep->advanceTime(1.0 / 60);
        capture.frame();
        const gpu::Rect box = sheep->display()->getBounds(&stage);
        // Whenever the whole sheep is on the screen, no part may stand apart from the rest.
        if (box.y > 2 && box.bottom() < kStageHeight - 2) {
            auto sizes = shapes(capture.pixels(box.grown(3, 3)));
            ASSERT_FALSE(sizes.empty()) << "frame " << f;
            int rest = 0;
            for (std::size_t i = 1; i < sizes.size(); ++i) rest += sizes[i];
            EXPECT_LE(rest, 2) << "frame " << f << ": a part stands apart (" << sizes.size()
                               << " shapes)";
        }
        if (!first) {
            for (auto [a, b] : {std::pair{box.x, previous.x},
                                {box.y, previous.y},
                                {box.right(), previous.right()},
                                {box.bottom(), previous.bottom()}})
                EXPECT_LT(std::abs(a - b), 60) << "frame " << f << " jumps";
        }
        previous = box;
        first = false;
        if (f % 6 == 0 || (f > 60 && f < 78 && f % 2 == 0))
            kept.push_back(capture.pixels(kStripBox));
        if (f % 30 == 0) writePng(capture.pixels(), out / ("frame_" + std::to_string(f) + ".png"));
    }
    writePng(strip(kept), out / "strip.png");
    EXPECT_TRUE(sheep->isComplete());
    EXPECT_TRUE(errors->empty()) << errors->first();
}

}  // namespace
