// The coloring book's files on a full disk (a file-size limit in a child process): the page
// pictures, the sticker layout and the page icon each keep their old file, the failure is
// logged, and a file that still fits is written all the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scenes/ColoringBook/Coloring_Page_Files.h"
#include "tests/app/coloring/kit_fixture.h"
#include "tests/platform/files/test_support.h"
#include "tests/support/child_process.h"

namespace {

namespace fs = std::filesystem;
using Records = std::vector<Page_Sticker_Record>;

std::vector<std::string> folderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order; sorting lets the result be compared with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A page picture that does not compress to nothing.
classic::BitmapDataPtr noisyPage(std::uint32_t seed) {
    // The same seed gives the same picture, and a different seed gives different bytes, so a
    // replaced file is noticed. The noise holds 1366 * 768 * 3 = 3,147,264 bytes of colour, far
    // above the limits set below even as a PNG.
    auto page = classic::BitmapData::create(1366, 768, true, 0xFFFFFFFF);
    std::uint32_t* p = page->mutablePixels();
    for (std::size_t i = 0; i < std::size_t(1366 * 768); ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat quickly, so they are shifted out; the remaining
        // 24 bits fill the colour, and alpha is forced opaque.
        p[i] = 0xFF000000u | (seed >> 8);
    }
    return page;
}

// Three records against the single one saved in SetUp, so the old and new layouts cannot be equal.
const Records kThreeStickers = {{1, 100, 200, 1}, {2, 300.5, 400, 1.5}, {3, 683, 384, 0.5}};

class PageFilesFullDisk : public ::testing::Test {
  protected:
    testsupport::TempFolder temp;
    // Declared after `temp`, because members are built in order and this one needs the folder's
    // path.
    Coloring_Page_Files files{files::Folder(temp.path(), true)};

