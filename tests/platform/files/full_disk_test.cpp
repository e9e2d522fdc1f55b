// A whole-file write on a full disk (a file-size limit in a child process): the old file
// stays as it was, no temporary file is left behind, and the failure is logged.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/files/folder.h"
#include "tests/platform/files/test_support.h"
#include "tests/support/child_process.h"

namespace {

namespace fs = std::filesystem;

struct FullDiskCase {
    const char* what;
    const char* name;
    std::size_t oldSize;  // 0: no file before
    std::size_t newSize;
};

class FullDiskWrite : public ::testing::TestWithParam<FullDiskCase> {
  protected:
    testsupport::TempFolder temp;
    fs::path root = temp.path() / "storage";
};

TEST_P(FullDiskWrite, KeepsTheOldFileAndLogsTheFailure) {
    const FullDiskCase& c = GetParam();
    files::Folder folder{root, true};
    const std::string oldText(c.oldSize, 'o');
    if (c.oldSize > 0) {
        ASSERT_TRUE(folder.writeText(c.name, oldText));
    }

    // The limit lets the old file's size through but not the new one's.
    const testsupport::ChildResult child = testsupport::runInChild([&] {
        testsupport::LogRecorder log;
        if (!testsupport::limitFileSizeInChild(16 * 1024)) return std::string("no limit");
        const bool written = folder.writeText(c.name, std::string(c.newSize, 'n'));
        return std::string(written ? "written" : "refused") +
               (log.hasError("files: cannot write '" + std::string(c.name) + "'") ? " logged" : "");
    });
    ASSERT_TRUE(child.exitedNormally);
    EXPECT_EQ(child.output, "refused logged");

    std::vector<std::string> left = folder.list("", true);
    if (c.oldSize > 0) {
        EXPECT_EQ(folder.readText(c.name).value_or("<missing>"), oldText);
        EXPECT_EQ(left, std::vector<std::string>{c.name}) << "a temporary file was left";
    } else {
        EXPECT_EQ(left, std::vector<std::string>{}) << "a cut-off or temporary file was left";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, FullDiskWrite,
    ::testing::Values(FullDiskCase{"a picture replaced", "page.png", 4096, 64 * 1024},
                      FullDiskCase{"an icon in a sub-folder", "icons/page-3.png", 100, 20 * 1024},
                      FullDiskCase{"a new cache file", "promo/cache.json", 0, 1024 * 1024}),
    [](const ::testing::TestParamInfo<FullDiskCase>& param) {
        std::string n = param.param.what;
        for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

}  // namespace
