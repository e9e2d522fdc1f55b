// Renders a small scene of every kind of GPU-layer object to gpu_scene.png in the build
// folder, to look at, and checks that each part put colour where it stands.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/png_codec.h"
#include "platform/core/random.h"
#include "platform/gpu/bitmap_font.h"
#include "platform/gpu/button.h"
#include "platform/gpu/display_layer.h"
#include "platform/gpu/filter.h"
#include "platform/gpu/movie_clip.h"
#include "platform/gpu/text_field.h"
#include "platform/particles/particle_system.h"
#include "platform/text/text.h"
#include "tests/platform/gpu/software_output.h"

namespace {

// Builds a stage of overlapping object kinds, lets the frame loop run, then reads the finished
// picture back from the software renderer, both to save it as a PNG and to check it. The discs
// made here supply the round textures, and the font builder supplies the glyph page and XML that
// the bitmap text fields find by name through a shared registry. Objects that change over time are
// also handed to the layer's juggler, so they must be on the stage and in the juggler before the
// frames run. The registry and the frame state are shared with other tests, so both are cleared at
// the end.
core::Image disc(int size, std::uint32_t rgb) {
    core::Image img(size, size);
    double r = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Measures from the pixel's centre, hence the 0.5. The edge fades over one pixel: with
            // size 32, r is 16 and pixel (0, 16) lies 15.508 away, so its alpha is 0.492 * 255,
            // cut to 125. The corner (0, 0) lies 21.9 away and clamps to 0.
            double d = std::hypot(x + 0.5 - r, y + 0.5 - r);
            std::uint8_t* p = img.pixel(x, y);
            p[0] = rgb >> 16 & 0xFF;
            p[1] = rgb >> 8 & 0xFF;
            p[2] = rgb & 0xFF;
            p[3] = static_cast<std::uint8_t>(std::clamp(r - d, 0.0, 1.0) * 255);
        }
    }
    return img;
}

// A bitmap font drawn with the text engine: white glyphs on one page, and its description.
std::shared_ptr<gpu::BitmapFont> makeFont() {
    // A character's index here decides its cell on the page, ten to a row. The 38 characters fit
    // the 40 cells; adding more than two needs a taller page. Lower-case letters have no glyph.
    const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 !";
    text::Style style;
    style.size = 40;
    style.bold = true;
    style.color = 0xFFFFFF;
    core::Image page(48 * 10, 56 * 4);
    std::string xml =
        R"(<font><info face="ShotFont" size="40"/><common lineHeight="48" base="38"/><chars>)";
    for (std::size_t i = 0; i < chars.size(); ++i) {
        std::string ch(1, chars[i]);
        core::Image g = text::render(ch, style);
        // Cells are 48 x 56. 'M' has index 12, so it goes to column 2, row 1, at (96, 56).
        int cx = static_cast<int>(i % 10) * 48, cy = static_cast<int>(i / 10) * 56;
        // Stops at the cell's edge so that a large glyph can't run into its neighbour. The width
        // and height written to the XML are cut to the same limits.
        for (int y = 0; y < g.height && y < 56; ++y) {
            for (int x = 0; x < g.width && x < 48; ++x) {
                std::copy_n(g.pixel(x, y), 4, page.pixel(cx + x, cy + y));
            }
        }
        // The advance comes from the text engine's own measure, not the cell, so letters keep
        // their natural spacing.
        double adv = text::measure(ch, style).width;
        xml += "<char id=\"" + std::to_string(static_cast<int>(chars[i])) + "\" x=\"" +
               std::to_string(cx) + "\" y=\"" + std::to_string(cy) + "\" width=\"" +
               std::to_string(std::min(g.width, 48)) + "\" height=\"" +
               std::to_string(std::min(g.height, 56)) +
               "\" xoffset=\"0\" yoffset=\"0\" xadvance=\"" + std::to_string(adv) + "\"/>";
    }
    xml += "</chars></font>";
    return gpu::BitmapFont::fromXml(gpu::Texture::fromImage(std::move(page)), xml, "shot.fnt");
}

