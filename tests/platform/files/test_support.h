#pragma once
// Helpers shared by the file, store and asset tests: a temporary folder, a log recorder and a
// child process that is killed in the middle of its work.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace testsupport {

class TempFolder {
  public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vardel2-test-XXXXXX").string();
        char* made = ::mkdtemp(pattern.data());
        path_ = made ? made : pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Records every log line while it lives; nothing reaches stderr.
class LogRecorder {
  public:
    LogRecorder() {
        core::Log::setEcho(false);
        id_ = core::Log::addObserver([this](core::LogLevel level, std::string_view line) {
            lines.push_back({level, std::string(line)});
        });
    }
    ~LogRecorder() {
        core::Log::removeObserver(id_);
        core::Log::setEcho(true);
    }
    bool hasError(std::string_view part) const {
        for (auto& l : lines) {
            if (l.level == core::LogLevel::Error && l.text.find(part) != std::string::npos)
                return true;
        }
        return false;
    }
    int errorCount() const {
        int n = 0;
        for (auto& l : lines) n += l.level == core::LogLevel::Error;
        return n;
    }
    struct Line {
        core::LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;

  private:
    int id_ = 0;
};

// Runs `work` in a child process. The child writes one byte to the descriptor it is given
// each time a step is durable. Once `acks` bytes have arrived the child is killed with
// SIGKILL, wherever it is. Returns the number of acknowledged steps (-1 when the child
// could not be started or ended on its own).
inline int runAndKill(const std::function<void(int ackFd)>& work, int acks) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        ::close(fds[0]);
        work(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    int got = 0;
    char byte;
    while (got < acks && ::read(fds[0], &byte, 1) == 1) ++got;
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(fds[0]);
    if (!WIFSIGNALED(status)) return -1;
    return got;
}

inline void ack(int fd) {
    char byte = 1;
    [[maybe_unused]] auto n = ::write(fd, &byte, 1);
}

}  // namespace testsupport
