/*
 * Registers an observer with the log for as long as the object lives, copies each line into a
 * vector and lets tests search it by whole line or by prefix.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/core/log.h"

// Collects every log line written while it lives, and keeps them off stderr.
class LogCapture {
  public:
    LogCapture() {
        core::Log::setEcho(false);
        // The line arrives as a view, so it is copied into a string that outlasts the call.
        id_ = core::Log::addObserver(
            [this](core::LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() {
        core::Log::removeObserver(id_);
        core::Log::setEcho(true);
    }
    bool has(const std::string& line) const {
        for (const std::string& l : lines) {
            if (l == line) return true;
        }
        return false;
    }
    bool hasStarting(const std::string& prefix) const {
        for (const std::string& l : lines) {
            if (l.starts_with(prefix)) return true;
        }
        return false;
    }

    std::vector<std::string> lines;

  private:
    int id_ = 0;
};
