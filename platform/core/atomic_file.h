#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace core {

// Replaces a whole file atomically: the new content goes to a temporary file in the same
// folder, is synced and renamed over the target, and the folder is synced; the file is always
// either the old content or the new one, also when the disk fills up or the power fails. The
// folder must exist (nothing is created). False with a reason in *error on failure, when the
// old file is left as it was and no temporary file remains.
bool writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         std::string* error = nullptr);

// The temporary file a write goes through lies beside its target, named a dot, the target's
// name, this marker and as many random letters or digits (mkostemp's).
inline constexpr std::string_view kTemporaryMarker = ".tmp-";
inline constexpr std::size_t kTemporaryRandomLength = 6;

// Makes a folder's entries durable (after a file in it was created, renamed or removed).
void syncFolder(const std::filesystem::path& folder);

}  // namespace core
