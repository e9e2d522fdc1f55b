// XML documents of the asset loader: assets::parseXml and assets::canonicalXml.
#include "platform/assets/xml.h"

#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto doc = assets::parseXml(fuzz::asText(data, size), &error);
    if (!doc) return 0;
    std::string text = assets::canonicalXml(*doc);
    for (const auto& child : doc->document_element().children()) (void)assets::canonicalXml(child);
    // Reading the canonical text again must be as safe as reading the original.
    if (auto again = assets::parseXml(text, &error)) (void)assets::canonicalXml(*again);
    return 0;
}
