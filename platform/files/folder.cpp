/*
 * Turns relative names into paths under one root and does the file work there. A name is checked
 * before the disk is touched: resolve logs a refusal, while exists and isDirectory simply answer
 * false. Whole-file reading and writing go through two free functions that hand back a reason and
 * log nothing themselves; the class methods add the name to that reason and log it. Filesystem
 * queries use the error-code overloads, so a disk failure becomes a return value and not an
 * exception.
 */
#include "platform/files/folder.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "platform/core/atomic_file.h"
#include "platform/core/log.h"
#include "platform/files/names.h"
#include "platform/host/runtime.h"

namespace files {
namespace fs = std::filesystem;
namespace {

std::string quoted(std::string_view name) {
    std::string out = "'";
    // A refused name may hold a newline, which would split the log entry: "a\nb" is shown as
    // 'a?b'. The unsigned cast keeps UTF-8 bytes, negative where char is signed, from being
    // replaced too.
    for (char c : name) out += (static_cast<unsigned char>(c) < 0x20) ? '?' : c;
    return out + "'";
}

}  // namespace

bool writeFileAtomically(const fs::path& path, std::span<const std::uint8_t> bytes,
                         std::string* error) {
    fs::path folder = path.parent_path();
    // A bare file name has an empty parent path, which cannot be created as a folder; "." means
    // the current directory.
    if (folder.empty()) folder = ".";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        if (error) *error = "cannot create folder: " + ec.message();
        return false;
    }
    return core::writeFileAtomically(path, bytes, error);
}

std::optional<std::vector<std::uint8_t>> readFileBytes(const fs::path& path, std::string* error) {
    std::error_code ec;
    // On some systems a folder opens as a stream and fails only when read, so it is told apart
    // first.
    if (fs::is_directory(path, ec)) {
        if (error) *error = "it is a folder";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = fs::exists(path, ec) ? "not readable" : "no such file";
        return std::nullopt;
    }
    // Block reads: a byte-by-byte stream iterator costs milliseconds on a page-sized picture.
    // The size is only a first guess, so a file that grows or shrinks meanwhile reads whole.
    std::vector<std::uint8_t> bytes;
    const auto expected = fs::file_size(path, ec);
    // The extra byte lets the first read run into the end of the file: 1000 bytes are asked for as
    // 1001, 1000 arrive, the stream stops and no second block is allocated.
    std::size_t block = ec ? std::size_t{1} << 16 : static_cast<std::size_t>(expected) + 1;
    while (in) {
        const std::size_t had = bytes.size();
        bytes.resize(had + block);
        in.read(reinterpret_cast<char*>(bytes.data() + had), static_cast<std::streamsize>(block));
        // Cuts the block back to what arrived, so the zero filling from resize never reaches the
        // caller.
        bytes.resize(had + static_cast<std::size_t>(in.gcount()));
        block = std::size_t{1} << 16;
    }
    // Reaching the end sets the eof and fail bits but not bad, so bad means a real read error; the
    // partial bytes are then dropped.
    if (in.bad()) {
        if (error) *error = "read error";
        return std::nullopt;
    }
    return bytes;
}

Folder::Folder(fs::path root, bool writable) : root_(std::move(root)), writable_(writable) {}

Folder Folder::app() {
    return Folder(host::Runtime::instance().appDir(), false);
}
Folder Folder::storage() {
    return Folder(host::Runtime::instance().storageDir(), true);
}

std::optional<fs::path> Folder::resolve(std::string_view name) const {
    std::string why = refusalReason(name);
    if (!why.empty()) {
        core::Log::error("files: refused the name " + quoted(name) + ": " + why);
        return std::nullopt;
    }
    // Joining an absolute path would discard root_ altogether, so this line relies on the check
    // above having refused a leading slash. The file itself need not exist.
    return root_ / fs::path(std::string(name));
}

std::optional<std::vector<std::uint8_t>> Folder::readBytes(std::string_view name) const {
    auto path = resolve(name);
    if (!path) return std::nullopt;
    std::string why;
    auto bytes = readFileBytes(*path, &why);
    if (!bytes) core::Log::error("files: cannot read " + quoted(name) + ": " + why);
    return bytes;
}

