/*
 * Runs the built program with real arguments and judges it from outside, by its exit code, its
 * output and the files it leaves. Most tests write a small script into the test's temporary folder
 * and pass it to runScript, which adds the common options and hands over to run; screenshots are
 * then decoded and their size or pixels checked. The expected exit codes are 0 for a run that
 * succeeds, 1 for a script step that fails while running, and 2 for options or a script refused
 * before anything runs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/png_codec.h"
#include "tests/support/pack_dir.h"
#include "tests/support/require_pack.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

using Result = testsupport::ProgramResult;

// Runs the built program in a folder of its own, with its own storage folder.
class ProgramTest : public ::testing::Test {
  protected:
    // The temporary folder is passed along as the place to run in, which is why a script's
    // relative "shot smoke.png" is looked for under work().
    Result run(const std::vector<std::string>& args) {
        return testsupport::runProgram(VARDEL2_EXE, args, work_.path().string());
    }
    // Storage lies inside the temporary folder, so two runs within one test share it while
    // separate tests do not.
    Result runScript(const fs::path& script, std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"--headless", "--quiet", "--storage-dir",
                                         (work_.path() / "storage").string()};
        fs::path pack = testsupport::defaultPackDir();
        // Without a pack the option is left out altogether instead of being passed with an empty
        // value.
        if (!pack.empty()) {
            args.push_back("--app-dir");
            args.push_back(pack.string());
        }
        // Extra options go in before --script, which must be followed directly by its path.
        args.insert(args.end(), more.begin(), more.end());
        args.push_back("--script");
        args.push_back(script.string());
        return run(args);
    }
    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the program starts. A file of the same name is overwritten.
    fs::path writeScript(const std::string& name, const std::string& text) {
        fs::path file = work_.path() / name;
        std::ofstream(file) << text;
        return file;
    }
    const fs::path& work() const { return work_.path(); }

  private:
    testsupport::TempDir work_{"vardel2-program"};
};

// Empty when the file cannot be opened, and otherwise whatever the decoder makes of the bytes, so
// one has_value() check covers both a missing shot and a broken one.
std::optional<core::Image> decodeFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    return core::decodePng(bytes);
}

TEST_F(ProgramTest, SmokeScriptRunsToTheEndAndSavesItsShot) {
    Result r = runScript(fs::path(VARDEL2_SCENARIO_DIR) / "smoke.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto image = decodeFile(work() / "smoke.png");
    ASSERT_TRUE(image.has_value()) << "smoke.png missing or not a PNG\n" << r.output;
    // The size checks are fatal because the pixel reads below need those coordinates to lie inside
    // the picture.
    ASSERT_EQ(image->width, 1366);
    ASSERT_EQ(image->height, 768);
    // The menu is drawn: the sky at the top left, the storybook card's blue face.
    const std::uint8_t* sky = image->pixel(40, 10);
    // Index 2 is blue and index 0 red. Blue alone would also be high on a white pixel, so it must
    // lead red by more than 60 as well: for white, 255 is not above 255 + 60 = 315, and the check
    // fails.
    EXPECT_GT(sky[2], 200);
    EXPECT_GT(sky[2], sky[0] + 60);
    const std::uint8_t* card = image->pixel(730, 190);
    EXPECT_GT(card[2], 150);
    EXPECT_GT(card[2], card[0] + 60);
    EXPECT_LT(card[1], card[2]);
}

TEST_F(ProgramTest, ShotHasTheDeviceSize) {
    fs::path script = writeScript("tablet.txt", "frames 2\nshot out/tablet.png\n");
    fs::create_directories(work() / "out");  // a shot makes no folder
    Result r = runScript(script, {"--device", "tablet-4x3"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto image = decodeFile(work() / "out" / "tablet.png");
    ASSERT_TRUE(image.has_value()) << r.output;
    EXPECT_EQ(image->width, 1024);
    EXPECT_EQ(image->height, 768);
}

TEST_F(ProgramTest, BadLineExitsWithTwoBeforeAnythingRuns) {
    fs::path script = writeScript("bad.txt", "shot early.png\nwait 1\ntap 10\nquit\n");
    Result r = runScript(script);
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_THAT(r.output, HasSubstr(script.string() + ":3: wrong number of arguments"));
    EXPECT_FALSE(fs::exists(work() / "early.png"));
}

// This script is well formed, so it starts and fails at its second line. The run stops there with
// 1, not 2, and the shot on the third line is never taken.
TEST_F(ProgramTest, UnmetExpectLogExitsWithOne) {
    fs::path script = writeScript("expect.txt",
                                  "wait 0.5\nexpect-log \"no such line ever\"\n"
                                  "shot late.png\n");
    Result r = runScript(script);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_THAT(r.output, HasSubstr(script.string() + ":2: expect-log: no log line contains "
                                                      "\"no such line ever\""));
    EXPECT_FALSE(fs::exists(work() / "late.png"));
}

TEST_F(ProgramTest, MissingScriptExitsWithTwo) {
    Result r = runScript(work() / "absent.txt");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_THAT(r.output, HasSubstr("absent.txt: cannot read the script"));
}

TEST_F(ProgramTest, AScriptThatIsNoFileExitsWithTwo) {
    // A folder, and a device whose data never ends: the kind of file has to be checked before
    // reading, or the second run would not finish.
    for (const fs::path& script : {work(), fs::path("/dev/zero")}) {
        Result r = runScript(script);
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_THAT(r.output, HasSubstr(script.string() + ": cannot read the script: not a "
                                                          "regular file"));
    }
}

TEST_F(ProgramTest, AShotIntoAMissingFolderExitsWithOneAndMakesNoFolder) {
    const fs::path missing = work() / "no" / "such";
    fs::path script =
        writeScript("shot.txt", "frames 2\nshot " + (missing / "x.png").string() + "\nframes 1\n");
    Result r = runScript(script);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_THAT(r.output, HasSubstr(script.string() + ":2: shot: cannot write"));
    // Looks for the upper of the two missing folders, so creating even part of the path fails the
    // test.
    EXPECT_FALSE(fs::exists(work() / "no"));
}

TEST_F(ProgramTest, AnEmptyStorageFolderNameExitsWithTwo) {
    // Calls run directly, because runScript would add a storage folder of its own.
    Result r = run({"--headless", "--storage-dir", ""});
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_THAT(r.output, StartsWith("vardel2: --storage-dir needs a folder"));
}

TEST_F(ProgramTest, BadOptionsExitWithTwoAndOneLine) {
    // The first item spells out its type, which fixes that of the bare braces after it. The last
    // case is an option with its value missing.
    for (std::vector<std::string> args :
         {std::vector<std::string>{"--device", "toaster"}, {"--bogus"}, {"--script"}}) {
        Result r = run(args);
        EXPECT_EQ(r.exitCode, 2) << args[0];
        EXPECT_THAT(r.output, StartsWith("vardel2: ")) << args[0];
        // The first newline must also be the last character, so a second line of output fails
        // here.
        EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << r.output;
    }
}

TEST_F(ProgramTest, HelpListsTheOptions) {
    Result r = run({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* option :
         {"--headless", "--script", "--device", "--app-dir", "--storage-dir"}) {
        EXPECT_THAT(r.output, HasSubstr(option));
    }
}

}  // namespace

namespace {

// Headless time is virtual: the same script gives the same pictures on a busy machine as on
// an idle one, also while files are still loading behind the progress bar.
TEST_F(ProgramTest, HeadlessRunsDrawTheSameFramesEveryTime) {
    if (testsupport::defaultPackDir().empty()) VARDEL2_SKIP_WITHOUT_PACK("no asset pack");
    // The first shot comes early enough to catch the loading screen, the second after the menu has
    // had time to appear.
    fs::path script =
        writeScript("twice.txt", "wait 0.1\nshot loading.png\nwait 3\nshot menu.png\n");
    // Indexed by run, then by shot: 0 is loading, 1 is the menu. Pixels are kept in memory because
    // the second run writes over the first run's files.
    std::vector<std::vector<std::uint8_t>> runs[2];
    for (auto& shots : runs) {
        Result r = runScript(script);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        for (const char* name : {"loading.png", "menu.png"}) {
            auto image = decodeFile(work() / name);
            ASSERT_TRUE(image.has_value()) << name;
            shots.push_back(image->rgba);
        }
    }
    EXPECT_TRUE(runs[0][0] == runs[1][0]) << "the loading frames differ";
    EXPECT_TRUE(runs[0][1] == runs[1][1]) << "the menu frames differ";
    // Two different screens must differ; otherwise a program that drew the same blank frame
    // throughout would pass the comparisons above.
    EXPECT_FALSE(runs[0][0] == runs[0][1]);
}

}  // namespace
