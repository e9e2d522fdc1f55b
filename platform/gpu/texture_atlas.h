#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gpu/texture.h"

namespace gpu {

// Named parts of one texture, read from an atlas description.
//
// Parsing functions for the asset loader (stable interface):
//   TextureAtlas::fromXml(texture, xmlText)   XML: root <TextureAtlas imagePath="...">
//       with <SubTexture name x y width height [frameX frameY frameWidth frameHeight]/>.
//   TextureAtlas::fromJson(texture, jsonText) the same fields in JSON: an object holding a
//       "SubTexture" array (at the top, or inside "TextureAtlas" or "ATLAS") and optionally
//       "imagePath"; numbers may be written as numbers or as strings.
//   TextureAtlas::imagePathOfXml / imagePathOfJson: the picture a description names.
// A broken description gives nullptr and one logged error naming `sourceName`; a broken
// entry (no name, negative size) is skipped with a logged error.
class TextureAtlas {
  public:
    TextureAtlas(std::shared_ptr<Texture> texture) : texture_(std::move(texture)) {}

    static std::shared_ptr<TextureAtlas> fromXml(std::shared_ptr<Texture> texture,
                                                 std::string_view xmlText,
                                                 std::string_view sourceName = {});
    static std::shared_ptr<TextureAtlas> fromJson(std::shared_ptr<Texture> texture,
                                                  std::string_view jsonText,
                                                  std::string_view sourceName = {});
    // True when the text looks like an atlas description of that form.
    static bool isXmlAtlas(std::string_view xmlText);
    static std::optional<std::string> imagePathOfXml(std::string_view xmlText);
    static std::optional<std::string> imagePathOfJson(std::string_view jsonText);

    void addRegion(const std::string& name, Rect region, std::optional<Rect> frame = std::nullopt);
    void removeRegion(const std::string& name);

    // The named part, or null (not logged: callers that must have it log with their context).
    std::shared_ptr<Texture> getTexture(const std::string& name) const;
    // Every part whose name starts with `prefix`, sorted by name.
    std::vector<std::shared_ptr<Texture>> getTextures(std::string_view prefix = {}) const;
    std::vector<std::string> getNames(std::string_view prefix = {}) const;

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    std::size_t size() const { return entries_.size(); }

  private:
    std::shared_ptr<Texture> texture_;
    std::map<std::string, std::shared_ptr<Texture>> entries_;
};

}  // namespace gpu
