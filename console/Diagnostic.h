#pragma once

#include <cstddef>
#include <string>

// One message about the input, at a 1-based line and column (columns count
// code points); line 0 means the message is about the whole file.
struct Diagnostic {
    std::size_t line = 0;
    std::size_t column = 0;
    std::string message;

    bool operator==(const Diagnostic &) const = default;
};
