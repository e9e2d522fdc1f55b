// The promotion list (its checks before caching, its version and the entries kept), the
// promotion's configuration file and its options file, all from outside the program.
#include <pugixml.hpp>

#include "tests/fuzz/fuzz_input.h"
#include "utils/MoreApps.h"
#include "utils/PromotionConfig.h"
#include "utils/clsOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    const std::string text(fuzz::asText(data, size));
    pugi::xml_document list;
    if (list.load_buffer(text.data(), text.size())) {
        (void)MoreApps::versionOf(list);
        (void)MoreApps::listRefusal(list, "http://127.0.0.1:8642/moreapps_kx_en.xml");
        (void)MoreApps::appsFromList(list);
    }
    std::string error;
    (void)PromotionConfig::parse(text, &error);
    (void)clsOptions::parse(text);
    return 0;
}
