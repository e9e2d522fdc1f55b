// Bounds on what a script may ask for, and the screenshot writer on a full disk.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/png_codec.h"
#include "platform/host/png_file.h"
#include "platform/host/script.h"
#include "tests/platform/files/test_support.h"
#include "tests/support/child_process.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

struct LengthRow {
    const char* line;
    const char* error;  // "" when the line is good
};

TEST(ScriptLimits, FramesAreBoundedLikeWaits) {
    // A day is 86400 seconds, and at 60 frames a second that makes 5184000 frames, so the frames
    // and wait rows meet at the same bound. The last frames row has twenty digits, too many for a
    // 64-bit integer, so it fails as a number before it can be compared with the bound.
    const LengthRow rows[] = {
        {"frames 5184000", ""},
        {"frames 5184001", "more frames than a day (5184000)"},
        {"frames 2000000000", "more frames than a day"},
        {"frames 99999999999999999999", "is not a frame count"},
        {"wait 86400", ""},
        {"wait 86401", "wait longer than a day"},
    };
    for (const LengthRow& row : rows) {
        std::string error;
        auto command = parseScriptLine(row.line, &error);
        if (*row.error == '\0') {
            EXPECT_TRUE(command.has_value()) << row.line << ": " << error;
            // One expected value serves both good rows, since wait 86400 is stored as 86400 * 60 =
            // 5184000 frames.
            EXPECT_EQ(command->frames, 5184000) << row.line;
        } else {
            EXPECT_FALSE(command.has_value()) << row.line;
            EXPECT_THAT(error, HasSubstr(row.error)) << row.line;
        }
    }
}

TEST(ScriptLimits, OnlyARegularFileOfAtMost16MiBIsRead) {
    testsupport::TempFolder temp;
    const fs::path big = temp.path() / "big.txt";
    {
        std::ofstream out(big);
        out << "frames 1\n";
    }
    // Growing a file this way pads it with zero bytes, which takes it one byte past the limit
    // without writing 16 MiB here.
    fs::resize_file(big, 16u * 1024 * 1024 + 1);
    const fs::path justUnder = temp.path() / "under.txt";
    {
        std::ofstream out(justUnder);
        // The command line takes 9 bytes with its newline, so the padding brings the file to
        // exactly 16 MiB, the largest size still read. The newlines are blank lines and add no
        // commands.
        out << "frames 3\n" << std::string(16u * 1024 * 1024 - 9, '\n');
    }
    ASSERT_EQ(fs::file_size(justUnder), 16u * 1024 * 1024);

    struct Row {
        fs::path file;
        const char* error;
    };
    // /dev/zero has no end, so the kind of file has to be checked before reading: a loader that
    // read first would never return.
    const Row rows[] = {
        {"/dev/zero", "not a regular file"},
        {temp.path(), "not a regular file"},
        {big, "larger than 16 MiB"},
        {temp.path() / "missing.txt", "no such file"},
    };
    for (const Row& row : rows) {
        Script s = loadScript(row.file);
        EXPECT_FALSE(s.ok()) << row.file;
        EXPECT_THAT(s.error, HasSubstr(row.file.string() + ": cannot read the script")) << s.error;
        EXPECT_THAT(s.error, HasSubstr(row.error)) << s.error;
    }
    Script under = loadScript(justUnder);
    ASSERT_TRUE(under.ok()) << under.error;
    ASSERT_EQ(under.commands.size(), 1u);
    EXPECT_EQ(under.commands[0].frames, 3);
}

// The second and third bytes follow x and y, cut to 8 bits (x = 300 gives 44), so the picture is
// not one flat colour. Different shades make two frames differ in every pixel.
core::Image frameOf(int w, int h, std::uint8_t shade) {
    core::Image img(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = img.pixel(x, y);
            p[0] = shade;
            p[1] = static_cast<std::uint8_t>(x);
            p[2] = static_cast<std::uint8_t>(y);
            p[3] = 255;
        }
    }
    return img;
}

std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ShotFile, OnAFullDiskTheEarlierPictureStaysWhole) {
    testsupport::TempFolder temp;
    const fs::path shot = temp.path() / "menu.png";
    ASSERT_TRUE(writeFramePng(frameOf(64, 48, 10), shot, nullptr));
    const std::string good = bytesOf(shot);
    ASSERT_TRUE(core::decodePng(std::vector<std::uint8_t>(good.begin(), good.end())));

    // The size limit is set inside the child process, so it ends with the child and the parent can
    // still write files.
    auto child = testsupport::runInChild([&] {
        // Even at deflate's best ratio of about 1000 to 1, a 640 by 480 frame needs more than 100
        // bytes, so the write is sure to hit the limit partway.
        testsupport::limitFileSizeInChild(100);
        std::string error;
        bool written = writeFramePng(frameOf(640, 480, 200), shot, &error);
        return std::string(written ? "written" : "refused: ") + error;
    });
    ASSERT_TRUE(child.exitedNormally);
    EXPECT_THAT(child.output, HasSubstr("refused: cannot write " + shot.string()));
    // Comparing all bytes shows that the old picture was neither cut short nor partly overwritten,
    // as it would be if the writer opened it in place.
    EXPECT_EQ(bytesOf(shot), good);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(temp.path())) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"menu.png"});  // no temporary file left
}

TEST(ShotFile, IntoAMissingFolderMakesNoFolder) {
    testsupport::TempFolder temp;
    std::string error;
    EXPECT_FALSE(writeFramePng(frameOf(8, 8, 1), temp.path() / "a" / "b" / "x.png", &error));
    EXPECT_THAT(error, HasSubstr("no such folder"));
    EXPECT_FALSE(fs::exists(temp.path() / "a"));
}

}  // namespace
}  // namespace host
