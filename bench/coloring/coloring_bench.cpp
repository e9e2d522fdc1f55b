// The coloring book's painting engine beside the bare work it replaces: a painting frame of
// masked stamps against the same number of plain straight-alpha copies (classic and pixman),
// the bucket fill of the largest region, the sparkles of an idle frame, and a page load.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <vector>

#include "platform/classic/vector_art.h"
#include "platform/core/frame_loop.h"
#include "platform/core/random.h"
#include "platform/tween/tweener.h"
#include "scenes/ColoringBook/Coloring_Pages.h"
#include "scenes/ColoringBook/Coloring_Painting.h"

namespace {

constexpr int kW = 1366, kH = 768;
constexpr int kStampsPerFrame = Coloring_Painting::kMaxStampsPerFrame;

// The biggest brush: a 48-pixel soft round picture at size 1.5, prepared (72 x 72).
classic::BitmapDataPtr brushPicture() {
    auto s = classic::BitmapData::create(48, 48, true, 0);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            double d = std::hypot(x - 23.5, y - 23.5);
            double a = d <= 14 ? 1 : d >= 22 ? 0 : (22 - d) / 8;
            s->setPixel32(x, y, std::uint32_t(std::lround(a * 255)) << 24);
        }
    return s;
}

Swatch_Pictures pictures() {
    Swatch_Pictures p;
    for (auto& s : p) s = brushPicture();
    return p;
}

struct Painter {
    std::shared_ptr<classic::Sprite> holder = classic::Sprite::create();
    Coloring_Painting painting{holder, pictures(), kW, kH, 1, false};
    Painter() {
        painting.Load_Page(1);
        painting.Set_Tool(kSwatchBrush, 0x11B186, 1.5);
        // The sky: the largest region of page 1, the last one.
        painting.Choose_Coloring_Layer(sky());
    }
    core::Point sky() const { return {60, 60}; }
};

Painter& painter() {
    static Painter* p = new Painter;
    return *p;
}

// One painting frame: 10 stamps of the biggest brush along a 10-pixel move, each onto the
// canvas and the glitter layer through the region's mask.
void Frame_MaskedStamps(benchmark::State& state) {
    Painter& p = painter();
    double x = 40;
    for (auto _ : state) {
        p.painting.Stroke_Step({x, 300}, {x + 10, 300});
        x = x > 1200 ? 40 : x + 10;
        benchmark::DoNotOptimize(p.painting.Canvas_Data().pixels());
    }
    state.counters["stamps"] = 2 * kStampsPerFrame;
}
BENCHMARK(Frame_MaskedStamps)->Unit(benchmark::kMicrosecond);

// The reference: the same 20 stamps as bare straight-alpha copies by the classic bitmaps...
void Frame_PlainCopies_Classic(benchmark::State& state) {
    Painter& p = painter();
    const classic::BitmapData& swatch = p.painting.Swatches.Prepared(kSwatchBrush);
    auto canvas = classic::BitmapData::create(kW, kH, false, 0xFFFFFFFF);
    auto grid = classic::BitmapData::create(kW, kH, false, 0xFF000000);
    double x = 40;
    for (auto _ : state) {
        for (int i = 0; i < kStampsPerFrame; ++i) {
            canvas->copyPixels(swatch, swatch.rect(), {x + i, 300}, nullptr, {}, true);
            grid->copyPixels(swatch, swatch.rect(), {x + i, 300}, nullptr, {}, true);
        }
        x = x > 1200 ? 40 : x + 10;
        benchmark::DoNotOptimize(canvas->pixels());
    }
}
BENCHMARK(Frame_PlainCopies_Classic)->Unit(benchmark::kMicrosecond);

