// Race level files: LevelFile::read on any document, then the world built from it and
// scrolled for a few seconds at full speed, so every tile of the file is placed through the
// pools at least once. The first byte picks the level (its pool sizes and background).
#include <string>

#include "games/DragonRacer/RaceWorld.h"
#include "platform/assets/xml.h"
#include "platform/core/image.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

// The floors decide the tile width; every other picture may be absent (it then shows
// nothing), which keeps the target small and fast.
std::shared_ptr<assets::AssetSet> floorPictures() {
    auto set = std::make_shared<assets::AssetSet>();
    for (const char* name : {"Platform", "caveWater"}) {
        core::Image image(600, 160);
        auto texture = gpu::Texture::fromImage(std::move(image));
        texture->name = name;
        set->addTexture(name, texture);
    }
    return set;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    fuzz::Reader in(data, size);
    const int level = 1 + in.byte() % 2;
    const std::string text(in.rest());
    auto doc = assets::parseXml(text);
    if (!doc) return 0;
    const auto file = LevelFile::read(doc, "fuzz");
    if (file) {
        for (int i = 0; i < file->lastTile(); ++i) {
            const LevelFile::Tile& tile = file->tile(i);
            (void)tile.whole("point");
            (void)tile.real("y");
            (void)tile.objects();
        }
    }
    static const auto pictures = floorPictures();
    auto world = RaceWorld::make(pictures, level, "Sablewing", doc);
    // The world refuses exactly the files the reader refuses.
    if (file.has_value() != (world != nullptr)) __builtin_trap();
    if (!world) return 0;
    world->scrollSpeed = RaceWorld::MAX_SPEED;
    for (int step = 0; step < 240; ++step) world->updateTiles(1.0 / 60);
    return 0;
}
