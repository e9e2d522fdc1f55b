#include "platform/core/stale_temporaries.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/core/atomic_file.h"
#include "platform/core/log.h"

namespace core {
namespace fs = std::filesystem;

bool isAtomicWriteTemporary(std::string_view fileName) {
    // A dot, at least one character of the target's name, the marker, the random part.
    if (fileName.size() < 1 + 1 + kTemporaryMarker.size() + kTemporaryRandomLength) return false;
    if (fileName.front() != '.') return false;
    std::string_view random = fileName.substr(fileName.size() - kTemporaryRandomLength);
    std::string_view marker =
        fileName.substr(fileName.size() - kTemporaryRandomLength - kTemporaryMarker.size(),
                        kTemporaryMarker.size());
    if (marker != kTemporaryMarker) return false;
    return std::all_of(random.begin(), random.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

int removeStaleTemporaries(const fs::path& folder) {
    std::error_code ec;
    // The folder itself may be reached through a link (a storage folder kept elsewhere).
    if (!fs::is_directory(folder, ec)) return 0;
    int removed = 0;
    // The iterator does not descend through symbolic links to folders.
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        std::error_code statusError;
        if (!entry.is_regular_file(statusError) || entry.is_symlink(statusError)) continue;
        if (!isAtomicWriteTemporary(entry.path().filename().string())) continue;
        if (fs::remove(entry.path(), statusError)) {
            ++removed;
        } else if (statusError) {
            Log::warning("Cannot remove the stale temporary file " + entry.path().string() + ": " +
                         statusError.message());
        }
    }
    if (ec) Log::warning("Cannot look through " + folder.string() + ": " + ec.message());
    return removed;
}

}  // namespace core
