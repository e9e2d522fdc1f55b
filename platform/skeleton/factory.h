#pragma once
// The skeletal animation runtime: figures built from bones, slots with pictures from an
// atlas, and animations with keyframes, cross-fades and frame events (the data format is
// docs/skeleton-format.md).
//
//   Factory        holds skeleton data and part atlases by name and builds armatures
//   Armature       one figure: bones, pose, frame events, its ArmatureDisplay
//   AnimationState what an armature plays: gotoAndPlay, cross-fades, completion, time scale
//   WorldClock     advances a set of armatures by the time its owner gives
//
// Built on the GPU display layer (platform/gpu) and the tween module's eases.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gpu/texture.h"
#include "platform/gpu/texture_atlas.h"
#include "platform/skeleton/armature.h"
#include "platform/skeleton/atlas_description.h"
#include "platform/skeleton/skeleton_data.h"

namespace skeleton {

class Factory {
  public:
    Factory() = default;
    ~Factory();
    Factory(const Factory&) = delete;
    Factory& operator=(const Factory&) = delete;

    // Parses and registers skeleton data under its own "name" (or `sourceName` when it has
    // none), replacing data of the same name. False (logged) when it does not parse.
    bool addSkeletonData(const nlohmann::json& json, std::string_view sourceName = {});
    void addSkeletonData(std::shared_ptr<const SkeletonData> data, std::string name = {});
    void removeSkeletonData(std::string_view name);
    std::shared_ptr<const SkeletonData> skeletonData(std::string_view name) const;

    // Registers an atlas of parts under `name`, replacing an atlas of the same name: figures
    // built afterwards take the new one's parts, figures built before keep theirs.
    void addTextureAtlas(std::shared_ptr<gpu::TextureAtlas> atlas, std::string name);
    // The same from a picture and its JSON description, under the description's "name"
    // (or `sourceName` when it has none). False (logged) when it does not parse.
    bool addTextureAtlas(std::shared_ptr<gpu::Texture> texture, const nlohmann::json& description,
                         std::string_view sourceName = {});
    void removeTextureAtlas(std::string_view name);
    std::shared_ptr<gpu::TextureAtlas> textureAtlas(std::string_view name) const;

    // Builds the armature of that name from the newest data that has one, in its first pose
    // (the rest pose; nothing plays yet). Each part is taken from the armature's own atlas
    // when that is registered and has it, else from the newest registered atlas that has it;
    // a part found nowhere is logged and not drawn. Null (logged) for an unknown name.
    ArmaturePtr buildArmature(std::string_view armatureName) const;

    // Lets go of every data set and atlas (armatures already built keep what they use).
    void dispose();

  private:
    struct NamedData {
        std::string name;
        std::shared_ptr<const SkeletonData> data;
    };
    struct RegisteredAtlas {
        std::string name;
        std::shared_ptr<gpu::TextureAtlas> atlas;
    };
    std::vector<NamedData> data_;           // oldest first
    std::vector<RegisteredAtlas> atlases_;  // oldest first
};

}  // namespace skeleton
