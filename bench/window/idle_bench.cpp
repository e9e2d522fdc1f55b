// Idle cost in a real window: the program started on a virtual X server of its own (Xvfb,
// started here), left still, and its CPU time read from /proc over 20 s. Each case runs
// twice in the same run: as built (unchanged frames are neither drawn nor presented) and
// with VARDEL2_REDRAW_ALWAYS=1 (every frame drawn and presented, as before). All runs go
// at once, each on its own X server, so they share the machine's load alike.
//
//   idle_bench [SECONDS]     (default 20)
//
// Cases: the menu with SDL's OpenGL renderer (Mesa under Xvfb) and with its software
// renderer; a storybook page after its narration has ended (OpenGL).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void stop(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

// User plus system CPU seconds of a process so far (all its threads).
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    auto close = line.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stod(field);
        if (i == 15) stime = std::stod(field);
    }
    return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

int freeDisplay(int from) {
    for (int d = from; d < from + 200; ++d) {
        if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(d)) &&
            !fs::exists("/tmp/.X" + std::to_string(d) + "-lock"))
            return d;
    }
    return -1;
}

struct Case {
    std::string name;
    std::string renderer;  // SDL_RENDER_DRIVER
    std::string script;
    double measureFrom;  // seconds after start
    bool redrawAlways;
    int display = -1;
    pid_t xvfb = -1, program = -1;
    double programCpu = 0, serverCpu = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
    if (!fs::exists("/usr/bin/Xvfb")) {
        std::fprintf(stderr, "idle_bench: Xvfb is missing (scripts/setup installs it)\n");
        return 2;
    }
    const fs::path work = fs::temp_directory_path() / ("vardel2-idle-" + std::to_string(getpid()));
    fs::create_directories(work);
    const int wait = static_cast<int>(seconds) + 120;
    // The menu's story card is at stage (795, 225); page 1's narration (10 s) ends about 21 s in.
    const std::string menu = "wait " + std::to_string(wait) + "\nquit\n";
    const std::string story = "wait 6\ntap 795 225\nwait " + std::to_string(wait) + "\nquit\n";
    std::vector<Case> cases;
    for (bool always : {false, true}) {
        cases.push_back({"menu, OpenGL", "opengl", menu, 15, always});
        cases.push_back({"menu, software", "software", menu, 15, always});
        cases.push_back({"story page after narration, OpenGL", "opengl", story, 42, always});
    }
    int next = 140;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        Case& c = cases[i];
        c.display = freeDisplay(next);
        next = c.display + 1;
        const std::string display = ":" + std::to_string(c.display);
        c.xvfb = spawn(
            {"/usr/bin/Xvfb", display, "-screen", "0", "1600x1000x24", "-nolisten", "tcp"}, {});
        const fs::path dir = work / std::to_string(i);
        fs::create_directories(dir / "storage");
        std::ofstream(dir / "script.txt") << c.script;
        // The X server needs a moment to listen.
        for (int t = 0; t < 100 && !fs::exists("/tmp/.X11-unix/X" + std::to_string(c.display)); ++t)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::vector<std::string> env = {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy",
                                        "SDL_RENDER_DRIVER=" + c.renderer,
                                        "MESA_SHADER_CACHE_DISABLE=true"};
        if (c.redrawAlways) env.push_back("VARDEL2_REDRAW_ALWAYS=1");
        c.program = spawn(
            {VARDEL2_PROGRAM, "--app-dir", VARDEL2_PACK, "--storage-dir",
             (dir / "storage").string(), "--quiet", "--script", (dir / "script.txt").string()},
            env);
    }
    const auto start = Clock::now();
    auto at = [&](double s) {
        std::this_thread::sleep_until(start + std::chrono::duration<double>(s));
    };
    // Every case is measured over its own window of `seconds`.
    std::vector<double> from(cases.size()), fromServer(cases.size());
    struct Mark {
        double t;
        std::size_t i;
        bool begin;
    };
    std::vector<Mark> marks;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        marks.push_back({cases[i].measureFrom, i, true});
        marks.push_back({cases[i].measureFrom + seconds, i, false});
    }
    std::sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) { return a.t < b.t; });
    for (const Mark& m : marks) {
        at(m.t);
        Case& c = cases[m.i];
        if (m.begin) {
            from[m.i] = cpuSeconds(c.program);
            fromServer[m.i] = cpuSeconds(c.xvfb);
        } else {
            c.programCpu = (cpuSeconds(c.program) - from[m.i]) / seconds * 100;
            c.serverCpu = (cpuSeconds(c.xvfb) - fromServer[m.i]) / seconds * 100;
        }
    }
    bool ok = true;
    std::printf("%-38s %-22s %12s %12s\n", "case", "frames", "program %", "X server %");
    for (const Case& c : cases) {
        int status = 0;
        const bool alive = waitpid(c.program, &status, WNOHANG) == 0;
        if (!alive) ok = false;
        std::printf("%-38s %-22s %12.2f %12.2f%s\n", c.name.c_str(),
                    c.redrawAlways ? "every frame drawn" : "changed frames only", c.programCpu,
                    c.serverCpu, alive ? "" : "  (program ended early)");
    }
    for (std::size_t i = 0; i < cases.size() / 2; ++i) {
        const Case& still = cases[i];
        const Case& always = cases[i + cases.size() / 2];
        std::printf("%-38s ratio (every frame / changed only): %.0f x\n", still.name.c_str(),
                    still.programCpu > 0 ? always.programCpu / still.programCpu : 0.0);
    }
    for (Case& c : cases) {
        stop(c.program);
        stop(c.xvfb);
    }
    fs::remove_all(work);
    return ok ? 0 : 1;
}
