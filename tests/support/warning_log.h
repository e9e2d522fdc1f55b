#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"

namespace testsupport {

// The warnings written while it exists, in order. A walk through the program should leave
// it empty.
class WarningLog {
  public:
    WarningLog()
        : id_(core::Log::addObserver([this](core::LogLevel level, std::string_view line) {
              if (level == core::LogLevel::Warning) lines_.emplace_back(line);
          })) {}
    ~WarningLog() { core::Log::removeObserver(id_); }
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }

  private:
    std::vector<std::string> lines_;
    int id_;
};

}  // namespace testsupport
