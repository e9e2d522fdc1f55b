/*
 * Feeds argument lists to parseOptions and checks both outcomes: filled options without an exit
 * code, or an exit code with a message, 0 for help and version and 2 for bad arguments. The
 * default folders are checked as well. That takes a changed XDG_DATA_HOME and a folder beside the
 * test program, so those tests put things back at their end.
 */
#include "platform/host/options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace host {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Lets a test write the arguments as a braced list, where {} is an empty command line. The
// program's name is not part of the list.
ParsedOptions parse(std::vector<std::string> args) {
    return parseOptions(args);
}

TEST(Options, DefaultsWithoutArguments) {
    ParsedOptions p = parse({});
    EXPECT_FALSE(p.exitCode.has_value());
    EXPECT_FALSE(p.options.headless);
    EXPECT_EQ(p.options.device.name, "desktop");
    EXPECT_EQ(p.options.windowWidth, 1366);
    EXPECT_EQ(p.options.windowHeight, 768);
    // Compared with the functions that work out the folders, as the paths differ from machine to
    // machine.
    EXPECT_EQ(p.options.storageDir, defaultStorageDir());
    EXPECT_EQ(p.options.appDir, defaultAppDir());
}

TEST(Options, GoodArgumentsAreTaken) {
    ParsedOptions p = parse({"--headless", "--device", "tablet-4x3", "--app-dir", "/a",
                             "--storage-dir", "/s", "--script", "run.txt", "--window", "800x600",
                             "--seed", "42", "--quiet", "--fullscreen"});
    ASSERT_FALSE(p.exitCode.has_value()) << p.message;
    const Options& o = p.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.quiet);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.device.name, "tablet-4x3");
    EXPECT_EQ(o.appDir, "/a");
    EXPECT_EQ(o.storageDir, "/s");
    EXPECT_EQ(o.scriptFile, "run.txt");
    EXPECT_EQ(o.windowWidth, 800);
    EXPECT_EQ(o.windowHeight, 600);
    EXPECT_EQ(o.seed, 42u);
}

TEST(Options, HelpAndVersionStopWithSuccess) {
    for (const char* flag : {"--help", "-h"}) {
        ParsedOptions p = parse({flag});
        ASSERT_TRUE(p.exitCode.has_value());
        EXPECT_EQ(*p.exitCode, 0);
        EXPECT_THAT(p.message, StartsWith("Usage: vardel2"));
        EXPECT_THAT(p.message, HasSubstr("--script FILE"));
    }
    ParsedOptions v = parse({"--version"});
    ASSERT_TRUE(v.exitCode.has_value());
    EXPECT_EQ(*v.exitCode, 0);
    EXPECT_EQ(v.message, VARDEL2_VERSION);
}

struct BadArgs {
    std::vector<std::string> args;
    // Only a part of the message; the "vardel2: " in front is checked separately for each row.
    const char* reason;
};

TEST(Options, BadArgumentsExitWithTwoAndOneLine) {
    // Some rows mark the edges: profile names are case-sensitive, a window side may be neither 0
    // nor missing, and a seed of -1 is refused instead of wrapping to a huge unsigned number.
    const BadArgs table[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"headless"}, "unknown option 'headless'"},
        {{"--device"}, "--device needs a profile"},
        {{"--device", "toaster"}, "unknown device profile 'toaster'"},
        {{"--headless", "--device", "Tablet-4x3"}, "unknown device profile"},
        {{"--app-dir"}, "--app-dir needs a folder"},
        {{"--storage-dir"}, "--storage-dir needs a folder"},
        {{"--storage-dir", ""}, "not an empty name"},
        {{"--script"}, "--script needs a file"},
        {{"--window", "big"}, "--window needs a size"},
        {{"--window", "0x600"}, "--window needs a size"},
        {{"--window", "800x"}, "--window needs a size"},
        {{"--seed", "x"}, "--seed needs a number"},
        {{"--seed", "-1"}, "--seed needs a number"},
    };
    for (const BadArgs& row : table) {
        ParsedOptions p = parse(row.args);
        // Each row needs at least one argument, since args[0] labels the failures.
        ASSERT_TRUE(p.exitCode.has_value()) << row.args[0];
        EXPECT_EQ(*p.exitCode, 2) << row.args[0];
        EXPECT_THAT(p.message, StartsWith("vardel2: "));
        EXPECT_THAT(p.message, HasSubstr(row.reason));
        // Not even a newline at the end is allowed.
        EXPECT_EQ(p.message.find('\n'), std::string::npos) << p.message;
    }
}

TEST(Options, StorageFolderFollowsXdgThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied before the first setenv, which may overwrite or free the text that getenv pointed to.
    // Afterwards oldXdg is used only to tell whether the variable was set.
    std::string savedXdg = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/xdg/data", 1);
    EXPECT_EQ(defaultStorageDir(), std::filesystem::path("/xdg/data/vardel2"));
    // A variable that is set but empty counts as not set, so the folder under HOME is used.
    setenv("XDG_DATA_HOME", "", 1);
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        EXPECT_EQ(defaultStorageDir(), std::filesystem::path(home) / ".local/share/vardel2");
    }
    if (oldXdg) {
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    } else {
        // Setting it to "" would leave behind a variable that was not there before.
        unsetenv("XDG_DATA_HOME");
    }
}

}  // namespace
}  // namespace host

namespace host {
namespace {

TEST(Options, AppFolderDefaultsToThePackBesideTheProgram) {
    // On Linux this link leads to the running program, here the test binary, so the pack is looked
    // for beside it.
    std::filesystem::path exeDir = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    std::filesystem::path pack = exeDir / "pack";
    std::filesystem::remove_all(pack);  // left over from an interrupted run
    std::filesystem::create_directory(pack);
    EXPECT_EQ(parse({}).options.appDir, pack);
    // A folder given by hand wins even while the pack exists.
    EXPECT_EQ(parse({"--app-dir", "/elsewhere"}).options.appDir, "/elsewhere");
    std::filesystem::remove(pack);
}

}  // namespace
}  // namespace host
