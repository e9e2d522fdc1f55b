/*
 * Keeps skeleton data sets and part atlases in two lists in order of registration, and joins them
 * into armatures. Registering under a name already held drops the old entry and appends the new
 * one, so a replacement also becomes the newest. A lookup by name can then match one entry at
 * most, while buildArmature searches from the newest end. Textures are picked during the build, so
 * the atlases have to be registered before it.
 */
#include "platform/skeleton/factory.h"

#include <algorithm>
#include <set>

#include "platform/core/log.h"

namespace skeleton {

Factory::~Factory() = default;

bool Factory::addSkeletonData(const nlohmann::json& json, std::string_view sourceName) {
    auto data = SkeletonData::fromJson(json, sourceName);
    if (!data) return false;
    addSkeletonData(data, data->name.empty() ? std::string(sourceName) : data->name);
    return true;
}

void Factory::addSkeletonData(std::shared_ptr<const SkeletonData> data, std::string name) {
    if (!data) return;
    if (name.empty()) name = data->name;
    removeSkeletonData(name);
    data_.push_back({std::move(name), std::move(data)});
}

void Factory::removeSkeletonData(std::string_view name) {
    std::erase_if(data_, [name](const NamedData& d) { return d.name == name; });
}

std::shared_ptr<const SkeletonData> Factory::skeletonData(std::string_view name) const {
    for (const auto& d : data_)
        if (d.name == name) return d.data;
    return nullptr;
}

void Factory::addTextureAtlas(std::shared_ptr<gpu::TextureAtlas> atlas, std::string name) {
    if (!atlas) return;
    removeTextureAtlas(name);
    atlases_.push_back({std::move(name), std::move(atlas)});
}

bool Factory::addTextureAtlas(std::shared_ptr<gpu::Texture> texture,
                              const nlohmann::json& description, std::string_view sourceName) {
    auto atlas = readAtlasDescription(std::move(texture), description, sourceName);
    if (!atlas) return false;
    addTextureAtlas(atlas->atlas, atlas->name.empty() ? std::string(sourceName) : atlas->name);
    return true;
}

void Factory::removeTextureAtlas(std::string_view name) {
    std::erase_if(atlases_, [name](const RegisteredAtlas& a) { return a.name == name; });
}

std::shared_ptr<gpu::TextureAtlas> Factory::textureAtlas(std::string_view name) const {
    for (const auto& a : atlases_)
        if (a.name == name) return a.atlas;
    return nullptr;
}

ArmaturePtr Factory::buildArmature(std::string_view armatureName) const {
    for (auto d = data_.rbegin(); d != data_.rend(); ++d) {
        // Points into this data set, which is why d->data is handed to the Armature along with the
        // reference.
        const ArmatureData* armature = d->data->armature(armatureName);
        if (!armature) continue;
        // An atlas that is named but not registered gives null here, and the search goes straight
        // to the registered ones.
        auto preferred = armature->atlas.empty() ? nullptr : textureAtlas(armature->atlas);
        std::vector<std::vector<std::shared_ptr<gpu::Texture>>> textures;
        // Part names already reported, so a part used by several displays is logged once per
        // build.
        std::set<std::string, std::less<>> missing;
        for (const SlotData& slot : armature->slots) {
            auto& pictures = textures.emplace_back();
            for (const DisplayData& display : slot.displays) {
                std::shared_ptr<gpu::Texture> texture;
                if (!display.part.empty()) {
                    if (preferred) texture = preferred->getTexture(display.part);
                    // Does not run when the preferred atlas had the part, and stops at the first
                    // hit.
                    for (auto a = atlases_.rbegin(); !texture && a != atlases_.rend(); ++a)
                        texture = a->atlas->getTexture(display.part);
                    if (!texture && missing.insert(display.part).second)
                        core::Log::error("skeleton: armature '" + armature->name + "': part '" +
                                         display.part + "' is in no registered atlas");
                }
                // A texture that was not found is stored as null, not skipped: textures[i][j] has
                // to stay matched to slots[i].displays[j].
                pictures.push_back(std::move(texture));
            }
        }
        return std::make_shared<Armature>(d->data, *armature, std::move(textures));
    }
    core::Log::error("skeleton: no armature '" + std::string(armatureName) + "' in the data");
    return nullptr;
}

void Factory::dispose() {
    data_.clear();
    atlases_.clear();
}

}  // namespace skeleton
