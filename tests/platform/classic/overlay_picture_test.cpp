/*
 * Builds one overlay scene from gradient text with a glow, tinted vector art and striped bars
 * under a circular mask, then renders it in a single pass. Children are added from back to front,
 * the backdrop first. Two pixels around the mask are checked in code; the whole picture can also
 * be written out as a PNG to be looked at. The layer is shared, so the scene is cleared before and
 * after.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/classic/bitmap.h"
#include "platform/classic/stage.h"
#include "platform/classic/text_field.h"
#include "platform/classic/vector_art.h"

namespace classic {
namespace {

const std::string kArt = R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="200">
  <g id="sun"><circle cx="80" cy="80" r="60" fill="#ffcc00" stroke="#cc6600" stroke-width="6"/></g>
  <g id="hill"><path d="M0 200 Q150 60 300 200 Z" fill="#33aa44"/></g>
  <g id="Lines"><line x1="0" y1="196" x2="300" y2="196" stroke="#222222" stroke-width="4"/></g>
</svg>)";

// A text filled with a gradient: the gradient picture takes the text picture's alpha.
std::shared_ptr<Bitmap> gradientText(const std::string& words, double size) {
    auto field = TextField::create();
    TextFormat f;
    f.size = size;
    f.bold = true;
    // The letters' colour never reaches the result, since just their alpha is copied below.
    f.color = 0xFFFFFF;
    field->setFormat(f);
    field->setAutoSize(AutoSize::Left);
    field->setText(words);
    int w = static_cast<int>(std::ceil(field->width())) + 4,
        h = static_cast<int>(std::ceil(field->height())) + 4;
    auto letters = BitmapData::create(w, h, true, 0);
    letters->draw(*field, Matrix::translation(1, 0), nullptr, nullptr, false, Quality::Best);
    auto band = Shape::create();
    GradientFill g;
    g.colors = {0xFF3366, 0xFFDD00, 0x33CCFF};
    g.alphas = {1, 1, 1};
    g.ratios = {0, 128, 255};
    // The quarter turn makes the colours run from top to bottom, with the middle one at ratio 128
    // of 255, about half way down.
    g.matrix = GradientFill::gradientBox(w, h, 3.14159265 / 2);
    band->graphics().beginGradientFill(g);
    band->graphics().drawRect(0, 0, w, h);
    auto fill = BitmapData::create(w, h, true, 0);
    fill->draw(*band);
    // Replaces the band's solid alpha with that of the letters and leaves its colours alone. Both
    // bitmaps are w x h, so the pixels line up one to one.
    fill->copyChannel(*letters, letters->rect(), {0, 0}, kAlpha, kAlpha);
    return Bitmap::create(fill, true);
}

TEST(OverlayPicture, GradientTextGlowMaskAndVectorArt) {
    Layer& layer = Layer::instance();
    layer.overlay().removeChildren();
    layer.nativeStage().removeChildren();

    auto backdrop = Sprite::create();
    GradientFill sky;
    sky.radial = true;
    sky.colors = {0xFFFFFF, 0x6699FF};
    sky.alphas = {1, 1};
    sky.ratios = {0, 255};
    sky.matrix = GradientFill::gradientBox(1366, 768);
    backdrop->graphics().beginGradientFill(sky);
    backdrop->graphics().drawRoundRect(20, 20, 1326, 728, 80);
    layer.overlay().addChild(backdrop);

    auto title = gradientText("Gradient text with a glow", 64);
    title->setPosition(120, 60);
    title->setFilters({GlowFilter{0x220066, 1, 8, 8, 4, 2}});
    layer.overlay().addChild(title);

    ASSERT_TRUE(VectorArt::registerSvg(
        "Overlay_Art", {reinterpret_cast<const std::uint8_t*>(kArt.data()), kArt.size()}));
    auto art = VectorArt::create("Overlay_Art");
    art->setPosition(120, 260);
    art->setScale(1.5);
    art->getChildByName("hill")->setColorTransform(ColorTransform::tint(0x8844CC));
    layer.overlay().addChild(art);

    auto masked = Sprite::create();
    for (int i = 0; i < 8; ++i) {
        masked->graphics().beginFill(i % 2 ? 0xFF6600 : 0x0066FF);
        masked->graphics().drawRect(i * 50, 0, 50, 300);
    }
    masked->setPosition(800, 260);
    auto circle = Shape::create();
    circle->graphics().beginFill(0x000000);
    circle->graphics().drawCircle(200, 150, 140);
    // The same position as the stripes puts the circle's centre at (1000, 410), the middle of
    // their 400 x 300 area.
    circle->setPosition(800, 260);
    layer.overlay().addChild(circle);
    masked->setMask(circle);
    masked->setFilters({DropShadowFilter{8, 45, 0x000000, 0.6, 10, 10, 1, 2}});
    layer.overlay().addChild(masked);

    core::Image picture = layer.renderImage(1366, 768);
    // Outside the mask's circle nothing of the stripes shows; inside they do.
    const std::uint8_t* inside = picture.pixel(1000, 410);
    EXPECT_EQ(inside[3], 255);
    // The point is at x 200 of the stripes, right where the fourth, orange, meets the fifth, blue.
    // Either colour is therefore accepted, told apart by red and blue as both have green 0x66.
    EXPECT_TRUE((inside[0] == 255 && inside[2] == 0) || (inside[0] == 0 && inside[2] == 255));
    const std::uint8_t* corner = picture.pixel(810, 270);  // in the stripes' box, off the circle
    EXPECT_FALSE(corner[0] == 255 && corner[1] == 0x66 && corner[2] == 0);

    // Nothing is written unless the variable is set. Binary mode keeps the PNG's bytes from being
    // changed by newline translation.
    if (const char* dir = std::getenv("VARDEL2_BUILD_DIR")) {
        auto png = core::encodePng(picture);
        std::ofstream(std::string(dir) + "/classic-overlay.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()),
                   static_cast<std::streamsize>(png.size()));
    }
    layer.overlay().removeChildren();
}

}  // namespace
}  // namespace classic