std::optional<std::string> Folder::readText(std::string_view name) const {
    auto bytes = readBytes(name);
    if (!bytes) return std::nullopt;
    std::size_t skip = 0;
    if (bytes->size() >= 3 && (*bytes)[0] == 0xEF && (*bytes)[1] == 0xBB && (*bytes)[2] == 0xBF) {
        skip = 3;
    }
    return std::string(bytes->begin() + static_cast<std::ptrdiff_t>(skip), bytes->end());
}

bool Folder::exists(std::string_view name) const {
    if (!isSafeName(name)) return false;
    std::error_code ec;
    return fs::exists(root_ / fs::path(std::string(name)), ec);
}

bool Folder::isDirectory(std::string_view name) const {
    if (!isSafeName(name)) return false;
    std::error_code ec;
    return fs::is_directory(root_ / fs::path(std::string(name)), ec);
}

bool Folder::writeBytes(std::string_view name, std::span<const std::uint8_t> bytes) const {
    auto path = resolve(name);
    if (!path) return false;
    if (!writable_) {
        core::Log::error("files: cannot write " + quoted(name) + ": the folder is read only");
        return false;
    }
    std::string why;
    if (!writeFileAtomically(*path, bytes, &why)) {
        core::Log::error("files: cannot write " + quoted(name) + ": " + why);
        return false;
    }
    return true;
}

bool Folder::writeText(std::string_view name, std::string_view text) const {
    // Passes a view of the caller's characters, without a copy, a terminator or any newline
    // conversion.
    return writeBytes(name,
                      std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool Folder::remove(std::string_view name) const {
    auto path = resolve(name);
    if (!path) return false;
    if (!writable_) {
        core::Log::error("files: cannot delete " + quoted(name) + ": the folder is read only");
        return false;
    }
    std::error_code ec;
    // fs::remove would also delete an empty folder, so folders are turned away first.
    if (fs::is_directory(*path, ec)) {
        core::Log::debug("files: cannot delete " + quoted(name) + ": it is a folder");
        return false;
    }
    // A missing file gives false with no error set, hence the two reasons in the message.
    if (!fs::remove(*path, ec)) {
        core::Log::debug("files: cannot delete " + quoted(name) + ": " +
                         (ec ? ec.message() : std::string("no such file")));
        return false;
    }
    core::syncFolder(path->parent_path());
    return true;
}

std::vector<std::string> Folder::list(std::string_view subfolder, bool recursive) const {
    std::vector<std::string> names;
    fs::path start = root_;
    std::string prefix;
    if (!subfolder.empty()) {
        std::string sub(subfolder);
        while (!sub.empty() && sub.back() == '/') sub.pop_back();
        // A subfolder made only of slashes leaves sub empty; the original is passed then, so the
        // refusal names the real cause. "a//" becomes "a" with the prefix "a/".
        auto path = resolve(sub.empty() ? subfolder : std::string_view(sub));
        if (!path) return names;
        start = *path;
        prefix = sub + "/";
    }
    std::error_code ec;
    if (!fs::is_directory(start, ec)) {
        core::Log::error("files: cannot list " + quoted(subfolder) + ": no such folder");
        return names;
    }
    auto add = [&](const fs::directory_entry& entry) {
        std::error_code e;
        if (!entry.is_regular_file(e)) return;
        // The prefix makes the result relative to root_ again, so it can be given to the other
        // methods: listing "sub" turns "a/b.xml" below it into "sub/a/b.xml".
        names.push_back(prefix + fs::relative(entry.path(), start, e).generic_string());
    };
    if (recursive) {
        // Stepped by hand because a range-for would use ++, which throws on a disk error.
        for (fs::recursive_directory_iterator it(start, ec), end; !ec && it != end;
             it.increment(ec)) {
            add(*it);
        }
    } else {
        for (fs::directory_iterator it(start, ec), end; !ec && it != end; it.increment(ec))
            add(*it);
    }
    // Directory iteration has no defined order; sorting gives callers the same list each time.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace files
