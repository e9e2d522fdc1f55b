/*
 * Exercises file access confined to one root folder: which names are accepted, how whole files are
 * written, read, listed and removed, and what is logged on failure. The fixture gives each test a
 * fresh temporary root and a log recorder, and most tests go through its writable folder. The last
 * test forks writers and kills them to check that a replacement is all or nothing. One test also
 * configures the process-wide runtime, whose options stay set afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/folder.h"
#include "platform/files/names.h"
#include "platform/host/runtime.h"
#include "tests/platform/files/test_support.h"

namespace {

using testsupport::LogRecorder;
using testsupport::TempFolder;
namespace fs = std::filesystem;

// Members are built in declaration order, and each of the first three needs the one before it. The
// root sits one level below the temporary folder, so a write that escaped it would still land
// where a test can see it.
class FolderTest : public ::testing::Test {
  protected:
    TempFolder temp;
    fs::path root = temp.path() / "storage";
    files::Folder folder{root, true};
    LogRecorder log;

    std::string readRaw(const fs::path& p) {
        auto bytes = files::Folder(p.parent_path(), false).readText(p.filename().string());
        return bytes.value_or("<missing>");
    }
};

// A name to refuse, with a word that must appear in the reason given for it.
struct RefusedName {
    std::string name;
    std::string why;
};

class RefusedNameTest : public FolderTest, public ::testing::WithParamInterface<RefusedName> {};

TEST_P(RefusedNameTest, EveryOperationRefusesItWithALoggedError) {
    const std::string& name = GetParam().name;
    EXPECT_FALSE(files::isSafeName(name));
    EXPECT_NE(files::refusalReason(name).find(GetParam().why), std::string::npos)
        << files::refusalReason(name);

    // Creates the root and one known file, so the directory walk at the end has an exact expected
    // result.
    ASSERT_TRUE(folder.writeText("inside.txt", "kept"));
    EXPECT_FALSE(folder.writeText(name, "x"));
    EXPECT_FALSE(folder.readBytes(name).has_value());
    EXPECT_FALSE(folder.readText(name).has_value());
    EXPECT_FALSE(folder.exists(name));
    EXPECT_FALSE(folder.remove(name));
    // Satisfied by a single matching line; it does not show that each of the calls above logged
    // one.
    EXPECT_TRUE(log.hasError("refused the name"));
    // Nothing was written anywhere but the one file inside.
    std::vector<std::string> everything;
    // Walks the parent of the root, so a file that slipped out through a name such as
    // ../outside.txt would appear in the list.
    for (auto& e : fs::recursive_directory_iterator(temp.path())) {
        everything.push_back(fs::relative(e.path(), temp.path()).generic_string());
    }
    EXPECT_EQ(everything, (std::vector<std::string>{"storage", "storage/inside.txt"}));
}

// The NUL case passes its length of 7 explicitly, since a string built from the bare literal would
// end after the a. The name sub/.. is refused even though it leads no higher than the root itself.
INSTANTIATE_TEST_SUITE_P(
    Names, RefusedNameTest,
    ::testing::Values(RefusedName{"", "empty"}, RefusedName{"/etc/passwd", "absolute"},
                      RefusedName{"../outside.txt", "leaves"},
                      RefusedName{"a/../../outside.txt", "leaves"}, RefusedName{"sub/..", "leaves"},
                      RefusedName{"..", "leaves"}, RefusedName{"a\\b.txt", "backslash"},
                      RefusedName{"..\\outside.txt", "backslash"},
                      RefusedName{std::string("a\0b.txt", 7), "NUL"},
                      RefusedName{"line\nbreak.txt", "control"},
                      RefusedName{"http://example.com/a.png", "scheme"},
                      RefusedName{"app-storage:/a.png", "scheme"},
                      RefusedName{"file:a.png", "scheme"}, RefusedName{"C:outside.txt", "scheme"}));

// These look close to refused names: two dots inside a file name are not a parent step, and a
// colon after a slash does not make a scheme.
TEST(NameTest, PlainNamesWithSubFoldersAndDotsAreAccepted) {
    for (const char* name : {"a.txt", "sub/b.xml", "deep/er/c.png", "a..b.png", ".hidden", "x/./y",
                             "moreapps_en.xml", "icon 1.png", "käfer.png", "sub/x:y.png"}) {
        EXPECT_TRUE(files::isSafeName(name)) << name << ": " << files::refusalReason(name);
    }
}

TEST_F(FolderTest, WritesAndReadsWholeFilesInSubFolders) {
    EXPECT_TRUE(folder.writeText("sub/deeper/page.xml", "<Stickers>\n</Stickers>"));
    // The zero bytes, one of them last, would expose any handling of the data as a C string.
    const std::vector<std::uint8_t> bytes{0, 1, 2, 255, 0};
    EXPECT_TRUE(folder.writeBytes("icon.png", bytes));
    EXPECT_EQ(folder.readText("sub/deeper/page.xml").value(), "<Stickers>\n</Stickers>");
    EXPECT_EQ(folder.readBytes("icon.png").value(), bytes);
    EXPECT_TRUE(folder.exists("sub/deeper/page.xml"));
    EXPECT_TRUE(folder.isDirectory("sub"));
    // A second write replaces the whole file, never appends.
    EXPECT_TRUE(folder.writeText("sub/deeper/page.xml", "x"));
    EXPECT_EQ(folder.readText("sub/deeper/page.xml").value(), "x");
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(FolderTest, ReadingTextDropsAByteOrderMark) {
    ASSERT_TRUE(folder.writeText("bom.txt", "\xEF\xBB\xBFh\xC3\xA9"));
    EXPECT_EQ(folder.readText("bom.txt").value(), "h\xC3\xA9");
    // Six bytes are the mark's three, one for h and two for the accented letter; the raw read
    // keeps them all.
    EXPECT_EQ(folder.readBytes("bom.txt")->size(), 6u);
}

TEST_F(FolderTest, MissingFilesFailWithALogLineAndDeletingOneIsOnlyADebugLine) {
    EXPECT_FALSE(folder.readText("missing.txt").has_value());
    EXPECT_TRUE(log.hasError("missing.txt"));
    // A second recorder starts empty, so the error already logged for the failed read does not
    // count against the removal.
    LogRecorder quiet;
    EXPECT_FALSE(folder.remove("missing.txt"));
    EXPECT_EQ(quiet.errorCount(), 0);
    ASSERT_TRUE(folder.writeText("present.txt", "1"));
    EXPECT_TRUE(folder.remove("present.txt"));
    EXPECT_FALSE(folder.exists("present.txt"));
}

TEST_F(FolderTest, ListsFilesSortedFlatOrRecursively) {
    // Written out of alphabetical order, so the sorted results below can't come from creation
    // order. Writing a name with slashes also creates its folders.
    for (const char* name : {"b.png", "a.xml", "sub/c.mp3", "sub/inner/d.json"}) {
        ASSERT_TRUE(folder.writeText(name, name));
    }
    EXPECT_EQ(folder.list(), (std::vector<std::string>{"a.xml", "b.png"}));
    EXPECT_EQ(folder.list("", true),
              (std::vector<std::string>{"a.xml", "b.png", "sub/c.mp3", "sub/inner/d.json"}));
    // Names stay relative to the root, not to the listed sub-folder, so they can be handed
    // straight back to the read methods.
    EXPECT_EQ(folder.list("sub/", true),
              (std::vector<std::string>{"sub/c.mp3", "sub/inner/d.json"}));
    EXPECT_TRUE(folder.list("nowhere").empty());
    EXPECT_TRUE(log.hasError("nowhere"));
}

TEST_F(FolderTest, TheApplicationFolderIsReadOnly) {
    ASSERT_TRUE(folder.writeText("asset.xml", "<a/>"));
    // Opens the same directory without write permission, so the refusal comes from the folder
    // object and not from the file system.
    files::Folder app(root, false);
    EXPECT_EQ(app.readText("asset.xml").value(), "<a/>");
    EXPECT_FALSE(app.writeText("asset.xml", "changed"));
    EXPECT_FALSE(app.remove("asset.xml"));
    EXPECT_TRUE(log.hasError("read only"));
    EXPECT_EQ(folder.readText("asset.xml").value(), "<a/>");
}

TEST_F(FolderTest, TheRuntimeFoldersComeFromItsOptions) {
    host::Options options;
    options.appDir = temp.path() / "app";
    options.storageDir = root;
    host::Runtime::instance().configure(options);
    ASSERT_TRUE(files::Folder::storage().writeText("s.txt", "s"));
    // Reading through the fixture's own folder shows that storage() really points at the
    // configured directory.
    EXPECT_EQ(folder.readText("s.txt").value(), "s");
    EXPECT_FALSE(files::Folder::app().writable());
    EXPECT_EQ(files::Folder::app().root(), temp.path() / "app");
}

TEST_F(FolderTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    // The target is a folder holding a file: the rename over it must fail.
    ASSERT_TRUE(folder.writeText("target/keep.txt", "old"));
    EXPECT_FALSE(folder.writeText("target", "new"));
    EXPECT_TRUE(log.hasError("cannot write 'target'"));
    EXPECT_EQ(folder.readText("target/keep.txt").value(), "old");
    // Lists recursively, so a temporary file left beside the target or inside it would show up.
    EXPECT_EQ(folder.list("", true), (std::vector<std::string>{"target/keep.txt"}));
    // A parent that is a file cannot become a folder: the old file stays.
    ASSERT_TRUE(folder.writeText("plain", "old"));
    EXPECT_FALSE(folder.writeText("plain/child.txt", "new"));
    EXPECT_EQ(folder.readText("plain").value(), "old");
}

// A writer killed at any moment leaves the file holding one whole version, never a mix, a
// cut-off file or nothing; and never a version older than the last one acknowledged.
TEST_F(FolderTest, AWriterKilledMidWriteLeavesTheOldOrTheNewFile) {
    constexpr std::size_t kSize = 48 * 1024;
    // Builds a version that identifies itself: the round number in front, then one repeated letter
    // up to the fixed size. Neighbouring rounds use different letters, so a mix of two versions
    // can't equal either of them.
    auto content = [&](int round) {
        std::string text = "round " + std::to_string(round) + "\n";
        text.resize(kSize, static_cast<char>('a' + round % 26));
        return text;
    };
    ASSERT_TRUE(folder.writeText("page.png", content(0)));
    for (int run = 0; run < 40; ++run) {
        // Varies the moment of the kill between 1 and 9 acknowledged writes: run 0 waits for 1,
        // run 1 for 8, run 2 for 6.
        int acks = 1 + (run * 7) % 9;
        // Skips the six characters of "round "; stoi then stops at the line break.
        int before = std::stoi(folder.readText("page.png")->substr(6));
        int acknowledged = testsupport::runAndKill(
            [&](int fd) {
                int round = 0;
                // Each child continues from the file's current round.
                std::string now = folder.readText("page.png").value_or("round 0");
                round = std::stoi(now.substr(6));
                // Far more rounds than the parent waits for, so the child is still writing when
                // the kill arrives.
                for (int i = 0; i < 100000; ++i) {
                    // The acknowledgement must follow the write; sent earlier, it would promise a
                    // version that might not be on disk yet.
                    folder.writeText("page.png", content(++round));
                    testsupport::ack(fd);
                }
            },
            acks);
        // A result of -1 would mean that the child could not be started or ended by itself, and
        // the checks below would prove nothing.
        ASSERT_EQ(acknowledged, acks);
        auto text = folder.readText("page.png");
        ASSERT_TRUE(text.has_value());
        ASSERT_EQ(text->size(), kSize);
        int round = std::stoi(text->substr(6));
        // Rebuilds the full text from the number found in the file, so a single foreign byte fails
        // the comparison.
        ASSERT_EQ(*text, content(round)) << "run " << run;
        // At least, not exactly: the child may finish further writes between its last counted
        // acknowledgement and the kill.
        ASSERT_GE(round, before + acks) << "an acknowledged write was lost";
    }
}

}  // namespace
