// The high-score board's stored values: ScoreTable::read over a store holding any kind of
// value (or none) under its keys.
#include <unistd.h>

#include <filesystem>

#include "platform/store/store.h"
#include "tests/fuzz/fuzz_input.h"
#include "ui/board/ScoreTable.h"

namespace fs = std::filesystem;

namespace {

std::shared_ptr<store::Store> table() {
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "vardel2-fuzz-board-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) __builtin_trap();
        return fs::path(pattern);
    }();
    // Statics are destroyed in reverse order: the store below goes first, then this object removes
    // the folder, and the path it needs goes last.
    static struct Cleanup {
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } cleanup;
    static auto s = store::Store::open("board", dir / "board.sqlite3");
    return s;
}

store::Value valueFrom(fuzz::Reader& in) {
    switch (in.byte() % 5) {
        case 0:
            return {};
        case 1:
            return in.number();
        case 2: {
            double d = in.number();
            // Copying the bits, not converting the number, reaches any 64-bit pattern, NaN
            // included: 1.0 becomes 4607182418800017408.
            std::int64_t w = 0;
            std::memcpy(&w, &d, sizeof w);
            return w;
        }
        case 3:
            return in.text(40);
        default:
            return (in.byte() & 1) != 0;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    auto s = table();
    fuzz::Reader in(data, size);
    // The store is shared by all runs, so both keys of each row are set every time; otherwise
    // values of an earlier input would remain.
    for (int row = 0; row < ScoreTable::ROWS; ++row) {
        s->set(ScoreTable::scoreKey(row), valueFrom(in));
        s->set(ScoreTable::nameKey(row), valueFrom(in));
    }
    ScoreTable::Rows rows = ScoreTable::read(*s);
    // One byte gives scores from 0 to 255000 in steps of 1000. A negative place means the score is
    // not on the board, and nothing is inserted.
    int place = ScoreTable::placeFor(rows, static_cast<std::int32_t>(in.byte()) * 1000);
    if (place >= 0) ScoreTable::insert(rows, place, {1, in.text(20)});
    ScoreTable::write(*s, rows);
    (void)ScoreTable::read(*s);
    return 0;
}
