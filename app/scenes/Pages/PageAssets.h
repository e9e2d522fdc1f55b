#pragma once
// The storybook's asset sets: files and folders of the application folder queued by
// relative path, loaded in one go, then found by name (the file name without extension).
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "platform/gpu/texture.h"
#include "platform/sound/sound.h"

class PageAssets {
  public:
    virtual ~PageAssets() = default;
    // A file ("textures/1x/Pages/page1.jpg") or a whole folder ("audio/PageMusic").
    virtual void enqueue(const std::string& relativePath) = 0;
    // Loads what is queued; reports progress later (never from inside this call), the last
    // report exactly 1. Files that fail are logged and skipped.
    virtual void loadQueue(std::function<void(double ratio)> onProgress) = 0;
    // Stops a load in progress: no further reports.
    virtual void cancel() = 0;
    virtual gpu::TexturePtr getTexture(const std::string& name) const = 0;
    virtual std::shared_ptr<const sound::Sound> getSound(const std::string& name) const = 0;
    virtual std::shared_ptr<const pugi::xml_document> getXml(const std::string& name) const = 0;
    virtual void removeTexture(const std::string& name) = 0;
    virtual void purge() = 0;

    // Makes the scenes' asset sets; tests put a set of their own here.
    static std::function<std::unique_ptr<PageAssets>()> factory;
    static std::unique_ptr<PageAssets> make();
};
