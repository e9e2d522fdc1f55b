/*
 * Loads pictures, sounds and XML files from the application folder and hands them out by name.
 * Paths collect in `queue_` until `loadQueue` schedules one delayed call, which reads them in a
 * single pass through `loadFile` and then reports 1.0. The getters find a file's content after
 * that call has run, and give null before it.
 */
#include "scenes/Pages/FolderAssets.h"

#include <turbojpeg.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/core/png_codec.h"
#include "platform/host/runtime.h"

namespace fs = std::filesystem;

std::function<std::unique_ptr<PageAssets>()> PageAssets::factory;

// A factory that has been set replaces the folder reader for every caller of `make`.
std::unique_ptr<PageAssets> PageAssets::make() {
    if (factory) return factory();
    return std::make_unique<FolderAssets>();
}

namespace {

// A file that cannot be opened gives an empty vector, which the decoders then have to reject.
std::vector<std::uint8_t> readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Reads the header first, because the image must have its final size before the pixels are written
// into it. A failure in either step gives no image, and the handle is freed on all these paths.
std::optional<core::Image> decodeJpeg(const std::vector<std::uint8_t>& bytes) {
    tjhandle jpeg = tjInitDecompress();
    int w = 0, h = 0, sub = 0, space = 0;
    std::optional<core::Image> image;
    if (tjDecompressHeader3(jpeg, bytes.data(), bytes.size(), &w, &h, &sub, &space) == 0) {
        core::Image decoded(w, h);
        if (tjDecompress2(jpeg, bytes.data(), bytes.size(), decoded.rgba.data(), w, 0, h, TJPF_RGBA,
                          0) == 0)
            image = std::move(decoded);
    }
    tjDestroy(jpeg);
    return image;
}

}  // namespace

FolderAssets::~FolderAssets() {
    // The pending call captures a bare `this`, so it must not outlive the object.
    cancel();
}

void FolderAssets::enqueue(const std::string& relativePath) {
    queue_.push_back(relativePath);
}

// A second call before the first has run replaces it: the first callback is dropped, but its paths
// are still queued and are read by the second.
void FolderAssets::loadQueue(std::function<void(double ratio)> onProgress) {
    cancel();
    pending_ = tween::Tweener::instance().delayedCall(0, [this, onProgress] {
        // The paths move to a local list, so anything enqueued from `onProgress` belongs to the
        // next load.
        std::vector<std::string> queue = std::move(queue_);
        queue_.clear();
        const fs::path root = host::Runtime::instance().appDir();
        for (const std::string& entry : queue) {
            std::error_code ec;
            // A folder entry stands for the regular files directly in it; subfolders are not
            // entered.
            if (fs::is_directory(root / entry, ec)) {
                std::vector<std::string> files;
                for (const auto& f : fs::directory_iterator(root / entry, ec))
                    if (f.is_regular_file())
                        files.push_back(entry + "/" + f.path().filename().string());
                // Directory order is unspecified, and for equal names the later file wins. Sorted,
                // "a.jpg" comes before "a.png", so the texture "a" is the PNG.
                std::sort(files.begin(), files.end());
                for (const auto& f : files) loadFile(f);
            } else {
                loadFile(entry);
            }
        }
        // Reported even when files were missing or did not decode, so callers must check what the
        // getters return.
        if (onProgress) onProgress(1.0);
    });
}

void FolderAssets::cancel() {
    pending_.kill();
}

// Stores a file under its name without folder and extension: "audio/cat.mp3" becomes "cat". Files
// of one kind therefore need distinct names across folders, while a picture and a sound may share
// one. Extensions are compared exactly, in lower case; others are skipped without a message.
void FolderAssets::loadFile(const std::string& relativePath) {
    const fs::path path = host::Runtime::instance().appDir() / relativePath;
    const std::string ext = path.extension().string();
    const std::string name = path.stem().string();
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        core::Log::error("assets: missing file " + relativePath);
        return;
    }
    if (ext == ".png" || ext == ".jpg") {
        auto bytes = readAll(path);
        auto image = ext == ".png" ? core::decodePng(bytes) : decodeJpeg(bytes);
        if (!image) {
            core::Log::error("assets: picture does not decode: " + relativePath);
            return;
        }
        auto texture = gpu::Texture::fromImage(std::move(*image));
        texture->name = name;
        textures_[name] = texture;
    } else if (ext == ".mp3" || ext == ".wav" || ext == ".ogg") {
        if (auto s = sound::Sound::load(path)) sounds_[name] = s;
    } else if (ext == ".xml") {
        auto doc = std::make_shared<pugi::xml_document>();
        if (doc->load_file(path.c_str()))
            xmls_[name] = doc;
        else
            core::Log::error("assets: XML does not parse: " + relativePath);
    }
}

gpu::TexturePtr FolderAssets::getTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}
std::shared_ptr<const sound::Sound> FolderAssets::getSound(const std::string& name) const {
    auto it = sounds_.find(name);
    return it == sounds_.end() ? nullptr : it->second;
}
std::shared_ptr<const pugi::xml_document> FolderAssets::getXml(const std::string& name) const {
    auto it = xmls_.find(name);
    return it == xmls_.end() ? nullptr : it->second;
}
void FolderAssets::removeTexture(const std::string& name) {
    textures_.erase(name);
}
// Cancelling comes first so that a pending load cannot refill the maps; its callback is then not
// called.
void FolderAssets::purge() {
    cancel();
    queue_.clear();
    textures_.clear();
    sounds_.clear();
    xmls_.clear();
}
