#pragma once

#include <string>
#include <string_view>

// The console program's standard streams: the process's own, or a test's.
class Console {
public:
    virtual ~Console() = default;

    // Reads all of standard input; false (with errno set) when it failed.
    virtual bool readInput(std::string &bytes) = 0;
    // Binary: bytes go out exactly as given.
    virtual bool writeOutput(std::string_view bytes) = 0;
    // UTF-8 text for a person: on a Windows console it is shown as such.
    virtual void writeError(std::string_view text) = 0;
};
