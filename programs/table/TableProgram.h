#pragma once

#include "console/Console.h"

#include <functional>
#include <string>
#include <vector>

struct TableOptions;

// quelmar-table: the window's code tables from a text file or a strings
// file, for a firmware build, and with --decode or --check the tables of C
// sources read back. Arguments are UTF-8, the program's name first.
// Returns the exit status: 0 when every table was written in full (or,
// with --check, agrees with its comments), 1 for refused input or a file
// that could not be read or written (with --check for anything reported),
// 2 for a wrong option.
int runTableProgram(const std::vector<std::string> &arguments, Console &console);

// The arguments read as quelmar-table reads them and handed to `use` in
// place of the program's run, so that a window makes the same files from
// them. --help and a wrong option are said on the console as the program
// says them. Returns the exit status.
int withTableOptions(const std::vector<std::string> &arguments, Console &console,
                     const std::function<int(const TableOptions &)> &use);
