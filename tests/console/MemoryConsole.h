#pragma once

#include "Console.h"

#include <string>

// Standard streams in memory: the input given, the output and messages kept.
class MemoryConsole : public Console {
public:
    explicit MemoryConsole(std::string bytes) : input(std::move(bytes)) {}

    bool readInput(std::string &bytes) override {
        bytes = input;
        return true;
    }
    bool writeOutput(std::string_view bytes) override {
        output += bytes;
        return true;
    }
    void writeError(std::string_view text) override { errors += text; }

    std::string input;
    std::string output;
    std::string errors;
};
