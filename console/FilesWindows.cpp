#include "Files.h"

#include <cerrno>
#include <string_view>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

namespace files {

namespace {

std::wstring wide(std::string_view utf8) {
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), size);
    return text;
}

} // namespace

FileContent::~FileContent() = default;

bool FileContent::read(const std::string &path) {
    std::FILE *file = _wfopen(wide(path).c_str(), L"rb");
    if (file == nullptr) {
        return false;
    }
    char chunk[64 * 1024];
    std::size_t count;
    while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        copy.append(chunk, count);
    }
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    errno = error;
    view = copy;
    return !failed;
}

std::FILE *createNew(const std::string &path) {
    const int descriptor = _wopen(wide(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                                  _S_IREAD | _S_IWRITE);
    if (descriptor < 0) {
        return nullptr;
    }
    std::FILE *file = _fdopen(descriptor, "wb");
    if (file == nullptr) {
        _close(descriptor);
    }
    return file;
}

bool replace(const std::string &from, const std::string &to) {
    if (MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_REPLACE_EXISTING) != 0) {
        return true;
    }
    errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
    return false;
}

void remove(const std::string &path) {
    _wremove(wide(path).c_str());
}

std::string reason(int error) {
    const wchar_t *text = _wcserror(error);
    const std::wstring_view view(text);
    const int size = WideCharToMultiByte(CP_UTF8, 0, view.data(), static_cast<int>(view.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, view.data(), static_cast<int>(view.size()), utf8.data(), size,
                        nullptr, nullptr);
    return utf8;
}

} // namespace files
