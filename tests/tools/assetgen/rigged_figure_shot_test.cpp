// The pack's sheep, played on the GPU display layer: rising ("in1"), then struck ("hit1")
// with the data's cross-fade. Every frame is checked for gaps between the parts (the figure
// is one connected shape) and for jumps (its bounds move a little each frame); a picture
// sequence and a strip of it go to shots/sheep in the build folder, to look at.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/assets/asset_set.h"
#include "platform/assets/load_pump.h"
#include "platform/core/clock.h"
#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/core/png_codec.h"
#include "platform/gpu/display_layer.h"
#include "platform/gpu/quad.h"
#include "platform/host/options.h"
#include "platform/host/runtime.h"
#include "platform/skeleton/factory.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kSky = 0x9AD7F0;
constexpr int kWidth = 1366, kHeight = 768;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

fs::path figureFolder() {
    const char* pack = std::getenv("VARDEL2_PACK_DIR");
    return fs::path(pack ? pack : "pack") / "textures/1x/WhackAMonkey/animations";
}

struct Capture {
    Capture() {
        core::FrameLoop::instance().clear();
        core::VirtualClock::instance().reset();
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_XRGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        host::Runtime::instance().setOutput(nullptr, renderer);
        host::Runtime::instance().setOutputSize(kWidth, kHeight);
        layer = std::make_unique<gpu::DisplayLayer>();
        layer->start();
    }
    ~Capture() {
        layer.reset();
        host::Runtime::instance().setOutput(nullptr, nullptr);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        core::FrameLoop::instance().clear();
        core::VirtualClock::instance().reset();
    }
    void frame() { core::FrameLoop::instance().runFrame(); }
    // The pixels of a rectangle of the last frame (the whole output by default).
    core::Image pixels(gpu::Rect box = {0, 0, kWidth, kHeight}) const {
        const int x0 = std::clamp(static_cast<int>(box.x), 0, kWidth);
        const int y0 = std::clamp(static_cast<int>(box.y), 0, kHeight);
        const int x1 = std::clamp(static_cast<int>(std::ceil(box.right())), x0, kWidth);
        const int y1 = std::clamp(static_cast<int>(std::ceil(box.bottom())), y0, kHeight);
        core::Image img(x1 - x0, y1 - y0);
        for (int y = y0; y < y1; ++y) {
            auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
            for (int x = x0; x < x1; ++x) {
                std::uint8_t* p = img.pixel(x - x0, y - y0);
                p[0] = static_cast<std::uint8_t>(row[x] >> 16);
                p[1] = static_cast<std::uint8_t>(row[x] >> 8);
                p[2] = static_cast<std::uint8_t>(row[x]);
                p[3] = 255;
            }
        }
        return img;
    }
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    std::unique_ptr<gpu::DisplayLayer> layer;
};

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

void writePng(const core::Image& img, const fs::path& file) {
    core::PngOptions fast;
    fast.compressionLevel = 1;
    fast.opaque = true;
    fast.upFilterOnly = true;
    auto bytes = core::encodePng(img, fast);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

class SheepFigure : public ::testing::Test {
  protected:
    void SetUp() override {
        const fs::path folder = figureFolder();
        if (!fs::exists(folder / "SheepSize000_skeleton.json"))
            GTEST_SKIP() << "no generated pack at " << folder;
        auto png = readFile(folder / "SheepSize000_texture.png");
        auto page = core::decodePng(
            std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
        ASSERT_TRUE(page);
        core::Log::setEcho(false);
        logId = core::Log::addObserver([this](core::LogLevel level, std::string_view line) {
            if (level == core::LogLevel::Error) complaints.emplace_back(line);
        });
        ASSERT_TRUE(factory.addTextureAtlas(
            gpu::Texture::fromImage(std::move(*page)),
            nlohmann::json::parse(readFile(folder / "SheepSize000_texture.json")),
            "SheepSize000_texture"));
        ASSERT_TRUE(factory.addSkeletonData(
            nlohmann::json::parse(readFile(folder / "SheepSize000_skeleton.json")),
            "SheepSize000_skeleton"));
    }
    void TearDown() override {
        core::Log::removeObserver(logId);
        core::Log::setEcho(true);
    }
    skeleton::Factory factory;
    std::vector<std::string> complaints;
    int logId = 0;
};

TEST_F(SheepFigure, HasTheTargetFiguresAnimationsAndParts) {
    auto atlas = factory.textureAtlas("Vardel_TargetGame_Assets_02");
    ASSERT_TRUE(atlas);
    for (const auto& name : atlas->getNames())
        EXPECT_TRUE(name.starts_with("Sheep Parts/")) << name;
    auto sheep = factory.buildArmature("!!Characters/SheepSize000");
    ASSERT_TRUE(sheep);
    for (const char* name : {"idle", "idle2"}) {
        ASSERT_TRUE(sheep->gotoAndPlay(name, skeleton::kNoFade)) << name;
        sheep->advanceTime(30);
        EXPECT_FALSE(sheep->isComplete()) << name << " loops";
    }
    for (const char* name : {"in1", "in2", "out1", "out2", "hit1", "hit2"}) {
        ASSERT_TRUE(sheep->gotoAndPlay(name, skeleton::kNoFade)) << name;
        EXPECT_FALSE(sheep->isComplete()) << name;
        sheep->advanceTime(3);
        EXPECT_TRUE(sheep->isComplete()) << name << " ends";
    }
    EXPECT_TRUE(complaints.empty()) << complaints.front();
}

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
    EXPECT_TRUE(complaints.empty()) << complaints.front();
}

TEST_F(SheepFigure, RisesThenCrossFadesIntoBeingStruckWithoutGapsOrJumps) {
    Capture capture;
    auto& stage = *capture.layer->stage();
    stage.addChild(std::make_shared<gpu::Quad>(kWidth, kHeight, kSky));
    auto sheep = factory.buildArmature("!!Characters/SheepSize000");
    ASSERT_TRUE(sheep);
    sheep->display()->setPosition(683, 335);  // its origin is the top of its head
    sheep->display()->setScale(1.5);
    stage.addChild(sheep->display());
    sheep->gotoAndPlay("in1");

    const fs::path out =
        fs::path(std::getenv("VARDEL2_BUILD_DIR") ? std::getenv("VARDEL2_BUILD_DIR") : ".") /
        "shots/sheep";
    fs::create_directories(out);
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
        if (box.y > 2 && box.bottom() < kHeight - 2) {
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
    EXPECT_TRUE(complaints.empty()) << complaints.front();
}

}  // namespace
