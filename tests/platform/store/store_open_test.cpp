// What opening a store does with a database file that is damaged, locked, on a full disk, in
// a read-only folder or behind a symbolic link. Every row starts from a healthy file holding a
// changed music volume and one high score, and checks the file's bytes afterwards.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "platform/store/store.h"
#include "tests/platform/files/test_support.h"
#include "tests/support/child_process.h"

namespace {

namespace fs = std::filesystem;
using testsupport::LogRecorder;
using testsupport::TempFolder;

// A file that cannot be opened reads as an empty string, which is why SetUp insists that the
// healthy bytes are not empty.
std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // a store opens the file.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    // Directory order is unspecified; sorting lets tests compare the whole listing and so notice
    // leftover files.
    std::sort(names.begin(), names.end());
    return names;
}

void sql(const fs::path& file, const char* statements) {
    sqlite3* db = nullptr;
    // A failed ASSERT here leaves this helper, not the test that called it.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// What a run saw of the store, written as "key=value" lines so that a child can report it.
struct Seen {
    std::map<std::string, std::string> values;

    static Seen parse(const std::string& text) {
        Seen s;
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            // The line splits at its first '=', so a value may contain more of them. Lines without
            // one are skipped.
            auto eq = line.find('=');
            if (eq != std::string::npos) s.values[line.substr(0, eq)] = line.substr(eq + 1);
        }
        return s;
    }
    std::string operator[](const std::string& key) const {
        auto it = values.find(key);
        // A missing key reads as empty, so a run that reported nothing fails any comparison with
        // "0" or "1".
        return it == values.end() ? "" : it->second;
    }
};

// Now runs in the test process. The other cases restrict the process they run in, so they go to a
// child.
enum class When { Now, FullDiskAtOpen, FullDiskAtWrite, ReadOnlyFolder };

// Opens both stores, reads what they hold, then changes the volume and saves it.
std::string openChangeAndSave(const fs::path& file, When when) {
    // Recording starts before the stores open, because opening is what logs most of the messages
    // under test.
    LogRecorder log;
    std::ostringstream out;
    if (when == When::FullDiskAtOpen) testsupport::limitFileSizeInChild(0);
    if (when == When::ReadOnlyFolder) {
        out << "dropped=" << testsupport::makeFolderReadOnlyInChild(file.parent_path()) << "\n";
    }
    {
        // Both stores share one file. The block closes them before the log is gathered, so
        // messages from closing would be included.
        auto saved = store::Store::open("Vardel2SavedData", file);
        auto hunter = store::Store::open("Hunter", file);
        // -1 and "-" mark a value that is absent; none of the saved values equals them.
        out << "music=" << saved->number("musicVolume").value_or(-1) << "\n";
        out << "score=" << hunter->whole("highScore1").value_or(-1) << "\n";
        out << "name=" << hunter->text("name1").value_or("-") << "\n";
        out << "memory=" << saved->inMemoryOnly() << "\n";
        // The limit comes after opening and reading, so that the save is the first thing to meet
        // it.
        if (when == When::FullDiskAtWrite) testsupport::limitFileSizeInChild(0);
        saved->setNumber("musicVolume", 0.1);
        out << "saved=" << saved->flush() << "\n";
        out << "musicNow=" << saved->number("musicVolume").value_or(-1) << "\n";
    }
    std::string lines;
    for (const auto& l : log.lines) {
        // The messages are joined on one line because the report is parsed line by line.
        if (l.level == core::LogLevel::Error) lines += l.text + " | ";
    }
    out << "log=" << lines << "\n";
    return out.str();
}

class StoreOpening : public ::testing::Test {
  protected:
    void SetUp() override {
        // A short wait lets the test with a locked file give up quickly; TearDown sets 2000 ms for
        // the tests that follow.
        store::Store::setBusyTimeoutMilliseconds(50);
        fs::create_directories(folder);
        {
            auto saved = store::Store::open("Vardel2SavedData", file);
            auto hunter = store::Store::open("Hunter", file);
            saved->setNumber("musicVolume", 0.25);
            hunter->setWhole("highScore1", 500);
            hunter->setText("name1", "Mia");
            ASSERT_TRUE(saved->flush() && hunter->flush());
        }
        healthy = bytesOf(file);
        ASSERT_FALSE(healthy.empty());
        // A leftover "-wal" file could hold saved data outside the main file, and comparing the
        // main file's bytes would then prove little.
        ASSERT_FALSE(fs::exists(fs::path(file.string() + "-wal")));
    }
    void TearDown() override { store::Store::setBusyTimeoutMilliseconds(2000); }

