/*
 * Opens, reads and closes files by POSIX calls, giving errno values back as results, and compares
 * files by identity.
 */
#include "console/Files.h"
#include "console/FilesNative.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace native {

int open(const std::string &path, Reading &file) {
    // The descriptor is not passed on to programs started by exec, and a terminal opened by name
    // does not become the controlling one.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        return errno;
    }
    struct stat status {};
    // Asks about the open descriptor, not the path, which could by now name another file. If this
    // fails, the size stays unset and reading goes on.
    if (::fstat(descriptor, &status) == 0) {
        if (S_ISDIR(status.st_mode)) {
            ::close(descriptor);
            return EISDIR;
        }
        if (S_ISREG(status.st_mode)) {
            file.size = static_cast<std::uint64_t>(status.st_size);
        }
    }
    file.handle = descriptor;
    return 0;
}

int read(const Reading &file, char *into, std::size_t room, std::size_t &count) {
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(file.handle), into, room);
        if (got >= 0) {
            count = static_cast<std::size_t>(got);
            return 0;
        }
        // A signal that interrupts the read is no failure: it is tried again.
        if (errno != EINTR) {
            return errno;
        }
    }
}

void close(Reading &file) {
    if (file.handle >= 0) {
        ::close(static_cast<int>(file.handle));
        // Makes a second close do nothing.
        file.handle = -1;
    }
}

} // namespace native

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
