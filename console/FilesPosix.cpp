#include "Files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

// Reads until the end, straight into the string; 0 or the errno of the failure.
int readAll(const std::string &path, std::string &bytes) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        return errno;
    }
    struct stat status {};
    std::size_t expected = 0;
    if (::fstat(descriptor, &status) == 0) {
        if (S_ISDIR(status.st_mode)) {
            ::close(descriptor);
            return EISDIR;
        }
        if (S_ISREG(status.st_mode) && status.st_size > 0) {
            expected = static_cast<std::size_t>(status.st_size);
        }
    }
    // One more byte than the file holds, so its end is seen without growing.
    std::string content(expected + 1, '\0');
    std::size_t size = 0;
    int failure = 0;
    for (;;) {
        if (size == content.size()) {
            content.resize(content.size() + std::max<std::size_t>(content.size(), 64 * 1024));
        }
        const ssize_t count = ::read(descriptor, content.data() + size, content.size() - size);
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
        size += static_cast<std::size_t>(count);
    }
    ::close(descriptor);
    if (failure == 0) {
        content.resize(size);
        bytes = std::move(content);
    }
    return failure;
}

} // namespace

bool readFile(const std::string &path, std::string &bytes, std::string *error) {
    const int failure = readAll(path, bytes);
    if (failure != 0 && error != nullptr) {
        *error =
            path + ": cannot read: " + (failure == EISDIR ? "it is a folder" : reason(failure));
    }
    return failure == 0;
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

bool FileContent::read(const std::string &path) {
    const int failure = readAll(path, content);
    errno = failure;
    return failure == 0;
}

std::FILE *createNew(const std::string &path) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        return nullptr;
    }
    std::FILE *file = ::fdopen(descriptor, "wb");
    if (file == nullptr) {
        ::close(descriptor);
    }
    return file;
}

bool replace(const std::string &from, const std::string &to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

void remove(const std::string &path) {
    std::remove(path.c_str());
}

} // namespace files