// ... and by pixman (premultiplied OVER, its fastest path).
void Frame_PlainCopies_Pixman(benchmark::State& state) {
    Painter& p = painter();
    const classic::BitmapData& swatch = p.painting.Swatches.Prepared(kSwatchBrush);
    const int sw = swatch.width(), sh = swatch.height();
    std::vector<std::uint32_t> canvas(kW * kH, 0xFFFFFFFF), grid(kW * kH, 0xFF000000);
    std::vector<std::uint32_t> src(static_cast<std::size_t>(sw * sh));
    for (std::size_t i = 0; i < src.size(); ++i) {
        std::uint32_t s = swatch.pixels()[i], a = s >> 24;
        src[i] = (a << 24) | (((s >> 16 & 0xFF) * a / 255) << 16) |
                 (((s >> 8 & 0xFF) * a / 255) << 8) | ((s & 0xFF) * a / 255);
    }
    pixman_image_t* c = pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, canvas.data(), kW * 4);
    pixman_image_t* g = pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, grid.data(), kW * 4);
    pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, sw, sh, src.data(), sw * 4);
    int x = 40;
    for (auto _ : state) {
        for (int i = 0; i < kStampsPerFrame; ++i) {
            pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, c, 0, 0, 0, 0, x + i, 300, sw, sh);
            pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, g, 0, 0, 0, 0, x + i, 300, sw, sh);
        }
        x = x > 1200 ? 40 : x + 10;
        benchmark::DoNotOptimize(canvas.data());
    }
    pixman_image_unref(s);
    pixman_image_unref(g);
    pixman_image_unref(c);
}
BENCHMARK(Frame_PlainCopies_Pixman)->Unit(benchmark::kMicrosecond);

// The bucket on the largest region of page 1 (the sky, nearly the whole page), onto the
// canvas and the glitter layer.
void BucketFill_LargestRegion(benchmark::State& state) {
    Painter& p = painter();
    p.painting.Set_Tool(kSwatchBucket, 0x7CC1D1, 1);
    for (auto _ : state) {
        p.painting.Paint_Coloring_Full(p.sky());
        benchmark::DoNotOptimize(p.painting.Canvas_Data().pixels());
    }
    p.painting.Set_Tool(kSwatchBrush, 0x11B186, 1.5);
}
BENCHMARK(BucketFill_LargestRegion)->Unit(benchmark::kMillisecond);

// An idle frame with 2,000 live sparkles: the tween engine's step and the sampling.
void IdleFrame_2000Sparkles(benchmark::State& state) {
    auto holder = classic::Sprite::create();
    Coloring_Glitter glitter(kW, kH, 1, false);
    holder->addChild(classic::Bitmap::create(classic::BitmapData::create(kW, kH, false)));
    auto& random = core::Random::instance();
    random.seed(3);
    for (auto _ : state) {
        state.PauseTiming();
        while (holder->numChildren() - 1 < 2000)
            glitter.Spawn_Glitter(*holder, random.integer(0, kW - 1), random.integer(0, kH - 1));
        state.ResumeTiming();
        core::FrameLoop::instance().runFrame();
        glitter.Update_Glitter_Grid(*holder);
    }
    state.counters["live"] = holder->numChildren() - 1;
    glitter.Clear_Glitter_Grid();
}
BENCHMARK(IdleFrame_2000Sparkles)->Unit(benchmark::kMillisecond);

// Reading a page's art once (the first time a page is opened), then a page load.
void PageLoad(benchmark::State& state) {
    Coloring_Pages::Register(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Coloring_Canvas canvas;
        canvas.Load_Page("Dimbletots", static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(canvas.Layers().data());
    }
}
BENCHMARK(PageLoad)->DenseRange(1, 6)->Unit(benchmark::kMillisecond);

// The part of a page load that rasterises the outline.
void PageLoad_OutlineOnly(benchmark::State& state) {
    Coloring_Pages::Register(static_cast<int>(state.range(0)));
    auto art = classic::VectorArt::create("Wyrmfall_Page_" + std::to_string(state.range(0)));
    auto lines =
        std::dynamic_pointer_cast<classic::DisplayObjectContainer>(art->getChildByName("Lines"));
    for (auto _ : state) {
        classic::BitmapData outline(kW, kH, true, 0);
        outline.draw(*lines->getChildAt(0), {}, nullptr, nullptr, true, classic::Quality::Best);
        benchmark::DoNotOptimize(outline.pixels());
    }
}
BENCHMARK(PageLoad_OutlineOnly)->DenseRange(1, 6)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
