#pragma once
// PageAssets read from the application folder. The files are read when the load's
// completion comes round on the tween engine's next step, so a global stop also drops a
// load still pending.
#include <map>
#include <vector>

#include "platform/tween/tweener.h"
#include "scenes/Pages/PageAssets.h"

class FolderAssets : public PageAssets {
  public:
    ~FolderAssets() override;
    void enqueue(const std::string& relativePath) override;
    void loadQueue(std::function<void(double ratio)> onProgress) override;
    void cancel() override;
    gpu::TexturePtr getTexture(const std::string& name) const override;
    std::shared_ptr<const sound::Sound> getSound(const std::string& name) const override;
    std::shared_ptr<const pugi::xml_document> getXml(const std::string& name) const override;
    void removeTexture(const std::string& name) override;
    void purge() override;

  private:
    void loadFile(const std::string& relativePath);
    std::vector<std::string> queue_;
    tween::TweenHandle pending_;
    std::map<std::string, gpu::TexturePtr> textures_;
    std::map<std::string, std::shared_ptr<const sound::Sound>> sounds_;
    std::map<std::string, std::shared_ptr<const pugi::xml_document>> xmls_;
};
