/*
 * Checks how the program treats the application folder it is given. The first test starts the
 * built program as a separate process on folders that lack something and reads its exit code and
 * output. The second calls the folder check directly, without starting the program, on a complete
 * folder and on an empty path.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/app_setup.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

using Result = testsupport::ProgramResult;

Result run(const std::vector<std::string>& args) {
    return testsupport::runProgram(VARDEL2_EXE, args);
}

// Parent folders are made along the way, but an empty list makes nothing, not even the top folder.
void makeFolders(const fs::path& top, const std::vector<const char*>& folders) {
    for (const char* f : folders) fs::create_directories(top / f);
}

// The present list is used only when folderExists is true, and expected is a part of the message,
// not the whole of it.
struct FolderCase {
    const char* what;
    std::vector<const char*> present;  // folders made inside it
    bool folderExists;
    const char* expected;
};

// Started on a folder it cannot use, the program stops before any window opens, with one
// line and exit code 2. (Should it start anyway, its script quits at once with 0.)
TEST(AppFolder, AnUnusableFolderStopsTheStartWithOneLineAndExitCode2) {
    testsupport::TempDir work("vardel2-appdir");
    const fs::path script = work.path() / "quit.txt";
    if (std::FILE* q = std::fopen(script.c_str(), "w")) {
        std::fputs("quit\n", q);
        std::fclose(q);
    }
    // Each case adds to the one before. "no sounds" lacks the fonts folder too, yet must be told
    // about audio, so the order in which the program checks matters here.
    const FolderCase cases[] = {
        {"missing", {}, false, "does not exist"},
        {"empty", {}, true, "has no textures/1x/Global folder"},
        {"no sounds",
         {"textures/1x/Global", "textures/1x/promo"},
         true,
         "has no audio/Global folder"},
        {"no fonts",
         {"textures/1x/Global", "textures/1x/promo", "audio/Global"},
         true,
         "has no fonts folder"},
    };
    int n = 0;
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new name for each case, app0 to app3, so that none finds folders made for an earlier
        // one.
        const fs::path dir = work.path() / ("app" + std::to_string(n++));
        if (c.folderExists) {
            fs::create_directories(dir);
            makeFolders(dir, c.present);
        }
        Result r = run({"--app-dir", dir.string(), "--storage-dir",
                        (work.path() / "storage").string(), "--script", script.string()});
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_THAT(r.output, HasSubstr("the application folder '" + dir.string() + "'"));
        EXPECT_THAT(r.output, HasSubstr(c.expected));
        // One newline in the whole output means exactly one line was printed.
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
        // The message repeats the folder's path, so the temporary folder's name must not contain
        // this word either.
        EXPECT_THAT(r.output, ::testing::Not(HasSubstr("display")));
    }
    // A file where the folder should be.
    const fs::path file = work.path() / "a-file";
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    Result r = run({"--app-dir", file.string(), "--script", script.string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_THAT(r.output, HasSubstr("is not a folder"));
}

TEST(AppFolder, AFolderWithTheGlobalAssetsPasses) {
    testsupport::TempDir work("vardel2-appdir-ok");
    makeFolders(work.path(), {"textures/1x/Global", "textures/1x/promo", "audio/Global", "fonts"});
    const std::vector<std::string> required = {"textures/1x/Global", "textures/1x/promo",
                                               "audio/Global", "fonts"};
    // No value means the folder has no problem; otherwise the result holds one.
    EXPECT_EQ(host::appFolderProblem(work.path(), required), std::nullopt);
    EXPECT_NE(host::appFolderProblem({}, required), std::nullopt);
}

}  // namespace
