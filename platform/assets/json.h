#pragma once
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace assets {

// Parses JSON text without exceptions; nullptr (with a reason) when it is not valid JSON.
std::shared_ptr<nlohmann::json> parseJson(std::string_view text, std::string* error = nullptr);

}  // namespace assets
