#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/input.h"
#include "platform/host/host.h"
#include "platform/host/log_recorder.h"
#include "platform/host/script.h"

namespace host {

// Plays script commands into a host, one frame at a time.
//
// Each input command takes frames of its own, its events delivered in that frame's input
// phase: press, move, release, key, text, deactivate and activate one frame; tap two (press,
// then release); drag of n frames n + 2 (press, n moves along the line, the last at its end,
// release). wait and frames take their length. shot, expect-log and quit take no frame: they
// act between two frames, on the frame last rendered and the lines logged so far.
// Stage coordinates become device pixels through the viewport of the output at that moment.
// The log is watched from the driver's construction on.
class ScriptDriver : public FrameDriver {
  public:
    // sourceName names the script in messages ("FILE:LINE: ...").
    explicit ScriptDriver(Host& host, std::string sourceName = "script");

    void append(ScriptCommand command);
    void append(const std::vector<ScriptCommand>& commands);

    enum class Step {
        Frame,  // a frame must run now (its input, if any, is queued)
        Idle,   // every command is done
        Stop,   // quit, or a command failed
    };
    // Carries out commands until one needs a frame, none is left or the run must end.
    Step advance();

    // FrameDriver: a script ends the run when it has played out.
    bool beforeFrame() override;
    std::optional<int> finish() override;

    bool pending() const { return current_.has_value() || !queue_.empty(); }
    bool failed() const { return !failure_.empty(); }
    // "FILE:LINE: what failed", also written to stderr when it happens.
    const std::string& failure() const { return failure_; }
    const LogRecorder& log() const { return log_; }

  private:
    static std::int64_t length(const ScriptCommand& command);
    void act(const ScriptCommand& command, std::int64_t step);
    void touch(core::TouchPhase phase, double stageX, double stageY, int id);
    bool runInstant(const ScriptCommand& command);
    void fail(const ScriptCommand& command, const std::string& reason);

    Host& host_;
    std::string sourceName_;
    std::deque<ScriptCommand> queue_;
    std::optional<ScriptCommand> current_;
    std::int64_t step_ = 0;
    LogRecorder log_;
    std::string failure_;
    bool stopped_ = false;
};

}  // namespace host
