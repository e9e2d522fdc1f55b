#pragma once
#include <filesystem>
#include <string_view>

namespace core {

// Whether a file name is exactly one of the atomic write's temporaries (atomic_file.h): a dot,
// the target's name, ".tmp-" and six letters or digits, as mkostemp fills them in.
bool isAtomicWriteTemporary(std::string_view fileName);

// Removes the temporaries that writers killed mid-write left behind in a folder and its
// sub-folders, so they do not pile up. Only regular files whose names match are removed;
// symbolic links inside it are neither removed nor followed, so nothing outside the folder
// is touched.
// Call it at start-up, before anything writes into the folder. Returns how many went.
int removeStaleTemporaries(const std::filesystem::path& folder);

}  // namespace core
