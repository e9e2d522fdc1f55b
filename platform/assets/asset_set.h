#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gpu/texture.h"
#include "platform/gpu/texture_atlas.h"
#include "platform/sound/sound.h"

namespace assets {

// A set of named assets loaded from folders, files or URLs.
//
// enqueue() takes a folder of the application folder (all its files, sub-folders
// included), a single file there, a file in private storage ("app-storage:/name") or an
// http/https URL; loadQueue() loads everything enqueued so far. Files are read and decoded
// on worker threads; their results are added on the event thread in queue order.
//
// Names are file names without folder or extension, kept apart per kind: textures
// (.png, .jpg), texture atlases (a picture with an XML or JSON atlas description of the same
// name: its entries become named textures and the picture itself is not kept as a texture),
// sounds (.mp3, .wav, .ogg), XML documents (.xml, .fnt, .pex and any other XML; a .fnt also
// registers its bitmap font under its face name) and JSON objects (.json). Loading a name
// that is already held replaces it. A file that fails is logged and skipped.
class AssetSet {
  public:
    using Progress = std::function<void(double ratio)>;

    explicit AssetSet(double scaleFactor = 1, bool useMipmaps = false);
    ~AssetSet();
    AssetSet(const AssetSet&) = delete;
    AssetSet& operator=(const AssetSet&) = delete;

    double scaleFactor() const;
    bool useMipmaps() const;

    // The set's name in warnings (its owner's name, say); without one, the addresses it was
    // given stand for it.
    void setName(std::string name);
    std::string describe() const;

    void enqueue(std::string_view address);
    std::size_t queueLength() const;

    // Loads the queue. `progress` gets a ratio in [0, 1) each time a file has been added
    // and exactly 1, once, when the whole queue has been handled, on a later frame, also for
    // an empty queue and when files failed. purge() and dispose() cancel it: no report then.
    void loadQueue(Progress progress);
    bool isLoading() const;

    // Textures: those loaded as pictures first, then the entries of the atlases. A texture,
    // atlas or sound that is missing is a warning, once per name and set (core::Log::warnOnce);
    // the caller gets null and carries on.
    std::shared_ptr<gpu::Texture> getTexture(std::string_view name) const;
    // Whether getTexture would find it; for a name that may rightly be absent (no warning).
    bool hasTexture(std::string_view name) const;
    // Every texture whose name starts with `prefix`, sorted by name (case-insensitively,
    // ties by exact text), each name once.
    std::vector<std::shared_ptr<gpu::Texture>> getTextures(std::string_view prefix = {}) const;
    std::vector<std::string> getTextureNames(std::string_view prefix = {}) const;
    std::shared_ptr<gpu::TextureAtlas> getTextureAtlas(std::string_view name) const;
    std::shared_ptr<const sound::Sound> getSound(std::string_view name) const;
    std::vector<std::string> getSoundNames(std::string_view prefix = {}) const;
    std::shared_ptr<pugi::xml_document> getXml(std::string_view name) const;
    std::shared_ptr<nlohmann::json> getObject(std::string_view name) const;

    void addTexture(const std::string& name, std::shared_ptr<gpu::Texture> texture);
    void addSound(const std::string& name, std::shared_ptr<const sound::Sound> sound);
    // Assets made in memory (tests, generated content), as if loaded under that name.
    void addTextureAtlas(const std::string& name, std::shared_ptr<gpu::TextureAtlas> atlas);
    void addXml(const std::string& name, std::shared_ptr<pugi::xml_document> document);
    void addObject(const std::string& name, std::shared_ptr<nlohmann::json> object);

    // Removing lets go of the set's hold; whoever still shows or plays the asset keeps it.
    void removeTexture(std::string_view name);
    void removeTextureAtlas(std::string_view name);
    void removeSound(std::string_view name);
    void removeXml(std::string_view name);
    void removeObject(std::string_view name);

    // Cancels every load under way, empties the queue and drops every asset. The set can
    // be filled again afterwards.
    void purge();
    // The same; for the end of the set's owner.
    void dispose();

    struct State;

  private:
    std::shared_ptr<State> state_;
};

}  // namespace assets
