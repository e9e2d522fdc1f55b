// The six built-in pages: their regions and outline, and each painted by a seeded script
// (fills, strokes of every tool, glitter and its sparkles), saved as screenshots.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/png_codec.h"
#include "platform/core/random.h"
#include "platform/tween/tweener.h"
#include "tests/app/coloring/coloring_fixture.h"

namespace coloring_test {
namespace {

constexpr std::uint32_t kInk = 0x232323;
// The coloring book's palette, without the dark ones a child leaves for details.
constexpr std::uint32_t kColours[] = {0xF7AE88, 0xAF7C4A, 0xF8DD2E, 0xD6E42C, 0xBAD837, 0x00A950,
                                      0x11B186, 0x92D0A8, 0x7CC1D1, 0x4BBEC8, 0x007CBC, 0xB764A8,
                                      0xD19CC7, 0xD51138, 0xCC2737, 0xEA6A36, 0x4E248B, 0xA3373E};

// Swatch pictures as the interface sheets give them: a soft round brush, a grainy crayon,
// the spray's box, a speckled chalk, three stars and two glitter dots.
classic::BitmapDataPtr roundStamp(int side, double solid, double edge, int grain) {
    auto s = classic::BitmapData::create(side, side, true, 0);
    const double c = (side - 1) / 2.0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            double d = std::hypot(x - c, y - c);
            double a = d <= solid ? 1 : d >= edge ? 0 : (edge - d) / (edge - solid);
            if (grain && ((x * 7 + y * 13 + x * y) % grain) == 0) a *= 0.3;
            s->setPixel32(x, y, std::uint32_t(std::lround(a * 255)) << 24);
        }
    return s;
}

Swatch_Pictures sheetPictures() {
    Swatch_Pictures p;
    p[0] = roundStamp(48, 14, 22, 0);
    p[1] = roundStamp(36, 11, 16, 5);
    p[2] = roundStamp(64, 30, 31, 0);
    p[3] = roundStamp(44, 12, 21, 3);
    for (int k = 4; k < 9; ++k) p[static_cast<std::size_t>(k)] = roundStamp(30, 6, 14, 0);
    return p;
}

// A point well inside region k (page units): its covered pixel nearest the middle of its box.
core::Point inside(const Canvas_Layer& layer) {
    const classic::CoverageMask& m = layer.mask;
    const double cx = m.width() / 2.0, cy = m.height() / 2.0;
    double best = 1e18;
    core::Point at{-1, -1};
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x) {
            if (m.at(x, y) < 255 || m.at(x - 3, y) < 255 || m.at(x + 3, y) < 255 ||
                m.at(x, y - 3) < 255 || m.at(x, y + 3) < 255)
                continue;
            double d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            if (d < best)
                best = d, at = {double(layer.x + layer.maskX + x) + 0.5,
                                double(layer.y + layer.maskY + y) + 0.5};
        }
    return at;
}

class BuiltInPages : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        core::Random::instance().seed(static_cast<std::uint64_t>(1000 + GetParam()));
        tween::Tweener::instance().killAll();
    }
    void TearDown() override { tween::Tweener::instance().killAll(); }
};

