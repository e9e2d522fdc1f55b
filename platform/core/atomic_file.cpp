/*
 * Replaces a file by writing a temporary one beside it and renaming that over the target. The
 * order carries the guarantee: write, sync, close, rename, then sync the folder. A failure up to
 * the rename removes the temporary file and reports the errno text of the step that failed.
 */
#include "platform/core/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace core {
namespace fs = std::filesystem;
namespace {

std::string errnoText() {
    return std::strerror(errno);
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            // A signal arrived before any byte was written, so the same range is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

void syncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool writeFileAtomically(const fs::path& path, std::span<const std::uint8_t> bytes,
                         std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return fail("no such folder: " + folder.string());

    // For "a.txt" this is ".a.txt.tmp-XXXXXX"; mkostemp fills in the X's in place, so the string
    // must be writable. Sharing the folder keeps the rename within one file system.
    std::string temp = (folder / ("." + path.filename().string() + std::string(kTemporaryMarker) +
                                  std::string(kTemporaryRandomLength, 'X')))
                           .string();
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return fail("cannot create a temporary file: " + errnoText());
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Taken before close, which may change errno.
    std::string why = ok ? "" : "cannot write: " + errnoText();
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = "cannot close: " + errnoText();
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        why = "cannot replace the file: " + errnoText();
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return fail(why);
    }
    // The rename changed the folder's entries, which the file's own fsync does not cover.
    syncFolder(folder);
    return true;
}

}  // namespace core
