/*
 * Checks the escaping of text for XML, first with the fixed set of five characters and then with a
 * set chosen by the caller.
 */
#include "platform/core/xml_escape.h"

#include <gtest/gtest.h>

namespace {

TEST(XmlEscapeTest, EscapesTheFiveMarkupCharactersAndKeepsEverythingElse) {
    EXPECT_EQ(core::xmlEscape("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&apos;f");
    // Whitespace and the two bytes of a UTF-8 letter must pass through unchanged.
    EXPECT_EQ(core::xmlEscape("plain \t\n\xC3\xA9"), "plain \t\n\xC3\xA9");
    EXPECT_EQ(core::xmlEscape(""), "");
}

TEST(XmlEscapeTest, AppendReplacesOnlyTheListedCharacters) {
    struct Case {
        const char* special;
        const char* expected;
    } cases[] = {
        {"&<>", "x&amp;&lt;&gt;\"'\n\r\t"},
        {"&<\"\n\r\t", "x&amp;&lt;>&quot;'&#xA;&#xD;&#x9;"},
        {"", "x&<>\"'\n\r\t"},
        {"x", "x&<>\"'\n\r\t"},  // no reference for x: copied
    };
    for (const Case& c : cases) {
        // Starts non-empty so that a function that overwrote its target instead of appending would
        // lose the leading x.
        std::string out = "x";
        core::appendXmlEscaped(out, "&<>\"'\n\r\t", c.special);
        EXPECT_EQ(out, c.expected) << c.special;
    }
}

}  // namespace
