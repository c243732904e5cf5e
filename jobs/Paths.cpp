/*
 * Decides from the text alone whether a path is absolute, and places relative ones in another
 * file's folder.
 */
#include "jobs/Paths.h"

namespace paths {

bool isAbsolute(std::string_view path) {
#ifdef _WIN32
    return path.starts_with('/') || path.starts_with('\\') || (path.size() >= 2 && path[1] == ':');
#else
    return path.starts_with('/');
#endif
}

std::string besideFile(std::string_view file, const std::string &path) {
    const std::size_t slash = file.find_last_of(kSeparators);
    if (isAbsolute(path) || slash == std::string_view::npos) {
        return path;
    }
    // The separator is kept: "lists/a.txt" and "b.txt" give "lists/b.txt".
    return std::string(file.substr(0, slash + 1)) + path;
}

} // namespace paths
