// A shell command run to its end from a test: what it printed and how it exited.

#pragma once

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace testing_support {

struct CommandOutput {
    int status = -1; // the exit status, or -1 when it did not exit (or could not start)
    std::string output;
};

// Runs `command` through the shell and reads its standard output to the end (add "2>&1" to
// the command for its errors too).
inline CommandOutput runCommand(const std::string& command) {
    CommandOutput result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        result.output += buffer;
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace testing_support
