/*
 * Checks the sweep that deletes temporary files left by interrupted atomic writes: which names
 * count as such files, and which entries the sweep may touch. Each test builds real files in fresh
 * temporary folders, runs the sweep, and checks both the returned count and what is left on disk.
 * Deleting too much is the main concern, so near misses, folders and links outnumber the files
 * that should go.
 */
#include "platform/core/stale_temporaries.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/atomic_file.h"

namespace {
namespace fs = std::filesystem;

// A fresh folder, removed with its content afterwards.
class Folder {
  public:
    // mkdtemp replaces the X's in place, so it needs a writable string. If it fails the path stays
    // empty.
    Folder() {
        std::string name = (fs::temp_directory_path() / "vardel2-sweep-XXXXXX").string();
        path_ = ::mkdtemp(name.data()) ? fs::path(name) : fs::path();
    }
    // An empty path is skipped, and the error code keeps a failed removal from throwing out of a
    // destructor. remove_all deletes symbolic links without following them, so a link to another
    // Folder leaves that one's content alone.
    ~Folder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

struct NameCase {
    const char* name;
    bool temporary;
};

// A name matches when it is a dot, at least one character, ".tmp-" and exactly six ASCII letters
// or digits at the very end. The name part may itself start with a dot, as in
// "..hidden.tmp-000000".
TEST(StaleTemporaries, OnlyTheAtomicWritesPatternMatches) {
    const NameCase cases[] = {
        {".settings.db.tmp-a1B2c3", true},
        {".Dimbletots_Page_3.png.tmp-XXXXXX", true},
        {"..hidden.tmp-000000", true},
        {".x.tmp-zzzzzz", true},
        {"settings.db.tmp-a1B2c3", false},    // no leading dot
        {".settings.db.tmp-a1B2c", false},    // five characters
        {".settings.db.tmp-a1B2c3d", false},  // seven characters
        {".a.tmp-abcdef.png", false},         // the marker in the middle
        {".tmp-abcdef", false},               // no name between the dot and the marker
        {".settings.db.tmp_a1B2c3", false},   // another marker
        {".settings.db.tmp-a1B2-3", false},   // not a letter or digit
        {".settings.db.TMP-a1B2c3", false},   // the marker is lower case
        {"", false},
        {".", false},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(core::isAtomicWriteTemporary(c.name), c.temporary) << c.name;
    }
}

TEST(StaleTemporaries, AnInterruptedWritesLeftoverHasTheSweptShape) {
    Folder dir;
    const std::vector<std::uint8_t> bytes = {1, 2, 3};
    ASSERT_TRUE(core::writeFileAtomically(dir.path() / "scores.xml", bytes));
    // The same template the write uses, made the way the write makes it, then left behind.
    std::string temp = (dir.path() / ".scores.xml.tmp-XXXXXX").string();
    int fd = ::mkstemp(temp.data());
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_TRUE(core::isAtomicWriteTemporary(fs::path(temp).filename().string()));
    // Exactly one: the completed write above left no temporary file of its own.
    EXPECT_EQ(core::removeStaleTemporaries(dir.path()), 1);
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_TRUE(fs::exists(dir.path() / "scores.xml"));
}

// The stream is a temporary object, so the file is closed by the end of the statement and the
// sweep sees it finished.
void put(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
}

TEST(StaleTemporaries, SweepsSubFoldersButNeverFollowsOrRemovesLinks) {
    Folder outside;
    Folder dir;
    const fs::path& root = dir.path();
    put(outside.path() / ".victim.png.tmp-abcdef");
    put(root / ".a.png.tmp-abcdef");
    put(root / "moreapps_icons" / ".icon.png.tmp-123456");
    put(root / "a.png");
    put(root / ".a.png.tmp-abcde");
    fs::create_directory(root / ".folder.tmp-abcdef");
    fs::create_directory_symlink(outside.path(), root / "linked");
    fs::create_symlink(outside.path() / ".victim.png.tmp-abcdef", root / ".link.png.tmp-abcdef");

    // The two are the matching file in the root and the one in the sub-folder. The folder and the
    // link stay although their names match, as does the file reached only through "linked".
    EXPECT_EQ(core::removeStaleTemporaries(root), 2);

    EXPECT_FALSE(fs::exists(root / ".a.png.tmp-abcdef"));
    EXPECT_FALSE(fs::exists(root / "moreapps_icons" / ".icon.png.tmp-123456"));
    EXPECT_TRUE(fs::exists(root / "a.png"));
    EXPECT_TRUE(fs::exists(root / ".a.png.tmp-abcde"));
    EXPECT_TRUE(fs::is_directory(root / ".folder.tmp-abcdef"));
    // symlink_status looks at the link itself; exists() would follow it and answer for the target.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(root / ".link.png.tmp-abcdef")));
    EXPECT_TRUE(fs::exists(outside.path() / ".victim.png.tmp-abcdef"));
}

TEST(StaleTemporaries, AMissingFolderOrAFileIsLeftAlone) {
    Folder dir;
    EXPECT_EQ(core::removeStaleTemporaries(dir.path() / "none"), 0);
    put(dir.path() / ".f.tmp-abcdef");
    // The path's own name matches the pattern, yet a file given as the root is not swept.
    EXPECT_EQ(core::removeStaleTemporaries(dir.path() / ".f.tmp-abcdef"), 0);
    EXPECT_TRUE(fs::exists(dir.path() / ".f.tmp-abcdef"));
}

// A link given as the root is followed, unlike one met inside the tree, so a storage folder that
// is itself a link still gets swept.
TEST(StaleTemporaries, AStorageFolderReachedThroughALinkIsSweptInside) {
    Folder outside;
    Folder dir;
    put(outside.path() / ".a.tmp-abcdef");
    put(outside.path() / "a");
    fs::create_directory_symlink(outside.path(), dir.path() / "storage");
    EXPECT_EQ(core::removeStaleTemporaries(dir.path() / "storage"), 1);
    EXPECT_FALSE(fs::exists(outside.path() / ".a.tmp-abcdef"));
    EXPECT_TRUE(fs::exists(outside.path() / "a"));
}

}  // namespace
