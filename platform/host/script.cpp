/*
 * Turns script text into a list of commands and gives up at the first bad line. loadScript() reads
 * a file of limited size and passes it to parseScript(), which cuts it into lines for
 * parseScriptLine(). That function splits a line into tokens, finds the first one in a verb table
 * and converts the others as the verb demands. Errors travel up as text, and an empty text means
 * no error, which is how a blank line is told from a bad one. Times become whole frames here, so a
 * finished command holds no seconds.
 */
#include "platform/host/script.h"

#include <charconv>
#include <cmath>
#include <fstream>

#include "platform/core/clock.h"
#include "platform/core/input.h"

namespace host {
namespace {

// Longest wait or drag a script may ask for (a day); keeps frame counts in range.
constexpr double kMaxSeconds = 86400.0;
// The most frames one `frames` line may ask for: a day, like the longest wait.
constexpr std::int64_t kMaxFrames = 86400LL * 60;
// Largest script file read; a script is a short list of commands, not a stream.
constexpr std::uintmax_t kMaxScriptBytes = 16u * 1024 * 1024;

// The quotes themselves are stripped, so the flag is what remains of them: parseScriptLine() uses
// it to refuse a quoted word as a command name. An empty pair of quotes still makes a token, with
// empty text.
struct Token {
    std::string text;
    bool quoted = false;
};

// Splits a line into words and quoted strings ("..." with \" and \\); '#' at the start of
// a word begins a comment.
bool tokenize(std::string_view line, std::vector<Token>& tokens, std::string* error) {
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        // '\r' counts as a blank because parseScript() cuts at '\n' only; a file with CRLF line
        // ends would otherwise carry a stray character into its last argument.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            Token t{{}, true};
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\'))
                    d = line[i++];
                t.text += d;
            }
            if (!closed) {
                *error = "unterminated quote";
                return false;
            }
            // No blank is needed after the closing quote: "a"b gives two tokens.
            tokens.push_back(std::move(t));
        } else {
            // A bare word runs to the next blank, so a '#' or a quote inside it is an ordinary
            // character: a#b is one word.
            Token t;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                t.text += line[i++];
            }
            tokens.push_back(std::move(t));
        }
    }
    return true;
}

// The whole token must be used up, so 1.5s is refused. from_chars does not depend on the locale
// and takes no leading '+'; it does accept inf and nan, which isfinite() then turns away.
bool parseNumber(const Token& t, double& out) {
    const char* end = t.text.data() + t.text.size();
    auto [p, ec] = std::from_chars(t.text.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

// Whole numbers only: 1.5 stops at the point and fails the end test. A value too large for 64 bits
// comes back as an error in ec rather than wrapped.
bool parseCount(const Token& t, std::int64_t& out) {
    const char* end = t.text.data() + t.text.size();
    auto [p, ec] = std::from_chars(t.text.data(), end, out);
    return ec == std::errc() && p == end && out >= 0;
}

// One row of the command table: the word in the script, its verb, the argument counts it allows
// and the usage shown when the count is wrong.
struct VerbInfo {
    std::string_view name;
    ScriptVerb verb;
    std::size_t minArgs;
    std::size_t maxArgs;
    std::string_view usage;
};

// The counts guard the args[i] accesses in parseScriptLine(): an argument which its switch reads
// without a size test must lie below minArgs. Raise or lower them only together with that switch.
constexpr VerbInfo kVerbs[] = {
    {"wait", ScriptVerb::Wait, 1, 1, "wait SECONDS"},
    {"frames", ScriptVerb::Frames, 1, 1, "frames N"},
    {"tap", ScriptVerb::Tap, 2, 2, "tap X Y"},
    {"press", ScriptVerb::Press, 2, 3, "press X Y [ID]"},
    {"move", ScriptVerb::Move, 2, 3, "move X Y [ID]"},
    {"release", ScriptVerb::Release, 2, 3, "release X Y [ID]"},
    {"drag", ScriptVerb::Drag, 5, 5, "drag X1 Y1 X2 Y2 SECONDS"},
    {"key", ScriptVerb::Key, 1, 1, "key NAME|CODE"},
    {"text", ScriptVerb::Text, 1, 1, "text \"...\""},
    {"deactivate", ScriptVerb::Deactivate, 0, 0, "deactivate"},
    {"activate", ScriptVerb::Activate, 0, 0, "activate"},
    {"shot", ScriptVerb::Shot, 1, 1, "shot FILE.png"},
    {"expect-log", ScriptVerb::ExpectLog, 1, 1, "expect-log \"...\""},
    {"quit", ScriptVerb::Quit, 0, 0, "quit"},
};

// Reads a length of time in seconds into frames.
bool parseSeconds(const Token& t, std::int64_t& frames, std::string_view what, std::string* error) {
    double seconds = 0;
    if (!parseNumber(t, seconds)) {
        *error = "'" + t.text + "' is not a number";
        return false;
    }
    if (seconds < 0) {
        *error = "negative " + std::string(what);
        return false;
    }
    // Tested before the conversion, so that only a bounded value is rounded to frames; exactly
    // 86400 seconds still passes.
    if (seconds > kMaxSeconds) {
        *error = std::string(what) + " longer than a day";
        return false;
    }
    frames = framesForSeconds(seconds);
    return true;
}

}  // namespace

// A time under half a frame gives 0: at 60 frames a second, 0.005 seconds is 0.3 frames, so a wait
// that short lets no frame pass.
std::int64_t framesForSeconds(double seconds) {
    return std::llround(seconds / core::VirtualClock::kFrameSeconds);
}

// Letters give the code of their capital, so a and A are both 65, and digits give their character
// code, so 7 is 55. Only ASCII letters are lowered, independent of the locale.
std::optional<std::uint32_t> keyCodeForName(std::string_view name) {
    std::string lower;
    for (char c : name) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower == "back") return core::kBackKeyCode;
    if (lower == "enter") return 13;
    if (lower == "backspace") return 8;
    if (lower == "space") return 32;
    if (lower.size() == 1 && lower[0] >= 'a' && lower[0] <= 'z') return lower[0] - 'a' + 'A';
    if (lower.size() == 1 && lower[0] >= '0' && lower[0] <= '9') return lower[0];
    return std::nullopt;
}

