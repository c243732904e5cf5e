#include "console/Files.h"

#include <cerrno>

namespace files {

bool readFile(const std::string &path, std::string &bytes, std::string *error) {
    const int failure = readAll(path, bytes);
    if (failure != 0 && error != nullptr) {
        *error =
            path + ": cannot read: " + (failure == EISDIR ? "it is a folder" : reason(failure));
    }
    return failure == 0;
}

} // namespace files
