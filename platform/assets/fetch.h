#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/http.h"

namespace assets {

// Where a load address points. Addresses are names in the application folder
// ("textures/1x/Help/Help.jpg"), names in private storage behind "app-storage:/", or
// http/https URLs. Anything else is refused.
struct Address {
    enum class Kind { AppFile, StorageFile, Http };
    Kind kind = Kind::AppFile;
    std::filesystem::path path;  // files
    std::string url;             // downloads
    std::string text;            // as given
};

inline constexpr std::string_view kStoragePrefix = "app-storage:/";

// Resolves an address; nullopt (logged) when it is refused.
std::optional<Address> resolveAddress(std::string_view address);

// The asset name of an address: its file name without folders, query or extension.
std::string nameOfAddress(std::string_view address);
// The lower-case extension with its dot (".png"), or "".
std::string extensionOfAddress(std::string_view address);

// One file being fetched and decoded. `decode` runs on a worker thread with the file's
// bytes and returns an error text ("" when it succeeded); the event thread reads the state
// once `ready` is set.
struct Fetch {
    using Decode = std::function<std::string(std::vector<std::uint8_t>&& bytes)>;

    std::atomic<bool> ready{false};
    std::atomic<bool> cancelled{false};
    std::string error;
    net::Http::RequestId request = 0;

    static std::shared_ptr<Fetch> start(const Address& address, Decode decode,
                                        const net::HttpOptions& options = {});
    // Stops the download; a decode under way finishes but nobody reads it.
    void cancel();

    // Whether the result may be taken now. Headless, where time is virtual, a file of the
    // application folder or of private storage is waited for (decoding is then as good as
    // instant, so a load takes the same frames on a busy machine as on an idle one);
    // downloads and windowed runs never wait.
    bool readyOnThisFrame();
};

// How many files a loader applies per frame headless: loads take a fixed number of frames
// (a progress bar still moves), whatever the machine's speed. Every frame that shows a moved
// progress bar is drawn again by the software renderer (about 20 ms for a full-stage picture),
// so fewer, fuller frames start the program sooner: 16 loads the global set in two frames.
inline constexpr std::size_t kHeadlessFilesPerFrame = 16;
bool loadsFollowVirtualTime();

}  // namespace assets
