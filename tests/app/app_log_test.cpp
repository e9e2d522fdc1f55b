/*
 * Checks where App::Log sends its text: ordinary lines are written and debug ones dropped, until
 * App::Setup installs a hook that takes both kinds instead.
 */
#include <gtest/gtest.h>

#include "common/App.h"
#include "log_capture.h"

namespace {

TEST(AppLog, WritesOrdinaryMessagesAndDropsDebugOnes) {
    LogCapture log;
    App::Log("ordinary line");
    App::Log("debug line", true);
    EXPECT_EQ(log.lines, std::vector<std::string>{"ordinary line"});
}

TEST(AppLog, HookReceivesBothArgumentsAndNothingIsWritten) {
    LogCapture log;
    std::vector<std::pair<std::string, bool>> seen;
    App::Setup(nullptr, {[&](const std::string& m, bool d) { seen.emplace_back(m, d); }});
    App::Log("one");
    App::Log("two", true);
    // Empty hooks bring the default writing back, as the last check shows.
    App::Setup(nullptr, {});
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{"one", false}, {"two", true}}));
    EXPECT_TRUE(log.lines.empty());
    App::Log("after");
    EXPECT_EQ(log.lines, std::vector<std::string>{"after"});
}

}  // namespace
