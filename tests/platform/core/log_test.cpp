/*
 * Checks that core::Log passes its lines to observers and that warnOnce drops repeats until the
 * process-wide state is reset. The fixture registers an observer that collects each line with its
 * level, and turns the echo off while a test runs.
 */
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/reset_registry.h"

namespace {

class LogTest : public testing::Test {
  protected:
    void SetUp() override {
        core::Log::setEcho(false);
        id = core::Log::addObserver([this](core::LogLevel level, std::string_view line) {
            // The line arrives as a view, so its text is copied to outlast the callback.
            lines.emplace_back(level, std::string(line));
        });
    }
    // The observer captures this fixture, so it must be gone before the fixture is.
    void TearDown() override {
        core::Log::removeObserver(id);
        core::Log::setEcho(true);
    }
    std::vector<std::pair<core::LogLevel, std::string>> lines;
    int id = 0;
};

TEST_F(LogTest, WarnOnceWritesEachMessageOnceUntilTheProgramStartsAgain) {
    core::Log::warnOnce("log test: no texture \"a\"");
    core::Log::warnOnce("log test: no texture \"a\"");
    core::Log::warnOnce("log test: no texture \"b\"");
    core::Log::warning("log test: plain");
    core::Log::warning("log test: plain");
    using L = core::LogLevel;
    const std::vector<std::pair<L, std::string>> expected = {
        {L::Warning, "log test: no texture \"a\""},
        {L::Warning, "log test: no texture \"b\""},
        {L::Warning, "log test: plain"},
        {L::Warning, "log test: plain"}};
    EXPECT_EQ(lines, expected);

    core::ResetRegistry::resetAll();  // a new run of the program in this process
    // Emptied so that the count below covers only the warning repeated after the reset.
    lines.clear();
    core::Log::warnOnce("log test: no texture \"a\"");
    EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
