/*
 * Reads files and compares them through the Windows calls, and turns an errno value into text.
 * Names are widened before the system sees them. An opened FILE pointer travels in Reading's
 * integer handle, so read() needs a successful open() first, and close() ends the handle's use.
 */
#include "console/Files.h"
#include "console/FilesNative.h"

#include "console/WindowsText.h"

#include <cerrno>
#include <cstdio>
#include <string_view>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

namespace files {

using windows_text::wide;

namespace native {

int open(const std::string &path, Reading &file) {
    const std::wstring name = wide(path);
    std::FILE *opened = _wfopen(name.c_str(), L"rb");
    if (opened == nullptr) {
        // Saved at once, because the attribute query below may change errno.
        const int failure = errno;
        const DWORD attributes = GetFileAttributesW(name.c_str());
        // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing file
        // would pass for a folder.
        const bool folder =
            attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        return folder ? EISDIR : failure;
    }
    struct _stat64 status {};
    // Only a regular file sets the size; for a pipe or a device, file.size stays as the caller
    // left it.
    if (_fstat64(_fileno(opened), &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG) {
        file.size = static_cast<std::uint64_t>(status.st_size);
    }
    file.handle = reinterpret_cast<std::intptr_t>(opened);
    return 0;
}

int read(const Reading &file, char *into, std::size_t room, std::size_t &count) {
    std::FILE *opened = reinterpret_cast<std::FILE *>(file.handle);
    count = std::fread(into, 1, room, opened);
    // No bytes and no stream error is the end of the file: it gives 0 with count 0.
    return count == 0 && std::ferror(opened) != 0 ? (errno != 0 ? errno : EIO) : 0;
}

void close(Reading &file) {
    // -1 marks no open file, so closing twice does nothing.
    if (file.handle != -1) {
        std::fclose(reinterpret_cast<std::FILE *>(file.handle));
        file.handle = -1;
    }
}

} // namespace native

namespace {

// The volume and the file's index on it, which every name of the file shares.
bool identityOf(const std::string &path, BY_HANDLE_FILE_INFORMATION &information) {
    // Only attributes are asked for and all sharing is allowed, so another program's open file can
    // still be compared. FILE_FLAG_BACKUP_SEMANTICS is what lets a folder be opened.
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
    // A name that cannot be opened matches nothing, not even itself.
    return identityOf(a, first) && identityOf(b, second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

std::string reason(int error) {
    return windows_text::utf8(_wcserror(error));
}

} // namespace files
