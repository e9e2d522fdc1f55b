#include "platform/core/log.h"

#include <cstdio>
#include <map>

#include "platform/core/clock.h"

namespace core {
namespace {

struct LogState {
    bool quiet = false;
    bool echo = true;
    int nextId = 1;
    std::map<int, Log::Observer> observers;
};

LogState& state() {
    static LogState s;
    return s;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Error: return "error";
    }
    return "";
}

}  // namespace

void Log::write(LogLevel level, std::string_view message) {
    LogState& s = state();
    if (s.echo && !(s.quiet && level == LogLevel::Debug)) {
        std::fprintf(stderr, "[%9.3f] %-5s %.*s\n", VirtualClock::instance().seconds(),
                     levelName(level), static_cast<int>(message.size()), message.data());
    }
    // Copy: an observer may remove itself while being told.
    auto observers = s.observers;
    for (auto& [id, observer] : observers) observer(level, message);
}

void Log::setQuiet(bool quiet) { state().quiet = quiet; }
void Log::setEcho(bool echo) { state().echo = echo; }

int Log::addObserver(Observer observer) {
    LogState& s = state();
    int id = s.nextId++;
    s.observers.emplace(id, std::move(observer));
    return id;
}

void Log::removeObserver(int id) { state().observers.erase(id); }

}  // namespace core
