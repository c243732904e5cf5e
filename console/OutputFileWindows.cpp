#include "console/OutputFile.h"

#include "console/WindowsText.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <mutex>

#include <windows.h>

namespace {

namespace fs = std::filesystem;
using windows_text::systemMessage;
using windows_text::utf8;
using windows_text::wide;

// The temporary files to remove on Ctrl+C, Ctrl+Break or when the console
// closes. Windows runs the handler on a thread of its own, so a lock serves.
std::mutex registryLock;
std::array<std::wstring, 16> registry;
// Held from the first rename of a set to the last: the handler waits for it,
// so that the program never ends with some files of a run in place.
std::mutex commitLock;

BOOL WINAPI removeTemporaries(DWORD) {
    const std::lock_guard window(commitLock);
    const std::lock_guard lock(registryLock);
    // Each is open with FILE_SHARE_DELETE: it goes once the program has ended.
    for (const std::wstring &name : registry) {
        if (!name.empty()) {
            DeleteFileW(name.c_str());
        }
    }
    // The next handler, the system's, ends the program.
    return FALSE;
}

void catchConsoleEvents() {
    static const bool caught = SetConsoleCtrlHandler(removeTemporaries, TRUE) != 0;
    static_cast<void>(caught);
}

void forgetTemporary(int slot) {
    if (slot >= 0) {
        const std::lock_guard lock(registryLock);
        registry[static_cast<std::size_t>(slot)].clear();
    }
}

HANDLE handleOf(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

std::string utf8Of(const fs::path &path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// The file a symbolic link names, by the open handle.
std::wstring finalName(HANDLE file) {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size =
            GetFinalPathNameByHandleW(file, name.data(), static_cast<DWORD>(name.size()),
                                      FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (size == 0) {
            return {};
        }
        if (size < name.size()) {
            name.resize(size);
            return name;
        }
        name.resize(size);
    }
}

bool isFolder(const std::wstring &name) {
    const DWORD attributes = GetFileAttributesW(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool isReadOnly(const std::wstring &name) {
    const DWORD attributes = GetFileAttributesW(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// Another program holds the file open when not even this one may have it alone.
bool isOpenElsewhere(const std::wstring &name) {
    const HANDLE file =
        CreateFileW(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return GetLastError() == ERROR_SHARING_VIOLATION;
    }
    CloseHandle(file);
    return false;
}

constexpr std::string_view kOpenElsewhere = "the file is open in another program";

// The full name of what is open, or of the folder a name is in.
std::wstring finalNameOf(const std::wstring &name) {
    const HANDLE file =
        CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return {};
    }
    std::wstring found = finalName(file);
    CloseHandle(file);
    return found;
}

// Where a file of this name is written, as openNative() finds it: the file
// a link names when it exists, else the name in its folder's full name;
// empty when the folder cannot be found.
std::wstring placeOf(const std::string &path) {
    if (path.empty()) {
        return {};
    }
    const std::wstring name = wide(path);
    if (std::wstring existing = finalNameOf(name); !existing.empty()) {
        return existing;
    }
    std::error_code failure;
    const fs::path full = fs::absolute(fs::path(name), failure);
    if (failure || full.filename().empty() || full.filename() == "." || full.filename() == "..") {
        return {};
    }
    const std::wstring folder = finalNameOf(full.parent_path().wstring());
    return folder.empty() ? std::wstring() : (fs::path(folder) / full.filename()).wstring();
}

} // namespace

bool OutputFile::openNative(std::string *error) {
    const std::wstring name = wide(path);
    fs::path resolved = name;
    DWORD attributes = 0;
    bool replacing = false;
    // Opened to write, as a device or a pipe must be: a pipe's server would
    // take a second opening for a second client.
    const HANDLE existing =
        CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (existing != INVALID_HANDLE_VALUE) {
        if (GetFileType(existing) != FILE_TYPE_DISK) {
            handle = reinterpret_cast<std::intptr_t>(existing);
            return true;
        }
        BY_HANDLE_FILE_INFORMATION information{};
        if (GetFileInformationByHandle(existing, &information) != 0) {
            attributes = information.dwFileAttributes;
        }
        // Where writing a read-only file is let through (Wine, as root), it
        // is still not replaced.
        if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
            CloseHandle(existing);
            return fail(error, cannotWrite("the file is read-only"));
        }
        // A symbolic link stays: the file it names is replaced.
        const DWORD own = GetFileAttributesW(name.c_str());
        if (own != INVALID_FILE_ATTRIBUTES && (own & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            if (const std::wstring linked = finalName(existing); !linked.empty()) {
                resolved = linked;
            }
        }
        CloseHandle(existing);
        replacing = true;
    } else {
        switch (const DWORD code = GetLastError(); code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            break;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return fail(error, cannotWrite(kOpenElsewhere));
        case ERROR_ACCESS_DENIED:
            if (isFolder(name)) {
                return fail(error, cannotWrite("it is a folder"));
            }
            if (isReadOnly(name)) {
                return fail(error, cannotWrite("the file is read-only"));
            }
            return fail(error, cannotWrite(systemMessage(code)));
        default:
            return fail(error, cannotWrite(systemMessage(code)));
        }
    }

    if (resolved.filename().empty() || resolved.filename() == "." || resolved.filename() == "..") {
        return fail(error, cannotWrite("it is a folder"));
    }
    const fs::path folderPath = resolved.parent_path();
    const std::wstring folderWide = folderPath.empty() ? std::wstring(L".") : folderPath.wstring();
    const DWORD folderAttributes = GetFileAttributesW(folderWide.c_str());
    if (folderAttributes == INVALID_FILE_ATTRIBUTES) {
        return fail(
            error, cannotWrite("the folder " + folderName(utf8Of(folderPath)) + " does not exist"));
    }
    if ((folderAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return fail(error, cannotWrite(folderName(utf8Of(folderPath)) + " is not a folder"));
    }
    target = utf8Of(resolved);

    // Hidden and system files stay so; a read-only one was refused above.
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD made =
        replacing && (attributes & kKept) != 0 ? attributes & kKept : FILE_ATTRIBUTE_NORMAL;
    catchConsoleEvents();
    // Made and registered under the lock, so that Ctrl+C never misses it.
    const std::lock_guard lock(registryLock);
    const auto free = std::find_if(registry.begin(), registry.end(),
                                   [](const std::wstring &entry) { return entry.empty(); });
    if (free == registry.end()) {
        return fail(error, cannotWrite("too many files are being written at once"));
    }
    HANDLE file = INVALID_HANDLE_VALUE;
    DWORD code = ERROR_SUCCESS;
    std::wstring temporaryWide;
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        temporaryWide = (folderPath / wide(temporaryName())).wstring();
        // FILE_SHARE_DELETE: the console handler deletes it while it is open.
        file = CreateFileW(temporaryWide.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                           CREATE_NEW, made, nullptr);
        code = GetLastError();
        if (file == INVALID_HANDLE_VALUE && code != ERROR_FILE_EXISTS &&
            code != ERROR_ALREADY_EXISTS) {
            break;
        }
    }
    if (file == INVALID_HANDLE_VALUE) {
        return fail(error,
                    folderName(utf8Of(folderPath)) +
                        ": cannot create a temporary file in this folder: " + systemMessage(code));
    }
    *free = temporaryWide;
    slot = static_cast<int>(free - registry.begin());
    temporary = utf8(temporaryWide);
    handle = reinterpret_cast<std::intptr_t>(file);
    return true;
}

bool OutputFile::writeNative(std::string_view bytes, std::string *error) {
    while (!bytes.empty()) {
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (WriteFile(handleOf(handle), bytes.data(), piece, &written, nullptr) == 0) {
            return fail(error, cannotWrite(systemMessage(GetLastError())));
        }
        bytes.remove_prefix(written);
    }
    return true;
}

bool OutputFile::closeNative(std::string *error) {
    const HANDLE file = handleOf(handle);
    handle = -1;
    if (CloseHandle(file) == 0) {
        return fail(error, cannotWrite(systemMessage(GetLastError())));
    }
    return true;
}

bool OutputFile::renameNative(std::string *error) {
    const std::wstring to = wide(target);
    if (MoveFileExW(wide(temporary).c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) == 0) {
        const DWORD code = GetLastError();
        if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION ||
            (code == ERROR_ACCESS_DENIED && isOpenElsewhere(to))) {
            return fail(error, cannotWrite(kOpenElsewhere));
        }
        if (code == ERROR_ACCESS_DENIED && isReadOnly(to)) {
            return fail(error, cannotWrite("the file is read-only"));
        }
        return fail(error, cannotWrite(systemMessage(code)));
    }
    forgetTemporary(slot);
    slot = -1;
    temporary.clear();
    return true;
}

void OutputFile::releaseNative() {
    if (handle != -1) {
        CloseHandle(handleOf(handle));
        handle = -1;
    }
    if (!temporary.empty()) {
        DeleteFileW(wide(temporary).c_str());
        temporary.clear();
    }
    forgetTemporary(slot);
    slot = -1;
}

bool OutputFile::commitAll(std::span<const std::unique_ptr<OutputFile>> files, std::string *error) {
    if (beforeCommit != nullptr) {
        beforeCommit(0);
    }
    const std::lock_guard window(commitLock);
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (i > 0 && beforeCommit != nullptr) {
            beforeCommit(i);
        }
        if (!files[i]->commit(error)) {
            return false;
        }
    }
    return true;
}

bool OutputFile::samePlace(const std::string &a, const std::string &b) {
    const std::wstring place = placeOf(a);
    // NTFS and FAT take names in any case.
    return !place.empty() &&
           CompareStringOrdinal(place.c_str(), -1, placeOf(b).c_str(), -1, TRUE) == CSTR_EQUAL;
}