// Built by waitFrames() and then relabelled, so both kinds of wait keep their length in the same
// field.
ScriptCommand ScriptCommand::wait(double seconds) {
    ScriptCommand c = waitFrames(framesForSeconds(seconds));
    c.verb = ScriptVerb::Wait;
    return c;
}

ScriptCommand ScriptCommand::waitFrames(std::int64_t frames) {
    ScriptCommand c;
    c.verb = ScriptVerb::Frames;
    c.frames = frames;
    return c;
}

ScriptCommand ScriptCommand::tap(double x, double y) {
    return touch(ScriptVerb::Tap, x, y);
}

ScriptCommand ScriptCommand::touch(ScriptVerb verb, double x, double y, int touchId) {
    ScriptCommand c;
    c.verb = verb;
    c.x = x;
    c.y = y;
    c.touchId = touchId;
    return c;
}

// The press point goes into x and y through touch(), which also leaves the touch id at its default
// of 0.
ScriptCommand ScriptCommand::drag(double x1, double y1, double x2, double y2, double seconds) {
    ScriptCommand c = touch(ScriptVerb::Drag, x1, y1);
    c.x2 = x2;
    c.y2 = y2;
    c.frames = framesForSeconds(seconds);
    return c;
}

ScriptCommand ScriptCommand::key(std::uint32_t keyCode) {
    ScriptCommand c;
    c.verb = ScriptVerb::Key;
    c.keyCode = keyCode;
    return c;
}

ScriptCommand ScriptCommand::typed(std::string utf8) {
    return withText(ScriptVerb::Text, std::move(utf8));
}

ScriptCommand ScriptCommand::plain(ScriptVerb verb) {
    ScriptCommand c;
    c.verb = verb;
    return c;
}

ScriptCommand ScriptCommand::withText(ScriptVerb verb, std::string text) {
    ScriptCommand c;
    c.verb = verb;
    c.text = std::move(text);
    return c;
}

