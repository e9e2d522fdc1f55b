#pragma once
// Runs a piece of a test in a child process, for conditions that must not reach the test
// process itself: a full disk (a file-size limit) or a user who may not write a folder.
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace testsupport {

struct ChildResult {
    bool exitedNormally = false;
    int exitCode = -1;
    std::string output;  // what the work returned
};

// Runs `work` in a forked child and hands back the text it returns. The child ends with
// _exit, so nothing of the parent's state is torn down twice.
inline ChildResult runInChild(const std::function<std::string()>& work) {
    ChildResult result;
    int fds[2];
    if (::pipe(fds) != 0) return result;
    pid_t pid = ::fork();
    if (pid < 0) return result;
    if (pid == 0) {
        ::close(fds[0]);
        std::string out = work();
        std::size_t done = 0;
        while (done < out.size()) {
            ssize_t n = ::write(fds[1], out.data() + done, out.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) {
        result.output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.exitedNormally = WIFEXITED(status);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// In a child: every write past `bytes` into any file fails as on a full disk (EFBIG; the
// signal that would end the process is ignored).
inline bool limitFileSizeInChild(rlim_t bytes) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{bytes, bytes};
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// In a child: makes `folder` and the files in it read-only for this process. Root ignores
// permissions, so a child running as root becomes "nobody" (who may read what others may).
inline bool makeFolderReadOnlyInChild(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        fs::permissions(entry.path(),
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, ec);
    }
    const auto readable = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(folder, readable, ec);
    // Every folder on the way up to the temporary folder must be passable for the other user.
    const fs::path temp = fs::temp_directory_path(ec);
    for (fs::path up = folder.parent_path(); !up.empty() && up != temp && up != up.root_path();
         up = up.parent_path()) {
        fs::permissions(up, fs::perms::others_exec | fs::perms::others_read, fs::perm_options::add,
                        ec);
    }
    if (::geteuid() != 0) return true;
    const passwd* nobody = ::getpwnam("nobody");
    const uid_t uid = nobody ? nobody->pw_uid : 65534;
    const gid_t gid = nobody ? nobody->pw_gid : 65534;
    return ::setgid(gid) == 0 && ::setuid(uid) == 0;
}

}  // namespace testsupport
