#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace assets {

// Parses JSON text without exceptions; nullptr (with a reason) when it is not valid JSON.
std::shared_ptr<nlohmann::json> parseJson(std::string_view text, std::string* error = nullptr);

}  // namespace assets