    Seen run(When when) {
        if (when == When::Now) return Seen::parse(openChangeAndSave(file, when));
        auto child = testsupport::runInChild([&] { return openChangeAndSave(file, when); });
        // EXPECT is used because ASSERT cannot leave a function that returns a value.
        EXPECT_TRUE(child.exitedNormally);
        return Seen::parse(child.output);
    }
    // This is a full run, not just a look: it reports the values found on opening, then saves a
    // volume of 0.1. A second call would therefore find 0.1.
    Seen reopen() { return Seen::parse(openChangeAndSave(file, When::Now)); }

    void expectHealthyValues(const Seen& seen) {
        EXPECT_EQ(seen["music"], "0.25");
        EXPECT_EQ(seen["score"], "500");
        EXPECT_EQ(seen["name"], "Mia");
    }
    void expectEmptyValues(const Seen& seen) {
        EXPECT_EQ(seen["music"], "-1");
        EXPECT_EQ(seen["score"], "-1");
        EXPECT_EQ(seen["name"], "-");
    }
    // The damaged file went aside whole, and a new database took its place and saves.
    void expectSetAside(const std::string& damagedBytes, const Seen& seen) {
        // The copy must match byte for byte, so nothing may be written to the damaged file before
        // it is moved.
        EXPECT_EQ(bytesOf(file.string() + ".damaged-1"), damagedBytes);
        expectEmptyValues(seen);
        EXPECT_EQ(seen["memory"], "0");
        EXPECT_EQ(seen["saved"], "1");
        EXPECT_NE(seen["log"].find("set aside"), std::string::npos) << seen["log"];
        EXPECT_NE(bytesOf(file), damagedBytes);
    }

    // The two paths below are built from this folder, so it has to be declared before them.
    TempFolder temp;
    fs::path folder = temp.path() / "storage";
    fs::path file = folder / "local-stores.sqlite3";
    std::string healthy;
};

TEST_F(StoreOpening, NotADatabaseIsSetAside) {
    const std::string garbage = "not a database at all, " + std::string(3000, 'x');
    writeBytes(file, garbage);
    expectSetAside(garbage, run(When::Now));
}

TEST_F(StoreOpening, ACorruptDatabaseIsSetAside) {
    std::string damaged = healthy;
    // Two pages of 4096 bytes are needed, since the loop below overwrites the start of the second.
    ASSERT_GE(damaged.size(), 8192u);
    // The second page holds the values: its b-tree header becomes nonsense.
    for (std::size_t i = 4096; i < 4096 + 64; ++i) damaged[i] = '\x7f';
    // The first page stays intact, so the file still looks like a database and the damage shows
    // once the second page is read.
    writeBytes(file, damaged);
    expectSetAside(damaged, run(When::Now));
}

TEST_F(StoreOpening, ATableOfTheWrongShapeIsSetAside) {
    // The first shape lacks the kind column. The second offers that column too, but through a view
    // instead of a table.
    const char* shapes[] = {
        "DROP TABLE store_values; CREATE TABLE store_values (store TEXT, key TEXT, value);",
        "DROP TABLE store_values; CREATE TABLE other (a); "
        "CREATE VIEW store_values AS SELECT 'a' AS store, 'b' AS key, 0 AS kind, 1 AS value;",
    };
    for (const char* shape : shapes) {
        SCOPED_TRACE(shape);
        // The previous shape left a new database and a ".damaged-1" file behind. Removing the
        // folder and calling SetUp by hand gives each shape a healthy start.
        fs::remove_all(folder);
        SetUp();
        sql(file, shape);
        const std::string foreign = bytesOf(file);
        Seen seen = run(When::Now);
        expectSetAside(foreign, seen);
        // The first run saved 0.1 into the new database; finding it again shows that the
        // replacement really keeps values.
        EXPECT_EQ(reopen()["music"], "0.1");
    }
}

TEST_F(StoreOpening, ALockedFileIsLeftAloneAndTheRunKeepsValuesInMemory) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // The second connection holds its exclusive lock through the whole run, so the store can
    // neither read nor write the file.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    Seen seen = run(When::Now);
    EXPECT_EQ(bytesOf(file), healthy);
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    expectEmptyValues(seen);
    EXPECT_EQ(seen["memory"], "1");
    // In memory-only mode flush reports success although nothing reaches the disk, which the
    // unchanged bytes confirm.
    EXPECT_EQ(seen["saved"], "1");
    EXPECT_EQ(seen["musicNow"], "0.1");
    EXPECT_NE(seen["log"].find("in use by another program"), std::string::npos) << seen["log"];
    EXPECT_EQ(seen["log"].find("set aside"), std::string::npos);
    EXPECT_EQ(bytesOf(file), healthy);
    EXPECT_FALSE(fs::exists(file.string() + ".damaged-1"));
    // With the lock gone the old values return, and the 0.1 from the locked run is lost.
    expectHealthyValues(reopen());
}

