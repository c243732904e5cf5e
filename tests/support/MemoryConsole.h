#pragma once

#include "console/Console.h"

#include <string>

// Standard streams in memory: the input given, the output and messages kept.
// A set failure stands for a full disk or a closed pipe.
class MemoryConsole : public Console {
public:
    explicit MemoryConsole(std::string bytes) : input(std::move(bytes)) {}

    bool readInput(std::string &bytes, std::string *) override {
        bytes = input;
        return true;
    }
    bool writeOutput(std::string_view bytes, std::string *error) override {
        if (!outputFailure.empty()) {
            *error = outputFailure;
            return false;
        }
        output += bytes;
        return true;
    }
    bool finishOutput(std::string *error) override {
        if (!outputFailure.empty()) {
            *error = outputFailure;
            return false;
        }
        return true;
    }
    void writeError(std::string_view text) override { errors += text; }

    std::string input;
    std::string output;
    std::string errors;
    std::string outputFailure;
};
