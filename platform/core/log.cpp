/*
 * Writes log lines to stderr and passes them to observers, on a single event thread: the one that
 * first touches the state, since LogState records its id when built. Lines from other threads
 * queue under a mutex until the event thread next writes or calls deliverDeferred, and are stamped
 * with the clock of that moment. The settings and the observers have no lock, so they must be
 * changed on the event thread.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/reset_registry.h"

namespace core {
namespace {

struct LogState {
    bool quiet = false;
    bool echo = true;
    int nextId = 1;
    std::map<int, Log::Observer> observers;
    // Lines written on other threads (decoding workers) wait here for the event thread.
    std::thread::id eventThread = std::this_thread::get_id();
    // Guards `deferred` alone.
    std::mutex deferredMutex;
    std::vector<std::pair<LogLevel, std::string>> deferred;
    std::set<std::string, std::less<>> warned;
};

LogState& state() {
    static LogState s;
    // Static, so the reset is registered once; after it runs, warnings already shown can appear
    // again.
    static const int resetId = ResetRegistry::add("log warnings", [] { state().warned.clear(); });
    (void)resetId;
    return s;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warn";
        case LogLevel::Error:
            return "error";
    }
    return "";
}

}  // namespace

namespace {

void emit(LogState& s, LogLevel level, std::string_view message) {
    // Quiet holds debug lines back from stderr, while observers still receive them.
    if (s.echo && !(s.quiet && level == LogLevel::Debug)) {
        std::fprintf(stderr, "[%9.3f] %-5s %.*s\n", VirtualClock::instance().seconds(),
                     levelName(level), static_cast<int>(message.size()), message.data());
    }
    // Copy: an observer may remove itself while being told.
    auto observers = s.observers;
    for (auto& [id, observer] : observers) observer(level, message);
}

}  // namespace

void Log::write(LogLevel level, std::string_view message) {
    LogState& s = state();
    if (std::this_thread::get_id() != s.eventThread) {
        std::lock_guard lock(s.deferredMutex);
        s.deferred.emplace_back(level, std::string(message));
        return;
    }
    // Queued lines go out first, so they come before the line being written now.
    deliverDeferred();
    emit(s, level, message);
}

void Log::warnOnce(std::string_view message) {
    LogState& s = state();
    // The set of seen messages has no lock, so other threads skip it and go straight to the queue.
    if (std::this_thread::get_id() == s.eventThread) {
        if (s.warned.find(message) != s.warned.end()) return;
        s.warned.emplace(message);
    }
    write(LogLevel::Warning, message);
}

void Log::deliverDeferred() {
    LogState& s = state();
    if (std::this_thread::get_id() != s.eventThread) return;
    std::vector<std::pair<LogLevel, std::string>> lines;
    {
        std::lock_guard lock(s.deferredMutex);
        // Swapping empties the queue under a short lock. The lines are emitted after its release,
        // so an observer that logs does not lock the mutex twice.
        lines.swap(s.deferred);
    }
    for (auto& [level, text] : lines) emit(s, level, text);
}

void Log::setQuiet(bool quiet) {
    state().quiet = quiet;
}
void Log::setEcho(bool echo) {
    state().echo = echo;
}

int Log::addObserver(Observer observer) {
    LogState& s = state();
    int id = s.nextId++;
    s.observers.emplace(id, std::move(observer));
    return id;
}

void Log::removeObserver(int id) {
    state().observers.erase(id);
}

}  // namespace core
