/*
 * Puts a whole buffer into a ".tmp" file beside the target, which the rename replaces once the
 * bytes are written and the file has closed cleanly.
 */
#include "tools/assetgen/src/util.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace assetgen {

bool writeFileAtomically(const std::string& path, const void* data, std::size_t size) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    const std::string temp = path + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    // fclose stands first in the test so that the file is closed even after a short write.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, path, ec);
    return !ec;
}

}  // namespace assetgen
