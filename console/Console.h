#pragma once

#include <string>
#include <string_view>

// The console program's standard streams: the process's own, or a test's.
// A failure hands back the system's reason.
class Console {
public:
    virtual ~Console() = default;

    // Reads all of standard input.
    virtual bool readInput(std::string &bytes, std::string *error) = 0;
    // Binary: bytes go out exactly as given.
    virtual bool writeOutput(std::string_view bytes, std::string *error) = 0;
    // Flushes and closes standard output, so that a full disk or a closed
    // pipe is noticed before the program says it succeeded.
    virtual bool finishOutput(std::string *error) = 0;
    // UTF-8 text for a person: on a Windows console it is shown as such.
    virtual void writeError(std::string_view text) = 0;
};
