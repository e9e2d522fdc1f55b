#pragma once
#include <map>
#include <string>
#include <vector>

#include "common/GlobalAssets.h"

// The global asset set read straight from folders of the application folder: every PNG
// picture of the queued folders, one file a frame, by file name without extension. Files
// that fail to load are skipped (logged) and the load still ends with ratio 1.
class FolderAssets : public GlobalAssets {
  public:
    FolderAssets() = default;
    ~FolderAssets() override;

    void enqueue(const std::string& folder);
    void loadQueue(std::function<void(double ratio)> onProgress) override;
    gpu::TexturePtr getTexture(const std::string& name) const override;

  private:
    void loadNext();

    std::vector<std::string> folders_;
    std::vector<std::string> pending_;
    std::size_t total_ = 0;
    std::function<void(double)> onProgress_;
    std::map<std::string, gpu::TexturePtr> textures_;
    int work_ = 0;
};
