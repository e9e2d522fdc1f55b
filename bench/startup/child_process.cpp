/*
 * Spawns a program with its stderr on a pipe and hands the lines out as they arrive. The parent
 * closes its copy of the write end after the spawn; otherwise the reader would never see the end
 * of the stream. A failed start leaves no stream, so reading yields nothing at once.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace startup_bench {

ChildProcess::ChildProcess(const std::vector<std::string>& argv) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    start_ = Clock::now();
    pid_t pid = -1;
    int rc = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        return;
    }
    pid_ = pid;
    err_ = ::fdopen(fds[0], "r");
}

ChildProcess::~ChildProcess() {
    kill();
}

std::optional<ChildProcess::Line> ChildProcess::nextLine() {
    if (!err_) return std::nullopt;
    std::string text;
    int c;
    while ((c = std::fgetc(err_)) != EOF && c != '\n') text.push_back(static_cast<char>(c));
    // A last line without a newline is still returned, and a blank line comes back as empty text.
    if (c == EOF && text.empty()) return std::nullopt;
    return Line{std::move(text), Clock::now()};
}

void ChildProcess::kill() {
    // The guard matters: kill() with -1 would signal every process it may reach.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    if (err_) std::fclose(err_);
    err_ = nullptr;
}

}  // namespace startup_bench
