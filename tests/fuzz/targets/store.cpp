// A damaged database: any file where the stores' database should be. The program must
// always get a working store (the file set aside, a new one started).
#include "platform/store/store.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/fuzz/fuzz_input.h"

namespace fs = std::filesystem;

namespace {

const fs::path& folder() {
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "vardel2-fuzz-store-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) __builtin_trap();
        return fs::path(pattern);
    }();
    return dir;
}

struct RemoveFolder {
    ~RemoveFolder() {
        std::error_code ec;
        fs::remove_all(folder(), ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    static RemoveFolder cleanup;
    const fs::path file = folder() / "local-stores.sqlite3";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        auto s = store::Store::open("fuzz", file);
        if (!s) __builtin_trap();
        for (const auto& [key, value] : s->values()) (void)s->get(key);
        s->setText("probe", "written");
        if (!s->flush()) __builtin_trap();
        if (s->text("probe") != "written") __builtin_trap();
    }
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder(), ec)) fs::remove(e.path(), ec);
    return 0;
}
