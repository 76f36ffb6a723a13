#pragma once
#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/HeadlessFixture.h"

namespace app_tests {

struct ProgramRun {
    int status;          // the exit code, or -1 when the program did not exit by itself
    std::string output;  // what the command wrote to its standard output
};

// Runs a shell command and collects its standard output.
inline ProgramRun RunCommand(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, "cannot start: " + command};
    std::string output;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// Runs the game with these arguments (and `environment`'s variables, "NAME=value ..."), its
// standard output and standard error together in `output`.
inline ProgramRun RunGame(const std::string& arguments, const std::string& environment = "") {
    return RunCommand(environment + " " + ELEMENT_RUN_BINARY + " " + arguments + " 2>&1");
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct OutputRun {
    int status;
    std::vector<std::string> lines;  // standard output only
};

// Runs the game with these arguments, keeping its standard output line by line.
inline OutputRun RunGameOutput(const std::string& arguments) {
    const ProgramRun run = RunCommand(std::string(ELEMENT_RUN_BINARY) + " " + arguments + " 2>/dev/null");
    return {run.status, Lines(run.output)};
}

using testing_support::ReadFile;

}  // namespace app_tests
