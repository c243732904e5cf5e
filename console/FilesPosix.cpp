#include "Files.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

FileContent::~FileContent() {
    if (mapping != nullptr) {
        ::munmap(mapping, mappedSize);
    }
}

bool FileContent::read(const std::string &path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
        void *mapped = ::mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ,
                              MAP_PRIVATE | MAP_POPULATE, descriptor, 0);
        if (mapped != MAP_FAILED) {
            ::close(descriptor);
            mapping = mapped;
            mappedSize = static_cast<std::size_t>(status.st_size);
            view = {static_cast<const char *>(mapping), mappedSize};
            return true;
        }
    }
    char chunk[64 * 1024];
    ssize_t count;
    while ((count = ::read(descriptor, chunk, sizeof chunk)) != 0) {
        if (count < 0 && errno != EINTR) {
            const int error = errno;
            ::close(descriptor);
            errno = error;
            return false;
        }
        if (count > 0) {
            copy.append(chunk, static_cast<std::size_t>(count));
        }
    }
    ::close(descriptor);
    view = copy;
    return true;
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

std::string reason(int error) {
    return std::strerror(error);
}

} // namespace files
