// Texture atlas descriptions, XML and JSON: gpu::TextureAtlas, and the pixels of every entry
// as a filtered image copies them.
#include "platform/gpu/texture_atlas.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

// A null atlas means the text was refused, which is a valid outcome.
void use(const std::shared_ptr<gpu::TextureAtlas>& atlas) {
    if (!atlas) return;
    for (const auto& name : atlas->getNames()) {
        auto t = atlas->getTexture(name);
        // A listed name that cannot be looked up breaks the atlas's own promise, so trap to make
        // the fuzzer report it.
        if (!t) __builtin_trap();
        gpu::Rect drawn = t->drawnRect();
        (void)drawn;
        core::Image pixels = t->copyPixels();
        (void)pixels;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    // Built once and shared by later inputs, since only the description varies.
    static const auto page = gpu::Texture::fromImage(core::Image(64, 32));
    std::string_view text = fuzz::asText(data, size);
    // Only a brace as the very first byte selects JSON; leading white space sends the text to the
    // XML side.
    if (!text.empty() && text.front() == '{') {
        (void)gpu::TextureAtlas::imagePathOfJson(text);
        use(gpu::TextureAtlas::fromJson(page, text, "fuzz.json"));
    } else {
        (void)gpu::TextureAtlas::isXmlAtlas(text);
        (void)gpu::TextureAtlas::imagePathOfXml(text);
        use(gpu::TextureAtlas::fromXml(page, text, "fuzz.xml"));
    }
    return 0;
}
