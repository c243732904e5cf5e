#pragma once

#include <string>
#include <string_view>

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

// The last part of a path, after its last / (or \ on Windows, which takes
// either): what a message names a font or a header by.
inline std::string_view fileNameOf(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The system's reason for errno, as UTF-8.
std::string reason(int error);

// readFile's platform half: reads until the end, and gives 0 or the errno of
// the failure (EISDIR for a folder).
int readAll(const std::string &path, std::string &bytes);

} // namespace files