TEST_F(StoreOpening, AFullDiskAtOpenShowsTheSavedValuesAndLeavesTheFile) {
    // A file size limit of 0 makes writes fail but not reads, so the saved values are still
    // expected.
    Seen seen = run(When::FullDiskAtOpen);
    expectHealthyValues(seen);
    EXPECT_EQ(seen["memory"], "1");
    EXPECT_EQ(seen["musicNow"], "0.1");
    EXPECT_NE(seen["log"].find("cannot be written"), std::string::npos) << seen["log"];
    EXPECT_EQ(bytesOf(file), healthy);
    EXPECT_FALSE(fs::exists(file.string() + ".damaged-1"));
    expectHealthyValues(reopen());
}

TEST_F(StoreOpening, AFullDiskAtWriteKeepsTheFileAsItWas) {
    Seen seen = run(When::FullDiskAtWrite);
    expectHealthyValues(seen);
    // The store opened normally here and is not memory-only, so the failed flush reports 0, while
    // the new volume stays readable in memory.
    EXPECT_EQ(seen["memory"], "0");
    EXPECT_EQ(seen["saved"], "0");
    EXPECT_EQ(seen["musicNow"], "0.1");
    EXPECT_NE(seen["log"].find("cannot save 'Vardel2SavedData'"), std::string::npos) << seen["log"];
    // SQLite may roll a transaction back by itself when a write fails. A second rollback would
    // then log this message and hide the real cause.
    EXPECT_EQ(seen["log"].find("no transaction is active"), std::string::npos) << seen["log"];
    EXPECT_EQ(bytesOf(file), healthy);
    expectHealthyValues(reopen());
}

TEST_F(StoreOpening, AFullDiskLeavesNoEmptyStoreWhereThereWasNone) {
    // With no file to begin with, the store has to create one under the limit, and fails.
    fs::remove(file);
    Seen seen = run(When::FullDiskAtOpen);
    expectEmptyValues(seen);
    EXPECT_EQ(seen["memory"], "1");
    EXPECT_EQ(seen["saved"], "1");
    EXPECT_NE(seen["log"].find("cannot be started"), std::string::npos) << seen["log"];
    // Neither an empty database nor a journal may remain, as the next start would find it.
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{});
}

TEST_F(StoreOpening, AReadOnlyFolderShowsTheSavedValuesAndKeepsChangesInMemory) {
    Seen seen = run(When::ReadOnlyFolder);
    // Write permission comes back first, so that the temporary folder can be cleared away
    // afterwards.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(seen["dropped"], "1");
    expectHealthyValues(seen);
    EXPECT_EQ(seen["memory"], "1");
    EXPECT_EQ(seen["saved"], "1");
    EXPECT_EQ(seen["musicNow"], "0.1");
    EXPECT_NE(seen["log"].find("cannot be written"), std::string::npos) << seen["log"];
    EXPECT_EQ(seen["log"].find("set aside"), std::string::npos) << seen["log"];
    EXPECT_EQ(bytesOf(file), healthy);
    // The exact listing rules out a journal or a set-aside copy.
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"local-stores.sqlite3"});
}

TEST_F(StoreOpening, ASymbolicLinkIsNotFollowedAndNothingOutsideIsTouched) {
    const fs::path outside = temp.path() / "elsewhere";
    fs::create_directories(outside);
    const fs::path target = outside / "target.sqlite3";
    // Had the link been followed, this content would count as a damaged database and be set aside.
    const std::string garbage = "not a database, and not ours " + std::string(2000, 'y');
    writeBytes(target, garbage);
    fs::remove(file);
    fs::create_symlink(target, file);

    Seen seen = run(When::Now);
    expectEmptyValues(seen);
    EXPECT_EQ(seen["memory"], "1");
    EXPECT_NE(seen["log"].find("symbolic link"), std::string::npos) << seen["log"];
    EXPECT_EQ(bytesOf(target), garbage);
    EXPECT_EQ(namesIn(outside), std::vector<std::string>{"target.sqlite3"});
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"local-stores.sqlite3"});
    // The link itself must stay too, neither replaced by a new database nor renamed.
    EXPECT_TRUE(fs::is_symlink(file));
}

TEST_F(StoreOpening, AHealthyFileOpensAsItIs) {
    Seen seen = run(When::Now);
    expectHealthyValues(seen);
    EXPECT_EQ(seen["memory"], "0");
    EXPECT_EQ(seen["saved"], "1");
    // A healthy file must open without a single error line.
    EXPECT_EQ(seen["log"], "");
    EXPECT_EQ(reopen()["music"], "0.1");
}

}  // namespace
