/*
 * Loads queued folders of pictures without blocking: loadQueue lists the files, then a frame job
 * decodes one per frame and reports the ratio done. Folders must be enqueued before loadQueue, and
 * getTexture finds a picture once its file has been decoded.
 */
#include "common/FolderAssets.h"

#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/core/png_codec.h"
#include "platform/files/folder.h"

FolderAssets::~FolderAssets() {
    // The job's lambda holds a bare `this`, so it must not outlive the set.
    if (work_ != 0) core::FrameLoop::instance().remove(work_);
}

void FolderAssets::enqueue(const std::string& folder) {
    folders_.push_back(folder);
}

void FolderAssets::loadQueue(std::function<void(double ratio)> onProgress) {
    onProgress_ = std::move(onProgress);
    files::Folder app = files::Folder::app();
    for (const std::string& folder : folders_) {
        for (const std::string& file : app.list(folder, true)) {
            if (file.ends_with(".png")) pending_.push_back(file);
        }
    }
    folders_.clear();
    total_ = pending_.size();
    // A job still running simply picks up the added files. With no files at all the job still runs
    // once, to report ratio 1.
    if (work_ == 0) {
        work_ = core::FrameLoop::instance().add(
            core::FramePhase::Input, [this] { loadNext(); }, 50);
    }
}

void FolderAssets::loadNext() {
    if (!pending_.empty()) {
        std::string file = pending_.front();
        pending_.erase(pending_.begin());
        auto bytes = files::Folder::app().readBytes(file);
        std::string error;
        auto image = bytes ? core::decodePng(*bytes, &error) : std::nullopt;
        if (image) {
            // "ui/star.png" becomes "star"; without a slash, npos + 1 wraps to 0 and the whole
            // name is kept. Equal names from two folders share one entry, and the later file wins.
            std::string name = file.substr(file.find_last_of('/') + 1);
            name = name.substr(0, name.size() - 4);
            auto texture = gpu::Texture::fromImage(std::move(*image));
            texture->name = name;
            textures_[name] = texture;
        } else {
            core::Log::error("Global assets: skipped " + file +
                             (error.empty() ? "" : ": " + error));
        }
    }
    // With 4 files and 3 still pending this is 0.25; the zero case avoids dividing by 0.
    double ratio = total_ == 0 ? 1.0 : static_cast<double>(total_ - pending_.size()) / total_;
    if (pending_.empty()) {
        core::FrameLoop::instance().remove(work_);
        work_ = 0;
    }
    // The callback may drop this set; nothing of it is touched afterwards.
    auto onProgress = onProgress_;
    if (onProgress) onProgress(ratio);
}

gpu::TexturePtr FolderAssets::getTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}
