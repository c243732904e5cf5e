#pragma once

#include <cstdio>
#include <string>

// A command run by the shell, its standard output and errors together, for
// the tests that ask the machine's compiler what it makes of a file.
struct HostCommandResult {
    int status = -1;
    std::string output;
};

inline HostCommandResult runHostCommand(const std::string &command) {
    HostCommandResult result;
    FILE *pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        result.output.append(buffer, got);
    }
    result.status = pclose(pipe);
    return result;
}

// A path in single quotes, for the shell.
inline std::string shellQuoted(const std::string &path) {
    std::string quoted = "'";
    for (const char c : path) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}
