/*
 * Runs the file helpers of Utils against a storage folder and checks two things: the bytes on
 * disk, which the folder object reads and writes without the helpers, and the lines logged. The
 * helpers report a failure through the log and not to the caller, and loading then gives an empty
 * text, so the tests compare the wording of the lines. The refused names run as a parameterised
 * suite on the same fixture, and the final test separates the application's folder from the
 * storage folder.
 */
#include <gtest/gtest.h>

#include "common/App.h"
#include "common/Utils.h"
#include "log_capture.h"
#include "storage_fixture.h"

namespace {

// GoogleTest builds a new fixture object for each test, so the lines captured in one test do not
// show up in the next.
class UtilsFiles : public testing::Test {
  protected:
    StorageFolder storage;
    LogCapture log;

    // The lines the application itself logged (the files module adds its own).
    std::vector<std::string> appLines(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& l : log.lines) {
            if (l.starts_with(prefix)) out.push_back(l);
        }
        return out;
    }
};

TEST_F(UtilsFiles, Utf8TextRoundTripsWithoutByteOrderMark) {
    // Holds characters of two, three and four UTF-8 bytes and both kinds of line ending. Equality
    // with the raw file then rules out a byte order mark and any change of line endings.
    const std::string text = "Gr\u00FC\u00DFe, \u4E16\u754C \U0001F3A8\nline two\r\n";
    Utils::saveStringFile(text, "notes.txt");
    EXPECT_EQ(storage.read("notes.txt"), text);
    EXPECT_EQ(Utils::loadStringFile("notes.txt"), text);
    EXPECT_TRUE(appLines("Failed").empty());
}

TEST_F(UtilsFiles, ByteOrderMarkOfAnOutsideFileIsDropped) {
    storage.write("bom.txt", "\xEF\xBB\xBFhello");
    EXPECT_EQ(Utils::loadStringFile("bom.txt"), "hello");
}

TEST_F(UtilsFiles, BinaryBytesRoundTripUnchanged) {
    std::vector<std::uint8_t> bytes(256);
    // Covers each byte value once, including zero and the line-ending bytes, which text handling
    // would cut short or change. The name also has a folder that the test does not create itself.
    for (int i = 0; i < 256; ++i) bytes[i] = static_cast<std::uint8_t>(255 - i);
    Utils::saveBinaryFile(bytes, "pictures/page1.bin");
    std::string onDisk = storage.read("pictures/page1.bin");
    EXPECT_EQ(std::vector<std::uint8_t>(onDisk.begin(), onDisk.end()), bytes);
}

TEST_F(UtilsFiles, RewriteReplacesTheWholeFile) {
    Utils::saveStringFile("a much longer first content", "list.xml");
    // Shorter than the first content on purpose: a write that did not cut the old file would leave
    // "h longer first content" or the like behind it.
    Utils::saveStringFile("short", "list.xml");
    EXPECT_EQ(Utils::loadStringFile("list.xml"), "short");
    Utils::saveStringFile("", "list.xml");
    EXPECT_EQ(storage.read("list.xml"), "");
    // Saving an empty text leaves an empty file and does not remove it.
    EXPECT_TRUE(Utils::fileExists("list.xml"));
}

TEST_F(UtilsFiles, MissingFileGivesEmptyTextAndTheLoadLine) {
    // An empty file would give the same empty text, so the log line is what tells the two cases
    // apart.
    EXPECT_EQ(Utils::loadStringFile("missing.txt"), "");
    EXPECT_EQ(
        appLines("Failed to load file"),
        std::vector<std::string>{"Failed to load file 'missing.txt'. The file does not exist."});
}

