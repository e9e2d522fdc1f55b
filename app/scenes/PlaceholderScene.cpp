#include "scenes/PlaceholderScene.h"

#include <algorithm>

#include "Root.h"
#include "Zentrova.h"
#include "platform/core/log.h"
#include "platform/gpu/button.h"
#include "platform/gpu/quad.h"
#include "platform/text/text.h"

namespace {

// The name must match exactly, including case; any other name gets the dark blue at the end.
std::uint32_t cardColor(const std::string& name) {
    if (name == "Coloring_Book_Scene") return 0xE8833A;
    if (name == "DragonRacer") return 0x3FA34D;
    if (name == "WhackAMonkey") return 0xC9443B;
    return 0x1F2A44;
}

gpu::TexturePtr labelTexture(const std::string& label, double size, std::uint32_t color) {
    text::Style style;
    style.size = size;
    style.color = color;
    style.bold = true;
    return gpu::Texture::fromImage(text::render(label, style, 2));
}

// A rounded button face in one colour with the label centred on it.
core::Image buttonFace(const std::string& label, std::uint32_t fill) {
    const int w = 300, h = 90, radius = 24;
    core::Image face(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Distance from the pixel to the nearest corner centre along each axis, 0 between the
            // corners. At (0, 0) both are 24, and 576 + 576 exceeds 576, so the pixel is skipped;
            // along the straight edges one of them is 0 and the pixel is filled.
            int dx = std::max({radius - x, x - (w - 1 - radius), 0});
            int dy = std::max({radius - y, y - (h - 1 - radius), 0});
            if (dx * dx + dy * dy > radius * radius) continue;
            std::uint8_t* p = face.pixel(x, y);
            // `fill` is 0xRRGGBB, and the pixel's bytes are red, green, blue, alpha.
            p[0] = (fill >> 16) & 0xFF;
            p[1] = (fill >> 8) & 0xFF;
            p[2] = fill & 0xFF;
            p[3] = 255;
        }
    }
    text::Style style;
    style.size = 30;
    style.color = 0x1F2A44;
    style.bold = true;
    core::Image glyphs = text::render(label, style);
    // A label larger than the face gives negative offsets; the bounds test in the loop then clips
    // it evenly on both sides.
    int ox = (w - glyphs.width) / 2, oy = (h - glyphs.height) / 2;
    for (int y = 0; y < glyphs.height; ++y) {
        for (int x = 0; x < glyphs.width; ++x) {
            int tx = ox + x, ty = oy + y;
            if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
            const std::uint8_t* g = glyphs.pixel(x, y);
            std::uint8_t* p = face.pixel(tx, ty);
            // Mixes by the glyph's alpha: 255 takes the glyph's colour, 0 keeps the face. The
            // face's own alpha is left as it is, so text cannot show in the cut-off corners.
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<std::uint8_t>((g[c] * g[3] + p[c] * (255 - g[3])) / 255);
        }
    }
    return face;
}

}  // namespace

std::shared_ptr<PlaceholderScene> PlaceholderScene::make(const std::string& name) {
    auto scene = std::make_shared<PlaceholderScene>(name);
    scene->build();
    return scene;
}

PlaceholderScene::PlaceholderScene(std::string name) {
    setName(std::move(name));
}

void PlaceholderScene::build() {
    // Added first, so that the title, the note and the button lie on top of it.
    auto card = std::make_shared<gpu::Quad>(Zentrova::STAGE_WIDTH, Zentrova::STAGE_HEIGHT,
                                            cardColor(name()));
    card->setName("card");
    addChild(card);

    auto title = std::make_shared<gpu::Image>(labelTexture(name(), 64, 0xFFFFFF));
    title->setName("title");
    // The width depends on the rendered name, so the left edge is worked out from it to centre the
    // title.
    title->setPosition((Zentrova::STAGE_WIDTH - title->width()) / 2, 150);
    addChild(title);

    auto note = std::make_shared<gpu::Image>(labelTexture("placeholder scene", 28, 0xDDE6F5));
    note->setName("note");
    note->setPosition((Zentrova::STAGE_WIDTH - note->width()) / 2, 245);
    addChild(note);

    // 150 is half of the 300-pixel face from buttonFace(), which puts the button's middle at x =
    // 171 + 512 = 683; the two must change together.
    addButton("homeButton", "Home", 171 + 512 - 150, 420,
              [this] { dispatchEventWith(Root::LOAD_LOBBY, true); });
    addEventListener(gpu::events::kAddedToStage, [this](core::Event&) { onAddedToStage(); },
                     {this, 1});
    addEventListener(Root::DISPOSE, [this](core::Event&) { onDispose(); }, {this, 2});
}

// Both faces have the same size and label and differ only in fill, so nothing shifts when the
// pressed picture is shown. The inner lambda drops the event, which the callback does not take.
void PlaceholderScene::addButton(const std::string& name, const std::string& label, double x,
                                 double y, std::function<void()> onTriggered) {
    auto up = gpu::Texture::fromImage(buttonFace(label, 0xFFD84D));
    auto down = gpu::Texture::fromImage(buttonFace(label, 0xFFB020));
    auto button = std::make_shared<gpu::Button>(up, down);
    button->setName(name);
    button->setPosition(x, y);
    button->addEventListener(gpu::events::kTriggered,
                             [onTriggered](core::Event&) { onTriggered(); });
    addChild(button);
}

// Sent from here and not from build(), because a bubbling event needs the scene to have its
// parents already in order to reach them.
void PlaceholderScene::onAddedToStage() {
    core::Log::debug("Placeholder scene " + name() + " shown");
    dispatchEventWith(Root::SCENE_LOADED, true);
}

void PlaceholderScene::onDispose() {
    // The range 0 to -1 covers all children, and `true` disposes of them as well; a second dispose
    // event would find none left.
    removeChildren(0, -1, true);
}
