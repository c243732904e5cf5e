/*
 * Puts the standard streams in binary mode on construction, and chooses for each message between a
 * console window and a plain byte stream.
 */
#include "console/StandardConsole.h"

#include <cstdio>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

StandardConsole::StandardConsole(std::size_t largestInput) : largest(largestInput) {
    // CR LF stays CR LF, and UTF-16 input arrives as it is.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

void StandardConsole::writeError(std::string_view text) {
    const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    // `GetConsoleMode` fails for a pipe or a file, which is how a redirected stderr is told from a
    // window.
    if (handle == INVALID_HANDLE_VALUE || GetConsoleMode(handle, &mode) == 0) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        return;
    }
    // With an explicit length, `size` counts no terminating NUL.
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    DWORD written = 0;
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}
