#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/store/store.h"
#include "tests/support/saved_file.h"
#include "tests/support/temp_dir.h"

namespace {

// Another program (a second copy of this one, a backup tool) holds the database's write lock
// while this one saves: the save fails, keeps its changes, and the next one writes them.
TEST(StoreFlushFailure, AFlushThatCannotWriteKeepsItsChangesForTheNext) {
    testsupport::TempDir dir;
    const auto file = dir.path() / store::Store::kDatabaseFileName;
    auto saved = store::Store::open("Vardel2SavedData", file);
    saved->setWhole("lastPageRead", 4);
    ASSERT_TRUE(saved->flush());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);

    saved->setWhole("lastPageRead", 7);
    EXPECT_FALSE(saved->flush());
    EXPECT_TRUE(saved->hasPendingChanges());
    EXPECT_EQ(saved->whole("lastPageRead"), 7) << "the change is kept in memory";
    EXPECT_EQ(testsupport::savedInFile(dir.path(), "Vardel2SavedData", "lastPageRead"), "4");

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_TRUE(saved->flush());
    EXPECT_FALSE(saved->hasPendingChanges());
    EXPECT_EQ(testsupport::savedInFile(dir.path(), "Vardel2SavedData", "lastPageRead"), "7");
}

}  // namespace
