#pragma once

#include <string>

// Files by UTF-8 name, in binary; on Windows the name is passed on as UTF-16,
// so any file name works whatever the system's code page. Files are written
// through OutputFile.
namespace files {

// The whole file, read rather than mapped: a file that another program
// shortens meanwhile is read shorter, where a mapping would end the program.
// A failure says "PATH: cannot read: reason".
bool readFile(const std::string &path, std::string &bytes, std::string *error);

// True when both name one existing file, through symbolic and hard links.
bool sameFile(const std::string &a, const std::string &b);

// The system's reason for errno, as UTF-8.
std::string reason(int error);

} // namespace files
