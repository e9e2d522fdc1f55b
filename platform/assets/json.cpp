/*
 * Parses with exceptions switched off, so bad input comes back as a discarded value, reported here
 * as null.
 */
#include "platform/assets/json.h"

namespace assets {

std::shared_ptr<nlohmann::json> parseJson(std::string_view text, std::string* error) {
    auto value = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) {
        if (error) *error = "not valid JSON";
        return nullptr;
    }
    return std::make_shared<nlohmann::json>(std::move(value));
}

}  // namespace assets
