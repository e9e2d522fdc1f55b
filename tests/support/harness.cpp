/*
 * Runs the whole program headless for a test and feeds it input. Construction resets the process
 * state, starts recording the log, builds a command line from the options, then brings up the
 * host, the script driver and, if wanted, the application. After that each input method becomes
 * one script command, and a shared loop steps the host until the driver needs no more frames or
 * the program asks to exit. A failed start is recorded as a test failure and leaves started_
 * false, which turns input into a no-op.
 */
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/boot.h"
#include "app/utils/PromotionConfig.h"
#include "platform/core/log.h"
#include "platform/core/reset_registry.h"
#include "platform/host/host.h"
#include "platform/host/options.h"
#include "platform/host/png_file.h"
#include "platform/host/process_reset.h"
#include "platform/host/runtime.h"
#include "platform/host/script_driver.h"
#include "tests/support/pack_dir.h"

namespace testsupport {
namespace {

// Unset, empty and "0" leave the variable without effect; other values, even "no", turn the echo
// on.
bool logEchoWanted(const HarnessOptions& options) {
    const char* env = std::getenv("VARDEL2_TEST_LOG");
    return options.echoLog || (env != nullptr && *env != '\0' && std::string(env) != "0");
}

}  // namespace

Harness::Harness(HarnessOptions options) : storage_("vardel2-harness") {
    host::resetProcessState();
    core::Log::setEcho(logEchoWanted(options));
    // Made before the options are parsed and the host starts, so that lines from start-up can be
    // found too.
    log_ = std::make_unique<host::LogRecorder>();

    appDir_ = options.appDir.empty() ? defaultPackDir() : options.appDir;
    std::vector<std::string> args = {"--headless", "--device", options.device, "--storage-dir",
                                     storage_.path().string()};
    if (!appDir_.empty()) {
        args.push_back("--app-dir");
        args.push_back(appDir_.string());
    }
    args.insert(args.end(), options.args.begin(), options.args.end());
    host::ParsedOptions parsed = host::parseOptions(args);
    // On this path host_ and driver_ stay null, so a test must check started() before it calls
    // host(), which dereferences the pointer.
    if (parsed.exitCode) {
        ADD_FAILURE() << "harness options rejected: " << parsed.message;
        return;
    }

    // From here on appDir() reports what the parser settled on, not what was passed in.
    appDir_ = parsed.options.appDir;
    host_ = std::make_unique<host::Host>(parsed.options, app::appSetup());
    driver_ = std::make_unique<host::ScriptDriver>(*host_, "harness");
    if (!host_->start()) {
        ADD_FAILURE() << "the headless host did not start";
        return;
    }
    started_ = true;
    // The pack's promotion points at a loopback port no test started: tests talk only to
    // servers of their own, so the promotion is off unless a test sets its configuration.
    PromotionConfig::set(PromotionConfig{});
    if (options.boot) app::boot();
}

Harness::~Harness() {
    // Modules let go of their state while the output still exists, then the host goes,
    // then everything is reset for the next run (the module resets run once more there).
    core::ResetRegistry::resetAll();
    // The driver was built on *host_, so it has to go first. The log recorder outlives both.
    driver_.reset();
    host_.reset();
    host::resetProcessState();
    log_.reset();
    core::Log::setEcho(true);
}

// The exit request is checked before each advance, so no frame is stepped once the program has
// asked to end, even in the middle of a long wait or drag.
void Harness::run(host::ScriptCommand command) {
    if (!started_) return;
    driver_->append(std::move(command));
    while (!exited() && driver_->advance() == host::ScriptDriver::Step::Frame) host_->step();
}

void Harness::wait(double seconds) {
    run(host::ScriptCommand::wait(seconds));
}
void Harness::frames(std::int64_t count) {
    run(host::ScriptCommand::waitFrames(count));
}
void Harness::tap(double x, double y) {
    run(host::ScriptCommand::tap(x, y));
}

void Harness::press(double x, double y, int id) {
    run(host::ScriptCommand::touch(host::ScriptVerb::Press, x, y, id));
}

void Harness::move(double x, double y, int id) {
    run(host::ScriptCommand::touch(host::ScriptVerb::Move, x, y, id));
}

void Harness::release(double x, double y, int id) {
    run(host::ScriptCommand::touch(host::ScriptVerb::Release, x, y, id));
}

void Harness::drag(double x1, double y1, double x2, double y2, double seconds) {
    run(host::ScriptCommand::drag(x1, y1, x2, y2, seconds));
}

// Goes through the script parser, so the accepted names are those of the script language; a name
// it rejects fails the test and sends nothing.
void Harness::key(std::string_view nameOrCode) {
    std::string error;
    auto command = host::parseScriptLine("key " + std::string(nameOrCode), &error);
    if (!command) {
        ADD_FAILURE() << "key " << nameOrCode << ": " << error;
        return;
    }
    run(*command);
}

void Harness::keyCode(std::uint32_t code) {
    run(host::ScriptCommand::key(code));
}
void Harness::text(std::string utf8) {
    run(host::ScriptCommand::typed(std::move(utf8)));
}
void Harness::deactivate() {
    run(host::ScriptCommand::plain(host::ScriptVerb::Deactivate));
}
void Harness::activate() {
    run(host::ScriptCommand::plain(host::ScriptVerb::Activate));
}

core::Image Harness::frame() const {
    if (!started_) return {};
    return host_->captureFrame();
}

bool Harness::shot(const std::filesystem::path& file) const {
    std::string error;
    // Tests keep their pictures in folders of their own; the program's shot makes none.
    std::error_code ec;
    // The error is not looked at here: if the folder could not be made, writing the file below
    // fails and reports it.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (!host::writeFramePng(frame(), file, &error)) {
        ADD_FAILURE() << "shot " << file << ": " << error;
        return false;
    }
    return true;
}

bool Harness::logged(std::string_view text) const {
    return log_->contains(text);
}
const std::vector<std::string>& Harness::logLines() const {
    return log_->lines();
}

bool Harness::waitForLog(std::string_view text, double maxSeconds) {
    // The time limit becomes a budget of frames. The log is searched before the first frame, so a
    // line logged earlier returns true without running one, and the final check catches a line
    // from the last frame.
    std::int64_t left = host::framesForSeconds(maxSeconds);
    while (!logged(text) && left-- > 0 && started_ && !exited()) frames(1);
    return logged(text);
}

std::optional<DisplayNode> Harness::find(std::string_view namePath) const {
    return findDisplayNode(namePath);
}

// Read from the process-wide runtime, so it can be asked even when host_ is null.
bool Harness::exited() const {
    return host::Runtime::instance().exitRequested();
}
int Harness::exitCode() const {
    return host::Runtime::instance().exitCode();
}

}  // namespace testsupport
