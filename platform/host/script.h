#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// The commands of a script (vardel2 --script FILE), one a line:
//   wait SECONDS            let time pass (virtual clock: 1.5 is 90 frames)
//   frames N                let N frames pass
//   tap X Y                 press this frame, release the next
//   press X Y [ID]          one touch event of touch ID (default 0), each in a frame of its own
//   move X Y [ID]
//   release X Y [ID]
//   drag X1 Y1 X2 Y2 SECONDS   press, a move every frame along the line, release
//   key NAME|CODE           back, enter, backspace, space, a letter, a digit, or a key code
//   text "..."              UTF-8 text as typed
//   deactivate / activate   the application loses or regains the foreground
//   shot FILE.png           saves the frame last rendered
//   expect-log "..."        fails the run unless such a log line has appeared by now
//   quit                    ends the run
// Coordinates are stage units; '#' starts a comment; blank lines are ignored.
enum class ScriptVerb {
    Wait,
    Frames,
    Tap,
    Press,
    Move,
    Release,
    Drag,
    Key,
    Text,
    Deactivate,
    Activate,
    Shot,
    ExpectLog,
    Quit,
};

struct ScriptCommand {
    ScriptVerb verb = ScriptVerb::Frames;
    int line = 0;             // 1-based line of its file; 0 when made in code
    double x = 0, y = 0;      // stage units; a drag's start
    double x2 = 0, y2 = 0;    // a drag's end
    std::int64_t frames = 0;  // wait, frames, drag: length in frames
    int touchId = 0;
    std::uint32_t keyCode = 0;
    std::string text;  // text: the typed text; shot: the file; expect-log: the wanted text

    static ScriptCommand wait(double seconds);
    static ScriptCommand waitFrames(std::int64_t frames);
    static ScriptCommand tap(double x, double y);
    static ScriptCommand touch(ScriptVerb verb, double x, double y, int touchId = 0);
    static ScriptCommand drag(double x1, double y1, double x2, double y2, double seconds);
    static ScriptCommand key(std::uint32_t keyCode);
    static ScriptCommand typed(std::string utf8);
    static ScriptCommand plain(ScriptVerb verb);
    static ScriptCommand withText(ScriptVerb verb, std::string text);
};

// Whole frames for a length of time, rounded to the nearest frame.
std::int64_t framesForSeconds(double seconds);

// The runtime's key code for a key name (case does not matter), or nullopt.
std::optional<std::uint32_t> keyCodeForName(std::string_view name);

// One line: a command, nullopt for a blank or comment line, or a reason in *error.
std::optional<ScriptCommand> parseScriptLine(std::string_view line, std::string* error);

struct Script {
    std::vector<ScriptCommand> commands;
    // "FILE:LINE: reason" for the first bad line; empty when the whole script is good.
    std::string error;
    bool ok() const { return error.empty(); }
};

// Parses a whole script; fileName is used in messages.
Script parseScript(std::string_view source, std::string_view fileName);
// Reads and parses a script file.
Script loadScript(const std::filesystem::path& file);

}  // namespace host
