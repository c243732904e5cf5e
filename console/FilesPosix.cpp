#include "Files.h"

#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace files {

std::FILE *openForReading(const std::string &path) {
    return std::fopen(path.c_str(), "rb");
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
