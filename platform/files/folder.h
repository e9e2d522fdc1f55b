#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace files {

// One folder whose files are reached by relative names ("a.png", "sub/b.xml").
// Names are checked first (see names.h); a refused name is logged as an error and the call
// gives its normal failure result. Every failure is logged; nothing throws.
class Folder {
  public:
    Folder(std::filesystem::path root, bool writable);

    // The application folder (read only) and the private storage folder of the runtime.
    static Folder app();
    static Folder storage();

    const std::filesystem::path& root() const { return root_; }
    bool writable() const { return writable_; }

    // The full path of a name; nullopt (logged) when the name is refused.
    std::optional<std::filesystem::path> resolve(std::string_view name) const;

    std::optional<std::vector<std::uint8_t>> readBytes(std::string_view name) const;
    // The file's bytes as text (UTF-8 expected, a leading byte-order mark dropped).
    std::optional<std::string> readText(std::string_view name) const;
    bool exists(std::string_view name) const;
    bool isDirectory(std::string_view name) const;

    // Whole-file writes are atomic: the new content goes to a temporary file in the same
    // folder, is synced and renamed over the target, so the file is always either the old
    // content or the new one. Missing sub-folders are created. False on failure, when the
    // old file is left as it was.
    bool writeBytes(std::string_view name, std::span<const std::uint8_t> bytes) const;
    bool writeText(std::string_view name, std::string_view text) const;
    // Deletes a file; false (logged at debug level) when it did not exist or could not go.
    bool remove(std::string_view name) const;

    // Names (relative to the root, "/"-separated, sorted) of the regular files in a
    // sub-folder ("" for the root), recursing into its sub-folders when asked.
    std::vector<std::string> list(std::string_view subfolder = "", bool recursive = false) const;

  private:
    std::filesystem::path root_;
    bool writable_;
};

// Reads a whole file at a full path without logging (safe on any thread); nullopt with a
// reason on failure.
std::optional<std::vector<std::uint8_t>> readFileBytes(const std::filesystem::path& path,
                                                       std::string* error = nullptr);

// The atomic write on a full path, for modules that keep their own paths.
bool writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         std::string* error = nullptr);

}  // namespace files
