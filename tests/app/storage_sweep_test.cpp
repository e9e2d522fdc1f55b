/*
 * Fills a storage folder with leftover temporaries, near misses and symbolic links, starts the
 * application on it through the harness and checks which entries remain. Everything has to be in
 * place before the harness is constructed, because the removal happens during start-up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/harness.h"
#include "tests/support/temp_dir.h"

namespace {
namespace fs = std::filesystem;

void put(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "kept";
}

// A writer killed between creating its temporary and renaming it leaves the temporary
// behind; the next start removes those and nothing else.
TEST(StorageSweep, StartUpRemovesOnlyTheTemporariesOfCutShortWrites) {
    testsupport::TempDir storage("vardel2-sweep-storage");
    testsupport::TempDir outside("vardel2-sweep-outside");
    const fs::path& s = storage.path();
    // Each name is a dot, the final name, ".tmp-" and exactly six letters or digits. The last one
    // lies a folder down, so the sweep has to enter real subfolders.
    const fs::path gone[] = {
        s / ".Dimbletots_Page_1.png.tmp-Ab3dE9",
        s / ".Dimbletots_Sticker_2.xml.tmp-000000",
        s / ".moreapps_en.xml.tmp-zZzZzZ",
        s / "moreapps_icons" / ".dragons.png.tmp-q1w2e3",
    };
    const fs::path kept[] = {
        s / "Dimbletots_Page_1.png",
        s / ".Dimbletots_Page_1.png.tmp-Ab3dE9.png",  // the marker in the middle
        s / ".moreapps_en.xml.tmp-zZzZz",             // five characters
        s / ".moreapps_en.xml.tmp-zZzZzZz",           // seven characters
        s / "moreapps_en.xml.tmp-zZzZzZ",             // no leading dot
        s / "moreapps_icons" / "dragons.png",
    };
    for (const fs::path& f : gone) put(f);
    for (const fs::path& f : kept) put(f);
    // The name fits the pattern, so this file would go if the sweep walked through the "elsewhere"
    // link.
    const fs::path victim = outside.path() / ".victim.png.tmp-abcdef";
    put(victim);
    fs::create_symlink(victim, s / ".link.png.tmp-abcdef");
    fs::create_directory_symlink(outside.path(), s / "elsewhere");

    testsupport::HarnessOptions options;
    options.args = {"--storage-dir", s.string()};
    testsupport::Harness h(options);
    ASSERT_TRUE(h.started());

    for (const fs::path& f : gone) EXPECT_FALSE(fs::exists(f)) << f;
    for (const fs::path& f : kept) EXPECT_TRUE(fs::exists(f)) << f;
    // A plain exists() would follow the link and answer for the victim, so the link's own status
    // is read.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(s / ".link.png.tmp-abcdef")));
    EXPECT_TRUE(fs::exists(victim));
}

}  // namespace
