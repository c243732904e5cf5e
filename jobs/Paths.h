#pragma once

#include <string>
#include <string_view>

// Paths as text, for what a job names and finds beside another file: no file
// is touched here.
namespace paths {

// What separates a path's folders: / alone, and \ too on Windows. On Linux
// a backslash is one of a file name's characters.
#ifdef _WIN32
inline constexpr std::string_view kSeparators = "/\\";
#else
inline constexpr std::string_view kSeparators = "/";
#endif

// The last part of a path, after its last separator: what a message names a
// font or a header by.
inline std::string_view fileNameOf(std::string_view path) {
    const std::size_t slash = path.find_last_of(kSeparators);
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// A path that starts at the root (or a drive or \ on Windows).
bool isAbsolute(std::string_view path);

// A path written in a file, such as a list's, as seen from the folder of
// that file: absolute paths stay as they are.
std::string besideFile(std::string_view file, const std::string &path);

} // namespace paths
