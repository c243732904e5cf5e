#include "console/Files.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

// The string is reserved once and filled from a small buffer: faster than
// zeroing it first.
int readAll(const std::string &path, std::string &bytes) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        return errno;
    }
    std::string content;
    struct stat status {};
    if (::fstat(descriptor, &status) == 0) {
        if (S_ISDIR(status.st_mode)) {
            ::close(descriptor);
            return EISDIR;
        }
        if (S_ISREG(status.st_mode) && status.st_size > 0) {
            content.reserve(static_cast<std::size_t>(status.st_size));
        }
    }
    std::vector<char> chunk(256 * 1024);
    int failure = 0;
    for (;;) {
        const ssize_t count = ::read(descriptor, chunk.data(), chunk.size());
        if (count == 0) {
            break;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            failure = errno;
            break;
        }
        content.append(chunk.data(), static_cast<std::size_t>(count));
    }
    ::close(descriptor);
    if (failure == 0) {
        bytes = std::move(content);
    }
    return failure;
}

bool sameFile(const std::string &a, const std::string &b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::string reason(int error) {
    return std::strerror(error);
}

} // namespace files
