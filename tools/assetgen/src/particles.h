#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace assetgen {

// The usual particle-designer .pex XML: root particleEmitterConfig, <texture name=.../>, then
// one element per emitter field in name order. A number becomes value="...", an object its
// attributes ({"x":..,"y":..} for vectors, {"red":..,"green":..,"blue":..,"alpha":..} for colours).
std::string pexXml(const std::string& textureFile, const nlohmann::json& emitter);

}  // namespace assetgen
