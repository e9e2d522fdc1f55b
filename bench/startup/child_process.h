#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace startup_bench {

// A child program whose stderr is read line by line, each line stamped with the moment it
// was read (steady clock). Stdout goes to /dev/null.
class ChildProcess {
  public:
    using Clock = std::chrono::steady_clock;

    // Starts `argv[0]` with the given arguments; `started()` tells whether that worked.
    explicit ChildProcess(const std::vector<std::string>& argv);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    Clock::time_point startTime() const { return start_; }

    struct Line {
        std::string text;
        Clock::time_point at;
    };
    // The next line of stderr, or nullopt once the child has closed it.
    std::optional<Line> nextLine();

    // Ends the child (SIGKILL to its own id) and collects it.
    void kill();

  private:
    pid_t pid_ = -1;
    std::FILE* err_ = nullptr;
    Clock::time_point start_;
};

}  // namespace startup_bench
