/*
 * Checks text editing that counts characters, not bytes, from the UTF-8 helpers up to the buffer
 * that uses a character limit, and then the mapping of letter case. Typed text is filtered and cut
 * at the limit, while text set by the program is taken as it is.
 */
#include "platform/controls/edit_buffer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/controls/text_case.h"
#include "platform/controls/utf8.h"

namespace {

using controls::EditBuffer;

TEST(Utf8, CountsCharactersNotBytes) {
    EXPECT_EQ(controls::utf8::length("Sven"), 4);
    EXPECT_EQ(controls::utf8::length("Åsa Öğrü"), 8);
    EXPECT_EQ(controls::utf8::length("🐉x"), 2);
    // A broken lead byte, a lone continuation byte, an overlong slash and a surrogate.
    EXPECT_EQ(controls::utf8::length("a\xC3"
                                     "b\x80"
                                     "c\xC0\xAF\xED\xA0\x80"),
              3);
}

TEST(Utf8, PrefixAndWithoutLastKeepWholeCharacters) {
    EXPECT_EQ(controls::utf8::prefix("ÄÖÜß", 2), "ÄÖ");
    EXPECT_EQ(controls::utf8::withoutLast("Zoë"), "Zo");
    EXPECT_EQ(controls::utf8::withoutLast("🐉"), "");
    EXPECT_EQ(controls::utf8::withoutLast(""), "");
}

TEST(EditBuffer, TypingStopsAtTheLimitInCharacters) {
    struct Case {
        std::string typed;
        std::string expected;
    };
    const Case cases[] = {
        {"abcdefghijklmnop", "abcdefghijkl"},
        {"ÅÄÖåäöÆØæøÉé€", "ÅÄÖåäöÆØæøÉé"},  // 12 of 13, each two or three bytes
        {"🐉🐉🐉🐉🐉🐉🐉🐉🐉🐉🐉🐉🐉", "🐉🐉🐉🐉🐉🐉🐉🐉🐉🐉🐉🐉"},
    };
    for (const Case& c : cases) {
        EditBuffer buffer(12);
        // True means that at least something was taken, even though the thirteenth character is
        // dropped. False comes back when nothing was, as with the full buffer below.
        EXPECT_TRUE(buffer.type(c.typed)) << c.typed;
        EXPECT_EQ(buffer.text(), c.expected);
        EXPECT_FALSE(buffer.type("x")) << "full";
        EXPECT_EQ(controls::utf8::length(buffer.text()), 12);
    }
}

TEST(EditBuffer, TypingAfterBackspaceFillsTheFreedRoom) {
    EditBuffer buffer(3);
    buffer.type("Ann");
    EXPECT_TRUE(buffer.backspace());
    // One place is free after the backspace, so é goes in and x is dropped.
    EXPECT_TRUE(buffer.type("éx"));
    EXPECT_EQ(buffer.text(), "Ané");
    buffer.setText("");
    EXPECT_FALSE(buffer.backspace());
}

TEST(EditBuffer, ControlCharactersAndBrokenBytesAreNotTyped) {
    EditBuffer buffer;
    EXPECT_FALSE(buffer.type("\n\t\x7F"));
    EXPECT_TRUE(
        buffer.type("a\rb\xFF"
                    "c"));
    EXPECT_EQ(buffer.text(), "abc");
}

TEST(EditBuffer, ProgramTextIsTakenWhole) {
    EditBuffer buffer(2);
    buffer.setText("Sebastian");
    EXPECT_EQ(buffer.text(), "Sebastian");
    // Nine characters are already over the limit of 2, so typing adds nothing and the long text
    // stays.
    EXPECT_FALSE(buffer.type("x"));
}

TEST(TextCase, MapsNonAsciiLetters) {
    EXPECT_EQ(controls::toUpperCase("sven åsa émile"), "SVEN ÅSA ÉMILE");
    EXPECT_EQ(controls::toLowerCase("ÖZGÜR ÆBLE"), "özgür æble");
    // Upper case can be longer than its source: ß becomes SS. The broken byte is left out.
    EXPECT_EQ(controls::toUpperCase("stra\xFF"
                                    "ße"),
              "STRASSE");
}

}  // namespace
