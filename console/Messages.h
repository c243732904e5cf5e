#pragma once

#include "console/Console.h"
#include "console/Diagnostic.h"

#include <cstddef>
#include <string>
#include <string_view>

// How the console programs speak: gcc's "FILE:LINE:COLUMN: error: message"
// for a place in a file, which IDEs and editors jump to, and
// "PROGRAM: message" for anything else.
namespace messages {

// "1 error", "2 errors".
std::string counted(std::size_t count, std::string_view noun);

// A diagnostic about the file, as one line.
std::string located(std::string_view program, std::string_view file, const Diagnostic &diagnostic);

// Writes the kept diagnostics and how many more there were; returns 1.
int reportAll(Console &console, std::string_view program, std::string_view file,
              const DiagnosticList &diagnostics);

// Writes "PROGRAM: message"; returns 1.
int reportFailure(Console &console, std::string_view program, std::string_view message);

// Writes a wrong use of the options and where help is; returns 2.
int reportUsage(Console &console, std::string_view program, std::string_view message);

} // namespace messages
