// Bitmap font descriptions (AngelCode XML): gpu::BitmapFont::fromXml, and laying text out
// in the font as a text field does.
#include "platform/gpu/bitmap_font.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    static const auto page = gpu::Texture::fromImage(core::Image(64, 64));
    std::string_view text = fuzz::asText(data, size);
    (void)gpu::BitmapFont::faceOfXml(text);
    auto font = gpu::BitmapFont::fromXml(page, text, "fuzz.fnt");
    if (!font) return 0;
    for (bool autoScale : {false, true}) {
        auto layout = font->arrange("Abc de\nf ghij AV", 120, 40, gpu::BitmapFont::kNativeSize,
                                    gpu::HAlign::Center, gpu::VAlign::Center, autoScale);
        (void)layout;
        layout =
            font->arrange("Abc", 50, 20, 30, gpu::HAlign::Right, gpu::VAlign::Bottom, autoScale);
    }
    return 0;
}
