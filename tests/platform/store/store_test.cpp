/*
 * Checks the key-value store against a real database file in a temporary folder that each test
 * gets for itself. Tests write through one store object, flush or close it, then open the same
 * name again and compare, so the second read has to come from disk. That works only once the last
 * shared pointer to the first object is gone, because opening a name that is still open hands back
 * the live object. Later tests damage the file, or kill a writing process, and check what the next
 * open finds.
 */
#include "platform/store/store.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <string>

#include "platform/host/runtime.h"
#include "tests/platform/files/test_support.h"

namespace {

using testsupport::LogRecorder;
using testsupport::TempFolder;
namespace fs = std::filesystem;

class StoreTest : public ::testing::Test {
  protected:
    TempFolder temp;
    // Built from temp, so it must stay declared after it: members are initialised in declaration
    // order.
    fs::path file = temp.path() / "stores.sqlite3";
    LogRecorder log;

    std::shared_ptr<store::Store> open(std::string_view name) {
        return store::Store::open(name, file);
    }
};

struct RoundTrip {
    const char* label;
    store::Value value;
};

class StoreRoundTripTest : public StoreTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(StoreRoundTripTest, AValueComesBackWithItsKindAfterTheStoreIsClosed) {
    {
        // The inner scope drops the only pointer to this store. Without it the second open would
        // return the same object and the test would prove nothing about the file.
        auto s = open("Vardel2SavedData");
        s->set("key", GetParam().value);
        ASSERT_TRUE(s->flush());
    }
    auto s = open("Vardel2SavedData");
    EXPECT_EQ(s->get("key"), GetParam().value);
    // The index tells which alternative is held, so a whole 37 that came back as the number 37.0
    // is caught here as a change of kind.
    EXPECT_EQ(s->get("key").index(), GetParam().value.index());
    EXPECT_EQ(log.errorCount(), 0);
}

// The rows sit at the edges of each kind. The largest 64-bit integer cannot pass through a double
// unchanged, the quotes would end an SQL literal if the text were pasted into a statement, and the
// embedded NUL needs its length of 3 given, since a plain C string would stop after "a".
INSTANTIATE_TEST_SUITE_P(
    Values, StoreRoundTripTest,
    ::testing::Values(
        RoundTrip{"number", 0.4}, RoundTrip{"negative", -1.5e300}, RoundTrip{"zero", 0.0},
        RoundTrip{"whole", std::int64_t{37}},
        RoundTrip{"wholeMax", std::numeric_limits<std::int64_t>::max()},
        RoundTrip{"wholeMin", std::numeric_limits<std::int64_t>::min()},
        RoundTrip{"text", std::string("Sablewing")}, RoundTrip{"emptyText", std::string()},
        RoundTrip{"quotes", std::string("O'Neil \"the\" '); DROP TABLE store_values; --")},
        RoundTrip{"nonAscii",
                  std::string("J\xC3\xBCrgen \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x90\x89")},
        RoundTrip{"embeddedNul", std::string("a\0b", 3)}, RoundTrip{"true", true},
        RoundTrip{"false", false}),
    [](const auto& row) { return std::string(row.param.label); });

TEST_F(StoreTest, TypedReadsAnswerOnlyForTheirKind) {
    auto s = open("typed");
    s->setWhole("page", 3);
    s->setNumber("volume", 0.25);
    s->setText("name", "Ann");
    s->setBoolean("on", true);
    EXPECT_EQ(s->number("page"), 3.0);  // a whole number reads as a number too
    EXPECT_EQ(s->whole("page"), 3);
    // Reading is not symmetric: whole 3 reads as number 3.0, but number 0.25 gives no whole number
    // instead of being cut to 0.
    EXPECT_EQ(s->whole("volume"), std::nullopt);
    EXPECT_EQ(s->number("name"), std::nullopt);
    EXPECT_EQ(s->text("name"), "Ann");
    EXPECT_EQ(s->boolean("on"), true);
    EXPECT_EQ(s->boolean("missing"), std::nullopt);
    EXPECT_TRUE(store::isAbsent(s->get("missing")));
}

TEST_F(StoreTest, StoresAreKeptApartAndAreBoundNotSpliced) {
    {
        auto hunter = open("Hunter");
        auto racing = open("Racing");
        // Pasted into a WHERE clause, this name would make the condition true for every row.
        auto odd = open("Hunter' OR '1'='1");
        hunter->setWhole("highScore1", 100);
        racing->setWhole("highScore1", 200);
        odd->setText("name\"1", "x");
        ASSERT_TRUE(hunter->flush() && racing->flush() && odd->flush());
    }
    EXPECT_EQ(open("Hunter")->whole("highScore1"), 100);
    EXPECT_EQ(open("Racing")->whole("highScore1"), 200);
    // Exactly one value: more would mean that rows of Hunter or Racing leaked in through the
    // quoted condition.
    EXPECT_EQ(open("Hunter' OR '1'='1")->values().size(), 1u);
    EXPECT_EQ(open("Hunter' OR '1'='1")->text("name\"1"), "x");
    EXPECT_FALSE(open("Hunter")->has("name\"1"));
}

TEST_F(StoreTest, OpeningANameTwiceGivesTheSameStore) {
    auto a = open("Vardel2SavedData");
    auto b = open("Vardel2SavedData");
    // Compares addresses, not contents: two separate objects could each hold pending changes the
    // other cannot see.
    EXPECT_EQ(a.get(), b.get());
    a->setText("lastNameEntered", "Bo");
    EXPECT_EQ(b->text("lastNameEntered"), "Bo");
}

TEST_F(StoreTest, RemovingAndSettingAbsentDeleteTheKeyDurably) {
    {
        auto s = open("s");
        s->setNumber("a", 1);
        s->setNumber("b", 2);
        // Puts both keys in the file first, so the removals below must delete stored rows and not
        // merely cancel pending writes.
        ASSERT_TRUE(s->flush());
        s->remove("a");
        // A default-constructed Value is the absent one, so setting it acts as a removal.
        s->set("b", store::Value{});
        EXPECT_FALSE(s->has("a"));
        ASSERT_TRUE(s->flush());
    }
    EXPECT_TRUE(open("s")->values().empty());
}

TEST_F(StoreTest, ChangesArePendingUntilFlushedOrClosed) {
    auto s = open("s");
    s->setNumber("musicVolume", 0.1);
    EXPECT_TRUE(s->hasPendingChanges());
    // Reads see a pending change before it is written.
    EXPECT_EQ(s->number("musicVolume"), 0.1);
    ASSERT_TRUE(s->flush());
    EXPECT_FALSE(s->hasPendingChanges());
    s->setNumber("musicVolume", 0.2);
    s.reset();  // closing writes what is pending
    EXPECT_EQ(open("s")->number("musicVolume"), 0.2);
}

TEST_F(StoreTest, TheRuntimeStoreLivesInPrivateStorage) {
    host::Options options;
    options.storageDir = temp.path() / "private";
    // Must come before the open below, which is given no path and takes its folder from the
    // runtime.
    host::Runtime::instance().configure(options);
    auto s = store::Store::open("Vardel2SavedData");
    s->setWhole("lastPageRead", 5);
    ASSERT_TRUE(s->flush());
    EXPECT_TRUE(fs::exists(temp.path() / "private" / store::Store::kDatabaseFileName));
}

TEST_F(StoreTest, ADamagedDatabaseIsSetAsideAndANewOneStarted) {
    {
        // The block closes the stream, so the bytes are in the file before the store opens it.
        std::ofstream out(file, std::ios::binary);
        out << "this is not a database, only a damaged file of some length ";
        for (int i = 0; i < 200; ++i) out << "garbage ";
    }
    auto s = open("Vardel2SavedData");
    EXPECT_TRUE(s->values().empty());
    EXPECT_TRUE(log.hasError("set aside"));
    fs::path aside = file;
    // Appends to the file name itself, giving stores.sqlite3.damaged-1 beside the original; the /
    // operator would make it a folder entry.
    aside += ".damaged-1";
    ASSERT_TRUE(fs::exists(aside));
    std::ifstream in(aside);
    std::string first;
    in >> first;
    // The first word shows that the damaged bytes were kept as they were, not overwritten by the
    // new database.
    EXPECT_EQ(first, "this");
    s->setNumber("soundVolume", 1);
    EXPECT_TRUE(s->flush());
    s.reset();
    EXPECT_EQ(open("Vardel2SavedData")->number("soundVolume"), 1.0);
}

TEST_F(StoreTest, ADatabaseCutShortIsSetAsideToo) {
    {
        auto s = open("x");
        // About 50,000 bytes of text, enough to spread the database over many pages.
        for (int i = 0; i < 500; ++i) s->setText("k" + std::to_string(i), std::string(100, 'v'));
        ASSERT_TRUE(s->flush());
    }
    // Checkpointed into the main file on close; keep only its first page.
    fs::resize_file(file, 1024);
    // Unlike the garbage file, this one still starts with a valid header, so the damage shows only
    // in the pages that are gone.
    auto s = open("x");
    EXPECT_TRUE(log.hasError("set aside"));
    s->setText("k", "v");
    EXPECT_TRUE(s->flush());
}

// A writer killed at any moment: the store always opens and every key holds the value of
// one and the same flush, never older than the last flush that was acknowledged.
TEST_F(StoreTest, AWriterKilledMidFlushLeavesEachValueOldOrNew) {
    constexpr int kKeys = 12;
    for (int run = 0; run < 40; ++run) {
        std::int64_t before = 0;
        {
            auto s = open("Racing");
            // A missing k0 counts as round 0, which is the case on the first run.
            before = s->whole("k0").value_or(0);
        }
        // Varies the moment of the kill: runs 0 to 6 wait for 1, 6, 4, 2, 7, 5 and 3
        // acknowledgements, then the pattern repeats.
        int acks = 1 + (run * 5) % 7;
        int acknowledged = testsupport::runAndKill(
            [&](int fd) {
                auto s = open("Racing");
                std::int64_t round = s->whole("k0").value_or(0);
                for (int i = 0; i < 100000; ++i) {
                    ++round;
                    for (int k = 0; k < kKeys; ++k) s->setWhole("k" + std::to_string(k), round);
                    s->setText("name", "r\xC3\xB6und " + std::to_string(round));
                    // Acknowledged only after flush succeeds, so each one stands for a round that
                    // must survive the kill.
                    if (s->flush()) testsupport::ack(fd);
                }
            },
            acks);
        ASSERT_EQ(acknowledged, acks);
        auto s = open("Racing");
        // The fallback of -1 makes a lost k0 fail the next check, as before is at least 0.
        std::int64_t round = s->whole("k0").value_or(-1);
        // With before at 10 and 4 acknowledgements, rounds 11 to 14 were flushed, so 14 is the
        // least allowed. A higher round is fine, since the writer may flush again before the kill
        // lands.
        ASSERT_GE(round, before + acks) << "run " << run << ": an acknowledged flush was lost";
        // A flush is all or nothing: 15 in k0 with 14 in k11 would be half of one.
        for (int k = 0; k < kKeys; ++k) ASSERT_EQ(s->whole("k" + std::to_string(k)), round);
        ASSERT_EQ(s->text("name"), "r\xC3\xB6und " + std::to_string(round));
    }
    EXPECT_EQ(log.errorCount(), 0);
}

}  // namespace
