#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gpu/texture.h"
#include "platform/gpu/texture_atlas.h"

namespace skeleton {

// An atlas of figure parts read from its JSON description beside a picture:
//   {"name": "Vardel_TargetGame_Assets_01", "imagePath": "texture.png",
//    "SubTexture": [{"name": "Korrub parts/head", "x": 2, "y": 2, "width": 80, "height": 64}]}
// Numbers may be written as numbers or as strings.
struct NamedAtlas {
    std::string name;       // empty when the description names none
    std::string imagePath;  // empty when it names none
    std::shared_ptr<gpu::TextureAtlas> atlas;
};

// Parts that are not whole, finite rectangles inside the picture are logged with
// `sourceName` and left out. Nothing (logged) when the description is not an object with a
// "SubTexture" list.
std::optional<NamedAtlas> readAtlasDescription(std::shared_ptr<gpu::Texture> texture,
                                               const nlohmann::json& description,
                                               std::string_view sourceName = {});
std::optional<NamedAtlas> readAtlasDescription(std::shared_ptr<gpu::Texture> texture,
                                               std::string_view descriptionText,
                                               std::string_view sourceName = {});

}  // namespace skeleton
