#pragma once
// Runs a program through the shell and collects what it prints.
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace testsupport {

struct ProgramResult {
    int exitCode = -1;   // -1: it did not end by itself
    std::string output;  // stdout and stderr together
};

// One shell word: the text in single quotes, its own quotes escaped.
inline std::string shellQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs `program` with `args`, first changing to `folder` when one is given.
inline ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                                const std::string& folder = {}) {
    std::string command = folder.empty() ? "" : "cd " + shellQuoted(folder) + " && ";
    command += shellQuoted(program);
    for (const std::string& a : args) command += " " + shellQuoted(a);
    command += " 2>&1";
    ProgramResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    int status = pclose(pipe);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

}  // namespace testsupport
