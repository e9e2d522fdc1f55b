/*
 * Checks how script text becomes commands, one line at a time through parseScriptLine and as a
 * whole through parseScript and loadScript. Tables pair good lines with the command they must
 * equal and bad lines with part of the expected reason. A blank line and a bad line both give no
 * command, and only the error text tells them apart. The whole-script tests add line numbers and
 * the rule that one bad line discards the entire script. Times are expected in frames, at 60 to
 * the second.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/input.h"
#include "platform/host/script.h"

namespace host {
namespace {

using ::testing::HasSubstr;

struct GoodLine {
    const char* line;
    ScriptCommand expected;
};

// Builds the drag with zero seconds and then sets the frames by hand, so the table states the
// count itself: 0.5 seconds must come out as 30 frames.
ScriptCommand dragOf(std::int64_t frames) {
    ScriptCommand c = ScriptCommand::drag(100, 600, 400, 650, 0);
    c.frames = frames;
    return c;
}

// Fields that a verb has no use for are compared too, so a stray value left in one of them fails
// the row. The line number is left out, because these lines are parsed alone.
void expectSame(const ScriptCommand& got, const ScriptCommand& want, const char* line) {
    SCOPED_TRACE(line);
    EXPECT_EQ(got.verb, want.verb);
    EXPECT_DOUBLE_EQ(got.x, want.x);
    EXPECT_DOUBLE_EQ(got.y, want.y);
    EXPECT_DOUBLE_EQ(got.x2, want.x2);
    EXPECT_DOUBLE_EQ(got.y2, want.y2);
    EXPECT_EQ(got.frames, want.frames);
    EXPECT_EQ(got.touchId, want.touchId);
    EXPECT_EQ(got.keyCode, want.keyCode);
    EXPECT_EQ(got.text, want.text);
}

TEST(ScriptParse, GoodLinesGiveTheirCommands) {
    // Key names ignore case, and a letter gives the code of its capital, so "key a" is 65. A
    // single digit means the character, so "key 7" is '7' (55), while a longer number is taken as
    // the code itself, so "key 65" is the same key as "key a". A # starts a comment only outside
    // quotes, and a trailing carriage return is dropped, so scripts with Windows line ends work.
    const GoodLine table[] = {
        {"wait 1.5", ScriptCommand::wait(1.5)},
        {"wait 0", ScriptCommand::wait(0)},
        {"  wait\t2   # two seconds", ScriptCommand::wait(2)},
        {"frames 30", ScriptCommand::waitFrames(30)},
        {"frames 0", ScriptCommand::waitFrames(0)},
        {"tap 683 384", ScriptCommand::tap(683, 384)},
        {"tap -10.5 1e2", ScriptCommand::tap(-10.5, 100)},
        {"press 10 20", ScriptCommand::touch(ScriptVerb::Press, 10, 20)},
        {"press 10 20 3", ScriptCommand::touch(ScriptVerb::Press, 10, 20, 3)},
        {"move 11 21 3", ScriptCommand::touch(ScriptVerb::Move, 11, 21, 3)},
        {"release 12 22 1", ScriptCommand::touch(ScriptVerb::Release, 12, 22, 1)},
        {"drag 100 600 400 650 0.5", dragOf(30)},
        {"drag 100 600 400 650 0", dragOf(0)},
        {"key back", ScriptCommand::key(core::kBackKeyCode)},
        {"key Back", ScriptCommand::key(core::kBackKeyCode)},
        {"key enter", ScriptCommand::key(13)},
        {"key backspace", ScriptCommand::key(8)},
        {"key space", ScriptCommand::key(32)},
        {"key a", ScriptCommand::key('A')},
        {"key Z", ScriptCommand::key('Z')},
        {"key 7", ScriptCommand::key('7')},
        {"key 16777238", ScriptCommand::key(16777238)},
        {"key 65", ScriptCommand::key(65)},
        {"text \"Hello, world\"", ScriptCommand::typed("Hello, world")},
        {"text \"Grüße # not a comment\"", ScriptCommand::typed("Grüße # not a comment")},
        {"text \"say \\\"hi\\\" \\\\ bye\"", ScriptCommand::typed("say \"hi\" \\ bye")},
        {"text \"\"", ScriptCommand::typed("")},
        {"text word", ScriptCommand::typed("word")},
        {"deactivate", ScriptCommand::plain(ScriptVerb::Deactivate)},
        {"activate", ScriptCommand::plain(ScriptVerb::Activate)},
        {"shot out/menu.png", ScriptCommand::withText(ScriptVerb::Shot, "out/menu.png")},
        {"shot \"my shots/a b.png\"",
         ScriptCommand::withText(ScriptVerb::Shot, "my shots/a b.png")},
        {"expect-log \"scene loaded\"",
         ScriptCommand::withText(ScriptVerb::ExpectLog, "scene loaded")},
        {"quit", ScriptCommand::plain(ScriptVerb::Quit)},
        {"quit\r", ScriptCommand::plain(ScriptVerb::Quit)},
    };
    for (const GoodLine& row : table) {
        std::string error;
        auto command = parseScriptLine(row.line, &error);
        // Stops the test here on failure, because the command is dereferenced below.
        ASSERT_TRUE(command.has_value()) << row.line << ": " << error;
        EXPECT_EQ(error, "");
        expectSame(*command, row.expected, row.line);
    }
}

TEST(ScriptParse, BlankAndCommentLinesGiveNoCommand) {
    for (const char* line : {"", "   ", "\t", "# a comment", "   # indented comment", "\r"}) {
        // Starts with a text in it to show that the parser clears the error. An empty error is how
        // a caller knows that the line was blank and not bad.
        std::string error = "unchanged";
        EXPECT_FALSE(parseScriptLine(line, &error).has_value()) << line;
        EXPECT_EQ(error, "") << line;
    }
}

struct BadLine {
    const char* line;
    const char* reason;
};

TEST(ScriptParse, BadLinesGiveAReason) {
    // Verbs are matched by exact case and may not be quoted, unlike key names, which ignore case.
    // Common number parsers accept nan and inf, so these need a refusal of their own. A quoted
    // empty string counts as an argument: shot "" passes the count and then fails for having no
    // file name. A key that begins with a digit, such as 12ab, is reported as a bad code and not
    // as an unknown name.
    const BadLine table[] = {
        {"jump 1 2", "unknown command 'jump'"},
        {"Wait 1", "unknown command 'Wait'"},
        {"\"wait\" 1", "unknown command"},
        {"wait", "wrong number of arguments (usage: wait SECONDS)"},
        {"wait 1 2", "wrong number of arguments"},
        {"wait -1", "negative wait"},
        {"wait soon", "'soon' is not a number"},
        {"wait 1s", "'1s' is not a number"},
        {"wait nan", "is not a number"},
        {"wait inf", "is not a number"},
        {"wait 1e9", "longer than a day"},
        {"frames", "wrong number of arguments"},
        {"frames -3", "is not a frame count"},
        {"frames 2.5", "is not a frame count"},
        {"tap 1", "wrong number of arguments (usage: tap X Y)"},
        {"tap 1 2 3", "wrong number of arguments"},
        {"tap x 2", "'x' is not a number"},
        {"press 1 2 3 4", "wrong number of arguments"},
        {"press 1 2 -1", "is not a touch id"},
        {"move 1 2 one", "is not a touch id"},
        {"release 1", "wrong number of arguments"},
        {"drag 1 2 3 4", "wrong number of arguments"},
        {"drag 1 2 3 4 -0.5", "negative drag time"},
        {"drag 1 2 3 y 1", "'y' is not a number"},
        {"key", "wrong number of arguments"},
        {"key escape", "unknown key 'escape'"},
        {"key 12ab", "is not a key code"},
        {"key 99999999999", "is not a key code"},
        {"text \"open", "unterminated quote"},
        {"text", "wrong number of arguments"},
        {"text \"a\" \"b\"", "wrong number of arguments"},
        {"deactivate now", "wrong number of arguments"},
        {"quit 0", "wrong number of arguments"},
        {"shot", "wrong number of arguments"},
        {"shot \"\"", "shot needs a file name"},
        {"expect-log", "wrong number of arguments"},
        {"expect-log \"\"", "needs a text"},
        {"expect-log \"unclosed", "unterminated quote"},
    };
    for (const BadLine& row : table) {
        std::string error;
        EXPECT_FALSE(parseScriptLine(row.line, &error).has_value()) << row.line;
        EXPECT_THAT(error, HasSubstr(row.reason)) << row.line;
    }
}

TEST(ScriptParse, WholeScriptKeepsLineNumbers) {
    Script s = parseScript("# start\n\nwait 1\ntap 1 2\n   \nquit\n", "demo.txt");
    ASSERT_TRUE(s.ok()) << s.error;
    ASSERT_EQ(s.commands.size(), 3u);
    EXPECT_EQ(s.commands[0].line, 3);
    EXPECT_EQ(s.commands[1].line, 4);
    EXPECT_EQ(s.commands[2].line, 6);
    EXPECT_EQ(s.commands[0].frames, 60);
}

TEST(ScriptParse, FirstBadLineIsNamedAndNothingIsKept) {
    Script s = parseScript("wait 1\ntap 1 2\nwait -2\nfoo\n", "demo.txt");
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(s.error, "demo.txt:3: negative wait");
    EXPECT_TRUE(s.commands.empty());
}

TEST(ScriptParse, MissingFileIsAnError) {
    Script s = loadScript("/nonexistent/folder/script.txt");
    EXPECT_FALSE(s.ok());
    EXPECT_THAT(s.error, HasSubstr("/nonexistent/folder/script.txt: cannot read"));
}

TEST(ScriptParse, SecondsBecomeWholeFrames) {
    EXPECT_EQ(framesForSeconds(1.5), 90);
    EXPECT_EQ(framesForSeconds(0.1), 6);
    EXPECT_EQ(framesForSeconds(0), 0);
    // Neither 0.1 nor 1/60 has an exact binary form, so their product with 60 may land just below
    // the whole number. Plain truncation would then lose a frame.
    EXPECT_EQ(framesForSeconds(1.0 / 60.0), 1);
}

}  // namespace
}  // namespace host