std::optional<ScriptCommand> parseScriptLine(std::string_view line, std::string* error) {
    std::string ignored;
    if (error == nullptr) error = &ignored;
    std::vector<Token> tokens;
    if (!tokenize(line, tokens, error)) return std::nullopt;
    // Cleared once the line has been split, so a blank or comment line returns nullopt with an
    // empty error. parseScript() relies on that, since it looks at the text and not at the missing
    // command.
    error->clear();
    if (tokens.empty()) return std::nullopt;

    const Token& name = tokens[0];
    const VerbInfo* info = nullptr;
    for (const VerbInfo& v : kVerbs) {
        // The match is exact and minds the case, unlike key names: Tap is unknown, and so is "tap"
        // in quotes.
        if (!name.quoted && v.name == name.text) info = &v;
    }
    if (info == nullptr) {
        *error = "unknown command '" + name.text + "'";
        return std::nullopt;
    }
    std::vector<Token> args(tokens.begin() + 1, tokens.end());
    if (args.size() < info->minArgs || args.size() > info->maxArgs) {
        *error = "wrong number of arguments (usage: " + std::string(info->usage) + ")";
        return std::nullopt;
    }

    ScriptCommand c;
    c.verb = info->verb;
    auto number = [&](std::size_t i, double& out) {
        if (parseNumber(args[i], out)) return true;
        *error = "'" + args[i].text + "' is not a number";
        return false;
    };
    // A missing id counts as success and leaves the command's default of 0.
    auto touchId = [&](std::size_t i) {
        if (i >= args.size()) return true;
        std::int64_t id = 0;
        if (!parseCount(args[i], id) || id > 1000) {
            *error = "'" + args[i].text + "' is not a touch id (a whole number from 0 to 1000)";
            return false;
        }
        c.touchId = static_cast<int>(id);
        return true;
    };

    switch (c.verb) {
        case ScriptVerb::Wait:
            if (!parseSeconds(args[0], c.frames, "wait", error)) return std::nullopt;
            break;
        case ScriptVerb::Frames:
            if (!parseCount(args[0], c.frames)) {
                *error = "'" + args[0].text + "' is not a frame count (a whole number from 0)";
                return std::nullopt;
            }
            if (c.frames > kMaxFrames) {
                *error = "more frames than a day (" + std::to_string(kMaxFrames) + ")";
                return std::nullopt;
            }
            break;
        case ScriptVerb::Tap:
        case ScriptVerb::Press:
        case ScriptVerb::Move:
        case ScriptVerb::Release:
            // The tests stop at the first failure, so the message names the leftmost bad argument.
            // Tap can share this case because the table holds it to two arguments, which makes
            // touchId(2) pass.
            if (!number(0, c.x) || !number(1, c.y) || !touchId(2)) return std::nullopt;
            break;
        case ScriptVerb::Drag:
            if (!number(0, c.x) || !number(1, c.y) || !number(2, c.x2) || !number(3, c.y2)) {
                return std::nullopt;
            }
            if (!parseSeconds(args[4], c.frames, "drag time", error)) return std::nullopt;
            break;
        case ScriptVerb::Key: {
            const std::string& k = args[0].text;
            std::int64_t code = 0;
            // A lone digit is a key name, while two or more characters that start with a digit are
            // a key code: 7 gives code 55, 13 gives code 13 and 07 gives code 7.
            if (!k.empty() && k[0] >= '0' && k[0] <= '9' && k.size() > 1) {
                if (!parseCount(args[0], code) || code > 0xffffffffLL) {
                    *error = "'" + k + "' is not a key code";
                    return std::nullopt;
                }
                c.keyCode = static_cast<std::uint32_t>(code);
            } else if (auto named = keyCodeForName(k)) {
                c.keyCode = *named;
            } else {
                *error = "unknown key '" + k + "'";
                return std::nullopt;
            }
            break;
        }
        case ScriptVerb::Text:
        case ScriptVerb::ExpectLog:
            c.text = args[0].text;
            if (c.verb == ScriptVerb::ExpectLog && c.text.empty()) {
                *error = "expect-log needs a text to look for";
                return std::nullopt;
            }
            break;
        case ScriptVerb::Shot:
            c.text = args[0].text;
            if (c.text.empty()) {
                *error = "shot needs a file name";
                return std::nullopt;
            }
            break;
        case ScriptVerb::Deactivate:
        case ScriptVerb::Activate:
        case ScriptVerb::Quit:
            break;
    }
    return c;
}

Script parseScript(std::string_view source, std::string_view fileName) {
    Script script;
    int lineNumber = 0;
    std::size_t start = 0;
    // The test is <= so that the empty rest after a final newline is parsed too, as a blank line.
    // For "a\n", start goes 0, 2, 3: position 2 equals the size and is still valid for substr(),
    // and 3 ends the loop.
    while (start <= source.size()) {
        std::size_t end = source.find('\n', start);
        if (end == std::string_view::npos) end = source.size();
        ++lineNumber;
        std::string error;
        auto command = parseScriptLine(source.substr(start, end - start), &error);
        if (!error.empty()) {
            // The commands read so far are dropped, so a script with an error cannot be run in
            // part.
            script.commands.clear();
            script.error = std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + error;
            return script;
        }
        if (command) {
            command->line = lineNumber;
            script.commands.push_back(std::move(*command));
        }
        start = end + 1;
    }
    return script;
}

Script loadScript(const std::filesystem::path& file) {
    auto failed = [&](const std::string& why) {
        Script script;
        script.error = file.string() + ": " + why;
        return script;
    };
    std::error_code ec;
    // The form with an error code does not throw, so a missing file ends in a message like the
    // other failures.
    const auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) return failed("cannot read the script: no such file");
    // Tested before opening, since opening a named pipe could block until something writes to it.
    if (!std::filesystem::is_regular_file(status)) {
        return failed("cannot read the script: not a regular file");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return failed("cannot read the script");
    // Read one byte past the cap, so that a file that grows while read is caught too.
    std::string text(kMaxScriptBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the end and fail bits, which is the normal case here, so
    // only bad() counts as an error. gcount() then tells how much of the buffer is real.
    if (in.bad()) return failed("cannot read the script");
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxScriptBytes) {
        return failed("cannot read the script: it is larger than 16 MiB");
    }
    return parseScript(text, file.string());
}

}  // namespace host
