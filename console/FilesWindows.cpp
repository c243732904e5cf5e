#include "console/Files.h"

#include "console/WindowsText.h"

#include <cerrno>
#include <string_view>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

namespace files {

using windows_text::wide;

int readAll(const std::string &path, std::string &bytes) {
    const std::wstring name = wide(path);
    std::FILE *file = _wfopen(name.c_str(), L"rb");
    if (file == nullptr) {
        const int failure = errno;
        const DWORD attributes = GetFileAttributesW(name.c_str());
        const bool folder =
            attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        return folder ? EISDIR : failure;
    }
    std::string content;
    if (const long long size = _filelengthi64(_fileno(file)); size > 0) {
        content.reserve(static_cast<std::size_t>(size));
    }
    char chunk[64 * 1024];
    std::size_t count;
    while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        content.append(chunk, count);
    }
    const int failure = std::ferror(file) != 0 ? (errno != 0 ? errno : EIO) : 0;
    std::fclose(file);
    if (failure == 0) {
        bytes = std::move(content);
    }
    return failure;
}

namespace {

// The volume and the file's index on it, which every name of the file shares.
bool identityOf(const std::string &path, BY_HANDLE_FILE_INFORMATION &information) {
    const HANDLE file = CreateFileW(wide(path).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool known = GetFileInformationByHandle(file, &information) != 0;
    CloseHandle(file);
    return known;
}

} // namespace

bool sameFile(const std::string &a, const std::string &b) {
    BY_HANDLE_FILE_INFORMATION first{};
    BY_HANDLE_FILE_INFORMATION second{};
    return identityOf(a, first) && identityOf(b, second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

std::string reason(int error) {
    return windows_text::utf8(_wcserror(error));
}

} // namespace files