// Each page: its regions and outline, then painted by the script and saved.
TEST_P(BuiltInPages, RegionsOutlineAndPaintedBySeededScript) {
    const int page = GetParam();
    auto holder = classic::Sprite::create();
    Coloring_Painting painting(holder, sheetPictures(), 1366, 768, 1, false);
    painting.Load_Page(page);
    const auto& layers = painting.Canvas.Layers();
    EXPECT_GE(layers.size(), 15u);
    EXPECT_LE(layers.size(), 40u);
    for (std::size_t k = 0; k < layers.size(); ++k) {
        EXPECT_EQ(layers[k].name, "p" + std::to_string(k + 1));
        core::Point p = inside(layers[k]);
        ASSERT_GE(p.x, 0) << layers[k].name << " has no inside to press on";
        // A press in the middle of a region picks that region.
        EXPECT_EQ(painting.Canvas.Select_Layer(p), static_cast<int>(k)) << layers[k].name;
    }
    holder->addChild(painting.Drawing_Canvas_Bitmap());
    auto lines = painting.Canvas.Get_Lines();
    ASSERT_TRUE(lines);
    holder->addChild(lines);
    auto& random = core::Random::instance();
    auto colour = [&] {
        return kColours[random.integer(0, static_cast<int>(std::size(kColours)) - 1)];
    };
    // Most regions filled with the bucket.
    for (const Canvas_Layer& layer : layers) {
        if (random.uniform() < 0.2) continue;
        painting.Set_Tool(kSwatchBucket, colour(), 1);
        core::Point p = inside(layer);
        if (painting.Choose_Coloring_Layer(p)) painting.Paint_Coloring_Full(p);
    }
    // Strokes with every painting tool, in the regions they start in.
    const int tools[] = {kSwatchBrush, kSwatchCrayon, kSwatchChalk, kSwatchSpray,
                         kSwatchSpray, kSwatchBrush,  kSwatchCrayon};
    const double sizes[] = {1, 0.5, 1.5};
    for (int tool : tools) {
        const Canvas_Layer& layer = layers[static_cast<std::size_t>(
            random.integer(0, static_cast<int>(layers.size()) - 1))];
        painting.Set_Tool(tool, colour(), sizes[random.integer(0, 2)]);
        core::Point p = inside(layer);
        if (!painting.Choose_Coloring_Layer(p)) continue;
        core::Point last = p;
        for (int frame = 0; frame < 90; ++frame) {
            core::Point next{p.x + 70 * std::sin(frame * 0.21) + frame * 0.6,
                             p.y + 40 * std::sin(frame * 0.33)};
            painting.Stroke_Step(last, next);
            last = next;
        }
    }
    // A rub of the eraser.
    painting.Set_Tool(kSwatchCrayon, 0xFFFFFF, 1);
    core::Point e = inside(layers.back());
    if (painting.Choose_Coloring_Layer(e)) painting.Stroke_Step(e, {e.x + 9, e.y + 3});
    // Sparkles rise from the glitter on idle frames.
    for (int frame = 0; frame < 12; ++frame) {
        painting.Update_Glitter();
        runFrames(1);
    }
    EXPECT_GT(holder->numChildren(), 2) << "no sparkle rose";

    classic::BitmapData shot(1366, 768, false, 0xFFFFFFFF);
    shot.draw(*holder);
    const char* buildDir = std::getenv("VARDEL2_BUILD_DIR");
    const std::filesystem::path dir =
        std::filesystem::path(buildDir ? buildDir : ".") / "screenshots";
    std::filesystem::create_directories(dir);
    const auto png = shot.encodePng();
    std::ofstream(dir / ("coloring_page_" + std::to_string(page) + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // The outline lies crisp above the paint and the sparkles.
    auto bitmap = std::dynamic_pointer_cast<classic::Bitmap>(lines->getChildAt(0));
    ASSERT_TRUE(bitmap);
    const classic::BitmapData& ink = *bitmap->bitmapData();
    const int ox = static_cast<int>(lines->x() + bitmap->x()),
              oy = static_cast<int>(lines->y() + bitmap->y());
    int solid = 0;
    for (int y = 0; y < ink.height(); ++y)
        for (int x = 0; x < ink.width(); ++x) {
            if (ink.getPixel32(x, y) >> 24 != 255 || ox + x >= shot.width() ||
                oy + y >= shot.height())
                continue;
            ++solid;
            // Opaque ink shows exactly as drawn, and it is the dark ink of the outline.
            const std::uint32_t p = ink.getPixel32(x, y);
            ASSERT_EQ(shot.getPixel32(ox + x, oy + y), p) << x << "," << y;
            ASSERT_LE(p & 0xFF, (kInk & 0xFF) + 2) << x << "," << y;
        }
    EXPECT_GT(solid, 10000);
}

INSTANTIATE_TEST_SUITE_P(Pages, BuiltInPages, ::testing::Range(1, 7));

}  // namespace
}  // namespace coloring_test
