/*
 * Collects log messages through an observer on core::Log and lets callers search them.
 */
#include "platform/host/log_recorder.h"

#include "platform/core/log.h"

namespace host {

LogRecorder::LogRecorder() {
    observer_ = core::Log::addObserver(
        [this](core::LogLevel, std::string_view message) { lines_.emplace_back(message); });
}

LogRecorder::~LogRecorder() {
    // The observer captures this, so it must go before lines_ is destroyed.
    core::Log::removeObserver(observer_);
}

bool LogRecorder::contains(std::string_view text) const {
    for (const std::string& line : lines_) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace host
