#pragma once

#include <string>
#include <string_view>

// Paths as text, for what a job names and finds beside another file: no file
// is touched here.
namespace paths {

// The last part of a path, after its last / (or \ on Windows, which takes
// either): what a message names a font or a header by.
inline std::string_view fileNameOf(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// A path that starts at the root (or a drive or \ on Windows).
bool isAbsolute(std::string_view path);

// A path written in a file, such as a list's, as seen from the folder of
// that file: absolute paths stay as they are.
std::string besideFile(std::string_view file, const std::string &path);

} // namespace paths
