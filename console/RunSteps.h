#pragma once

#include "console/Console.h"
#include "console/OutputFiles.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The first and the last step of every console program's run, reported in
// its words.

// Before any file is read, in this order: a wrong use of the options
// (usageError, or empty), said with where help is, exit 2; then an output
// that is one of the files read, exit 1. Nothing when the run may go on,
// else the exit status once the failure is said.
std::optional<int> checkRunOptions(std::string_view program, Console &console,
                                   const std::string &usageError,
                                   const std::vector<std::string> &reads,
                                   const std::vector<std::string> &outputs);

// Writes the run's files: 0, or 1 once the failure is said.
int writeRunFiles(OutputFiles &files, std::string_view program, Console &console);
