#pragma once

#include "console/Console.h"

#include <string>
#include <string_view>

// The streams of a console program run inside the window: what it says is
// kept for the window to show, and there is no standard input to read.
class MemoryConsole : public Console {
public:
    bool readInput(std::string &, std::string *error) override {
        if (error != nullptr) {
            *error = "the window has no standard input";
        }
        return false;
    }
    bool writeOutput(std::string_view bytes, std::string *) override {
        output.append(bytes);
        return true;
    }
    bool finishOutput(std::string *) override { return true; }
    void writeError(std::string_view text) override { errors.append(text); }

    std::string output;
    std::string errors;
};
