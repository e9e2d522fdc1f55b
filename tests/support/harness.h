#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/image.h"
#include "platform/host/log_recorder.h"
#include "platform/host/script.h"
#include "tests/support/display_query.h"
#include "tests/support/temp_dir.h"

namespace host {
class Host;
class ScriptDriver;
}  // namespace host

namespace testsupport {

struct HarnessOptions {
    std::string device = "desktop";  // a device profile name (host/device_profile.cpp)
    std::filesystem::path appDir;    // empty: defaultPackDir() (none when no pack exists)
    std::vector<std::string> args;   // more command-line options, e.g. {"--seed", "7"}
    bool boot = true;                // false: only the host runs, no application
    bool echoLog = false;            // print the log on stderr too (VARDEL2_TEST_LOG=1 as well)
};

// The whole program, headless, in this process: the command-line options (--headless, the
// device, a fresh storage folder deleted afterwards, the pack), the host, then app::boot().
// The methods are the verbs of the script language and run at once, frame by frame, exactly
// as a script's line would (see host::ScriptDriver for how many frames each takes).
// Coordinates are stage units. One harness at a time; a new one may follow in the same
// process: the process state is reset before and after each (host::resetProcessState).
class Harness {
  public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    void wait(double seconds);
    void frames(std::int64_t count);
    void tap(double x, double y);
    void press(double x, double y, int id = 0);
    void move(double x, double y, int id = 0);
    void release(double x, double y, int id = 0);
    void drag(double x1, double y1, double x2, double y2, double seconds);
    void key(std::string_view nameOrCode);  // "back", "enter", "backspace", "space", "a", "7", "13"
    void keyCode(std::uint32_t code);
    void text(std::string utf8);
    void deactivate();
    void activate();

    // The frame last rendered, straight RGBA at the device's pixel size.
    core::Image frame() const;
    // Saves frame() as PNG; false (and a test failure) when it cannot be written.
    bool shot(const std::filesystem::path& file) const;

    // Whether a line containing the text has been logged since the harness was made.
    bool logged(std::string_view text) const;
    const std::vector<std::string>& logLines() const;
    // Runs frames until such a line is logged or the time is up; true when it was logged.
    bool waitForLog(std::string_view text, double maxSeconds);

    // A display object by its name path; see display_query.h (not available yet).
    std::optional<DisplayNode> find(std::string_view namePath) const;

    // The program asked to end (e.g. the back key on the desktop); no more frames run then.
    bool exited() const;
    int exitCode() const;
    bool started() const { return started_; }

    host::Host& host() { return *host_; }
    const std::filesystem::path& storageDir() const { return storage_.path(); }
    const std::filesystem::path& appDir() const { return appDir_; }

  private:
    void run(host::ScriptCommand command);

    TempDir storage_;
    std::filesystem::path appDir_;
    std::unique_ptr<host::LogRecorder> log_;
    std::unique_ptr<host::Host> host_;
    std::unique_ptr<host::ScriptDriver> driver_;
    bool started_ = false;
};

}  // namespace testsupport
