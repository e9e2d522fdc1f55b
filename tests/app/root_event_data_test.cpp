/*
 * Sends "loadRoom" requests with different kinds of data from a named child sprite up to a Root
 * and reads the warnings that result. Numbers, strings, lists of numbers and no data at all pass
 * quietly; a list of strings gives one warning, even when sent twice, and counts as room 0.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "Root.h"
#include "tests/support/warning_log.h"

namespace {

// Root has no scene container yet, so a request only goes as far as reading its data.
TEST(RootEventData, ARoomRequestWithDataOfAnUnexpectedTypeIsOneWarning) {
    auto root = std::make_shared<Root>();
    auto sender = std::make_shared<gpu::Sprite>();
    sender->setName("menuButton");
    root->addChild(sender);
    testsupport::WarningLog warnings;

    const std::any fine[] = {std::any{},
                             std::vector<int>{2},
                             std::vector<double>{1.0},
                             std::vector<std::any>{std::any(2)},
                             2,
                             2.0,
                             std::string("2")};
    for (const std::any& data : fine) sender->dispatchEventWith(Root::LOAD_ROOM, true, data);
    EXPECT_EQ(warnings.lines(), std::vector<std::string>{});

    sender->dispatchEventWith(Root::LOAD_ROOM, true, std::vector<std::string>{"2"});
    sender->dispatchEventWith(Root::LOAD_ROOM, true, std::vector<std::string>{"2"});
    ASSERT_EQ(warnings.lines().size(), 1u);
    const std::string& line = warnings.lines()[0];
    EXPECT_NE(line.find("\"loadRoom\" from the display object \"menuButton\""), std::string::npos)
        << line;
    // Only the start of the type's name is matched, since the way the string type is spelled out
    // after it depends on the standard library.
    EXPECT_NE(line.find("unexpected type (std::vector<std::"), std::string::npos) << line;
    EXPECT_EQ(Root::roomNumber(std::vector<std::string>{"2"}), 0);
}

}  // namespace