TEST_F(UtilsFiles, FailedWriteKeepsTheOldContent) {
    // The file's own name fits, but no temporary file beside it can be named: the write
    // fails, and the file must still hold what it held.
    const std::string name(250, 'n');
    // Written through the folder object, because the save helper cannot write under a name this
    // long.
    storage.write(name, "old content");
    Utils::saveStringFile("new content", name);
    EXPECT_EQ(storage.read(name), "old content");
    EXPECT_EQ(appLines("Failed to save file"),
              std::vector<std::string>{"Failed to save file '" + name +
                                       "'. The file could not be written."});
}

// The reason is the exact text expected in the log, between "The name is refused: " and the final
// full stop.
struct RefusedName {
    std::string name;
    std::string reason;
};

class UtilsRefusedNames : public UtilsFiles, public testing::WithParamInterface<RefusedName> {};

TEST_P(UtilsRefusedNames, NothingLeavesTheStorageFolder) {
    const RefusedName& r = GetParam();
    // The save comes first, so if the name were let through, the load and the existence checks
    // after it would find the file.
    Utils::saveStringFile("x", r.name);
    EXPECT_EQ(Utils::loadStringFile(r.name), "");
    EXPECT_FALSE(Utils::fileExists(r.name));
    // Both relative names, followed from the storage folder, end at this path in its parent.
    EXPECT_FALSE(std::filesystem::exists(storage.path().parent_path() / "escaped.txt"));
    const std::string why = " The name is refused: " + r.reason + ".";
    EXPECT_EQ(appLines("Failed to save file"),
              std::vector<std::string>{"Failed to save file '" + r.name + "'." + why});
    EXPECT_EQ(appLines("Failed to load file"),
              std::vector<std::string>{"Failed to load file '" + r.name + "'." + why});
}

// The second name starts inside the folder but goes down one level and up two, so looking only for
// a leading ".." would miss it.
INSTANTIATE_TEST_SUITE_P(
    Names, UtilsRefusedNames,
    testing::Values(RefusedName{"../escaped.txt", "the name leaves its folder"},
                    RefusedName{"sub/../../escaped.txt", "the name leaves its folder"},
                    RefusedName{"/tmp/escaped.txt", "the name is absolute"},
                    RefusedName{"http://example.com/escaped.txt", "the name starts with a scheme"},
                    RefusedName{"", "the name is empty"}));

TEST_F(UtilsFiles, DeleteRemovesAndAMissingFileIsADebugLine) {
    Utils::saveStringFile("x", "gone.txt");
    Utils::deleteFile("gone.txt");
    EXPECT_FALSE(Utils::fileExists("gone.txt"));
    EXPECT_TRUE(appLines("Failed to delete").empty());

    // Marked debug: nothing is written without a log hook, the hook sees it marked.
    Utils::deleteFile("gone.txt");
    EXPECT_TRUE(appLines("Failed to delete").empty());
    std::vector<std::pair<std::string, bool>> hooked;
    // The hook stores each message with its debug flag in a local vector. It must be taken out
    // again before that vector goes out of scope, or a later log line would write to a dead
    // object.
    App::Setup(nullptr, {[&](const std::string& m, bool d) { hooked.emplace_back(m, d); }});
    Utils::deleteFile("gone.txt");
    App::Setup(nullptr, {});
    ASSERT_EQ(hooked.size(), 1u);
    EXPECT_TRUE(hooked[0].first.starts_with("Failed to delete file 'gone.txt'. "));
    EXPECT_TRUE(hooked[0].second);
}

TEST_F(UtilsFiles, AppFolderExistence) {
    host::Options options;
    options.appDir = storage.path();
    // The storage folder is placed below the application folder, so the picture written next is
    // found by the application lookup but lies outside what the storage lookup sees.
    options.storageDir = storage.path() / "private";
    host::Runtime::instance().configure(options);
    storage.write("textures/1x/Global/loading.png", "png");
    EXPECT_TRUE(Utils::appFileExists("textures/1x/Global/loading.png"));
    EXPECT_FALSE(Utils::appFileExists("textures/1x/Global/none.png"));
    EXPECT_FALSE(Utils::fileExists("textures/1x/Global/loading.png"));
}

}  // namespace
