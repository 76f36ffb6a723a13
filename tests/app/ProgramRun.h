#pragma once
#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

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

}  // namespace app_tests