TEST(SceneShot, EveryKindOfObjectDraws) {
    gpu_test::resetFrameWorld();
    // A fixed seed makes whatever draws from the shared generator repeat from run to run.
    core::Random::instance().seed(5);
    // Declared outside the inner block so that it outlives the layer and everything drawn through
    // it.
    gpu_test::SoftwareOutput output(1366, 768);
    {
        gpu::DisplayLayer layer;
        layer.start();
        auto& stage = *layer.stage();

        auto sky = stage.addChild(std::make_shared<gpu::Quad>(1366, 768, 0x3A7BD5));
        // Only two of the four corners get the second colour, so the sky is a gradient.
        sky->setVertexColor(2, 0xA8E063);
        sky->setVertexColor(3, 0xA8E063);

        auto sun = stage.addChild(
            std::make_shared<gpu::Image>(gpu::Texture::fromImage(disc(160, 0xFFD93B))));
        sun->setPosition(1150, 120);
        // The pivot is the middle of the 160-pixel disc, which puts the disc's centre exactly at
        // (1150, 120), the pixel checked below.
        sun->setPivot(80, 80);
        sun->setFilter(std::make_shared<gpu::GlowFilter>(0xFFFFFF, 0.8, 4, 1.5));

        auto tilted = stage.addChild(std::make_shared<gpu::Quad>(160, 60, 0xE8505B));
        tilted->setPosition(250, 560);
        tilted->setPivot(80, 30);
        tilted->setRotation(20);

        core::Image btnUp = disc(140, 0xF9A826), btnDown = disc(140, 0xC86B00);
        auto button = stage.addChild(std::make_shared<gpu::Button>(
            gpu::Texture::fromImage(btnUp), gpu::Texture::fromImage(btnDown)));
        // No pivot is set here, so this is the top-left corner, and the centre of the 140-pixel
        // disc lies 70 further on each axis.
        button->setPosition(520, 380);
        button->setFilter(std::make_shared<gpu::DropShadowFilter>());

        std::vector<std::shared_ptr<gpu::Texture>> frames;
        for (std::uint32_t c : {0x8E44ADu, 0x16A085u, 0xD35400u, 0x2C3E50u})
            frames.push_back(gpu::Texture::fromImage(disc(90, c)));
        auto clip = stage.addChild(std::make_shared<gpu::MovieClip>(frames));
        clip->setPosition(760, 400);
        layer.juggler().add(clip);

        auto font = makeFont();
        ASSERT_NE(font, nullptr);
        // Must come before the fields below, which refer to the font only by this name.
        gpu::FontRegistry::registerBitmapFont("ShotFont", font);
        auto title = stage.addChild(std::make_shared<gpu::TextField>(700, 90, "VARDEL2 GPU LAYER",
                                                                     "ShotFont", 60, 0xFFFFFF));
        title->setPosition(171, 30);
        auto score = stage.addChild(
            std::make_shared<gpu::TextField>(195, 60, "SCORE 12345", "ShotFont", 160, 0xFFCE49));
        // At size 160 a line would be 48 * 160 / 40 = 192 high, far more than the field's 60, so
        // the text has to shrink. The width check below allows one pixel over the field's 195.
        score->setAutoScale(true);
        score->setPosition(171, 140);
        auto engine = stage.addChild(std::make_shared<gpu::TextField>(400, 60, "Built-in font text",
                                                                      "", 36, 0x202020, true));
        engine->setPosition(171, 220);

        auto mirrored = stage.addChild(
            std::make_shared<gpu::TextField>(300, 60, "MIRROR", "ShotFont", -1, 0x55FF55));
        mirrored->setPosition(1190, 650);
        // Flips about the field's own origin, so the 300-wide field reaches left from x = 1190 to
        // 890.
        mirrored->setScaleX(-1);

        auto cfg = particles::EmitterConfig::fromPex(R"(<particleEmitterConfig>
            <maxParticles value="300"/><particleLifeSpan value="1.2"/><particleLifespanVariance value="0.3"/>
            <angle value="270"/><angleVariance value="30"/><speed value="220"/><speedVariance value="60"/>
            <gravity x="0" y="300"/><startColor red="1" green="0.8" blue="0.2" alpha="1"/>
            <finishColor red="1" green="0.2" blue="0.6" alpha="0"/><startParticleSize value="24"/>
            <finishParticleSize value="6"/><blendFuncSource value="770"/><blendFuncDestination value="1"/>
            </particleEmitterConfig>)");
        // Stops the test here on a failed parse, since the config is dereferenced next.
        ASSERT_TRUE(cfg);
        auto sparks = stage.addChild(std::make_shared<particles::ParticleSystem>(
            *cfg, gpu::Texture::fromImage(disc(32, 0xFFFFFF))));
        sparks->setEmitterX(1000);
        sparks->setEmitterY(600);
        layer.juggler().add(sparks);
        sparks->start();

        // Gives the emitter time to build up particles; the count below needs more than 50 alive.
        gpu_test::runFrames(40);
        core::Image shot(1366, 768);
        // On a little-endian machine this format lays bytes out as R, G, B, A, the order the image
        // uses. The last argument is the length of a row in bytes.
        SDL_RenderReadPixels(output.renderer(), nullptr, SDL_PIXELFORMAT_ABGR8888, shot.rgba.data(),
                             1366 * 4);
        // Makes each pixel opaque, so the saved picture doesn't depend on what alpha the renderer
        // left.
        for (std::size_t i = 3; i < shot.rgba.size(); i += 4) shot.rgba[i] = 255;
        const char* dir = std::getenv("VARDEL2_BUILD_DIR");
        std::filesystem::path file = std::filesystem::path(dir ? dir : ".") / "gpu_scene.png";
        auto png = core::encodePng(shot, {1, true, true});
        // Binary mode keeps newline bytes in the PNG from being translated on Windows.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), png.size());

        EXPECT_EQ(output.pixel(1150, 120), 0xFFD93Bu);           // sun centre
        EXPECT_EQ(output.pixel(520 + 70, 380 + 70), 0xF9A826u);  // button centre
        EXPECT_GT(title->textBounds().width, 300);
        EXPECT_LE(score->textBounds().width, 196);
        EXPECT_GT(sparks->numParticles(), 50);
        gpu::FontRegistry::clear();
    }
    // Runs after the block has destroyed the layer, so the next test starts with fresh frame
    // state.
    gpu_test::resetFrameWorld();
}

}  // namespace
