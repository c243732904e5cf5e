#pragma once

#include "console/Console.h"
#include "jobs/Diagnostic.h"
#include "jobs/Wording.h"

#include <cstddef>
#include <string>
#include <string_view>

// How the console programs speak: gcc's "FILE:LINE:COLUMN: error: message"
// for a place in a file, which IDEs and editors jump to, and
// "PROGRAM: message" for anything else. What the user gave (a name, an
// option's value, a file name, a character) goes out through wording::shown().
namespace messages {

// A job's message as one line, in gcc's form where it has a place:
//   FILE:LINE:COLUMN: error: words     (or warning:, note:)
//   PROGRAM: FILE: words               a whole file, after the program
//   FILE: error: words                 a whole file, as gcc says it
//   PROGRAM: words                     the run (PROGRAM: note: words)
std::string located(std::string_view program, const JobMessage &message);
// A diagnostic about the file, as one line.
std::string located(std::string_view program, std::string_view file, const Diagnostic &diagnostic);

// Writes each message; returns 1 when any is an error, else 0.
int report(Console &console, std::string_view program, const JobMessages &messages);

// Writes the kept diagnostics and how many more there were; returns 1.
int reportAll(Console &console, std::string_view program, std::string_view file,
              const DiagnosticList &diagnostics);

// Writes "PROGRAM: message"; returns 1.
int reportFailure(Console &console, std::string_view program, std::string_view message);

// Writes a wrong use of the options and where help is; returns 2.
int reportUsage(Console &console, std::string_view program, std::string_view message);

// Writes "PROGRAM: out of memory"; returns 1. It builds no string: the
// heap has just run out.
int reportOutOfMemory(Console &console, std::string_view program);

} // namespace messages
