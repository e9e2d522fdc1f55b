#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Keeps every log line written while it exists (silenced debug lines too), so a script or
// a test can ask whether some line has appeared.
class LogRecorder {
  public:
    LogRecorder();
    ~LogRecorder();
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    // True when some line recorded so far contains the text.
    bool contains(std::string_view text) const;
    const std::vector<std::string>& lines() const { return lines_; }

  private:
    int observer_ = 0;
    std::vector<std::string> lines_;
};

}  // namespace host
