// The coloring book's texture-atlas files (TextureAtlasTable): the entries read from any
// text, and the picture of each cut out of a small sheet as the sheet manager cuts it, so no
// entry can ask for more memory than the limits allow.
#include "platform/assets/xml.h"
#include "scenes/ColoringBook/TextureAtlasTable.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    static const auto sheet = classic::BitmapData::create(64, 32, true, 0xFF11B186);
    const std::string_view text = fuzz::asText(data, size);
    (void)AtlasNumber(text);
    const auto document = assets::parseXml(text);
    if (!document) return 0;
    for (const AtlasEntry& entry : ReadAtlasTable(*document)) {
        for (const classic::BitmapData* from :
             {sheet.get(), static_cast<classic::BitmapData*>(nullptr)}) {
            const auto picture = CutAtlasPicture(entry, from);
            if (!picture) continue;
            if (picture->width() > kLargestAtlasSide || picture->height() > kLargestAtlasSide)
                __builtin_trap();
            (void)picture->getPixel32(0, 0);
        }
    }
    return 0;
}