    void SetUp() override {
        // The old versions are written in the parent without a limit, and a failure here stops the
        // test before it compares anything.
        ASSERT_TRUE(files.Save_Canvas(1, *noisyPage(1)));
        ASSERT_TRUE(files.Save_Glitter(1, *noisyPage(2)));
        ASSERT_TRUE(files.Save_Stickers(1, {{9, 1, 2, 1}}));
        // This order fixes the indices used below: old[0] is the page, old[1] the glitter and
        // old[2] the sticker layout.
        for (const char* name :
             {"Dimbletots_Page_1.png", "Dimbletots_Glitter_1.png", "Dimbletots_Sticker_1.xml"}) {
            old.push_back(bytesOf(temp.path() / name));
        }
    }
    std::vector<std::string> old;
};

TEST_F(PageFilesFullDisk, EachFileKeepsItsOldContentAndTheFailureIsLogged) {
    // A limit below the smallest new file: every write fails.
    const testsupport::ChildResult child = testsupport::runInChild([&] {
        testsupport::LogRecorder log;
        // If the limit cannot be set, the returned text differs from the expected one and the test
        // fails instead of passing without having tried anything.
        if (!testsupport::limitFileSizeInChild(64)) return std::string("no limit");
        std::string out;
        out += files.Save_Glitter(1, *noisyPage(3)) ? "written" : "refused";
        // The log is asked right after each save, so the text shows which refusal went unlogged:
        // "refused," instead of "refused logged,".
        out += log.hasError("files: cannot write 'Dimbletots_Glitter_1.png'") ? " logged," : ",";
        out += files.Save_Canvas(1, *noisyPage(4)) ? "written" : "refused";
        out += log.hasError("files: cannot write 'Dimbletots_Page_1.png'") ? " logged," : ",";
        out += files.Save_Stickers(1, kThreeStickers) ? "written" : "refused";
        out += log.hasError("files: cannot write 'Dimbletots_Sticker_1.xml'") ? " logged" : "";
        return out;
    });
    ASSERT_TRUE(child.exitedNormally);
    EXPECT_EQ(child.output, "refused logged,refused logged,refused logged");
    EXPECT_EQ(bytesOf(temp.path() / "Dimbletots_Glitter_1.png"), old[1]);
    EXPECT_EQ(bytesOf(temp.path() / "Dimbletots_Page_1.png"), old[0]);
    EXPECT_EQ(bytesOf(temp.path() / "Dimbletots_Sticker_1.xml"), old[2]);
    // The whole list is compared, so one extra name of any kind fails the test.
    EXPECT_EQ(folderNames(temp.path()),
              (std::vector<std::string>{"Dimbletots_Glitter_1.png", "Dimbletots_Page_1.png",
                                        "Dimbletots_Sticker_1.xml"}))
        << "a temporary file was left";
}

TEST_F(PageFilesFullDisk, AFileThatStillFitsIsWrittenAfterOnesThatDoNot) {
    // Room for the layout text, not for a page picture.
    const testsupport::ChildResult child = testsupport::runInChild([&] {
        testsupport::LogRecorder log;
        if (!testsupport::limitFileSizeInChild(4096)) return std::string("no limit");
        std::string out;
        out += files.Save_Glitter(1, *noisyPage(3)) ? "written," : "refused,";
        out += files.Save_Canvas(1, *noisyPage(4)) ? "written," : "refused,";
        // The layout comes last on purpose: it has to succeed in the same process after two
        // refused writes.
        out += files.Save_Stickers(1, kThreeStickers) ? "written" : "refused";
        out += " " + std::to_string(log.errorCount()) + " errors";
        return out;
    });
    ASSERT_TRUE(child.exitedNormally);
    // Two errors for two refusals: each is logged once, and the successful write logs none.
    EXPECT_EQ(child.output, "refused,refused,written 2 errors");
    EXPECT_EQ(bytesOf(temp.path() / "Dimbletots_Page_1.png"), old[0]);
    EXPECT_EQ(bytesOf(temp.path() / "Dimbletots_Glitter_1.png"), old[1]);
    // Comparing with the full generated layout also catches a file that was cut short.
    EXPECT_EQ(bytesOf(temp.path() / "Dimbletots_Sticker_1.xml"),
              Coloring_Page_Files::Sticker_Layout(kThreeStickers));
}

// The page icon, refreshed by the icon manager on a full disk.
class IconFullDisk : public coloringtest::KitFixture {};

TEST_F(IconFullDisk, TheOldIconIsKeptAndTheFailureLogged) {
    loadSheets();
    auto icons = loadIcons();
    auto page = classic::Sprite::create();
    page->addChild(classic::Bitmap::create(noisyPage(5)));
    // This first refresh runs without a limit and creates the file that must survive.
    icons->Update_Icon(*page, 0);
    const fs::path file = harness_.storageDir() / Page_Icon_Manager::IconFileName("Dimbletots", 1);
    const std::string before = bytesOf(file);
    // Noise keeps the icon's PNG large. An old icon above 1024 bytes shows that one of this kind
    // does not fit under the child's limit, and it also rules out a missing file, which would read
    // as empty.
    ASSERT_GT(before.size(), 1024u);

    // Another seed, so an icon that was replaced after all would differ from `before`.
    auto other = classic::Sprite::create();
    other->addChild(classic::Bitmap::create(noisyPage(6)));
    const testsupport::ChildResult child = testsupport::runInChild([&] {
        if (!testsupport::limitFileSizeInChild(1024)) return std::string("no limit");
        icons->Update_Icon(*other, 0);
        return std::string(harness_.logged("Failed to save file 'CBPageIconSaved_Dimbletots_1.png'")
                               ? "logged"
                               : "silent");
    });
    ASSERT_TRUE(child.exitedNormally);
    EXPECT_EQ(child.output, "logged");
    EXPECT_EQ(bytesOf(file), before);
    // Only temporary names are looked for here, rather than an exact list, because this is the
    // application's storage folder and not one made for the test.
    for (const std::string& name : folderNames(harness_.storageDir())) {
        EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
    }
}

}  // namespace
