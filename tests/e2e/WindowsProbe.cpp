// Looks at the program from the Windows side, for the end-to-end test under
// Wine: Wine's bridge to the X clipboard rewrites CR LF, so only a Windows
// program can say what the Windows clipboard holds. Prints UTF-16 texts as
// hexadecimal code units, so no console or pipe can change them.
//
//   windows_probe clipboard               CF_UNICODETEXT, or "none"
//   windows_probe set-clipboard HEX       puts the UTF-16 text HEX there
//   windows_probe window TITLE [SECONDS]  waits for the visible top-level
//                                         window and prints its caption and frame
//   windows_probe closed TITLE [SECONDS]  waits until no such window is visible

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

std::string hexOf(const std::wstring &text) {
    std::string hex;
    char unit[8];
    for (const wchar_t c : text) {
        std::snprintf(unit, sizeof unit, "%04X", static_cast<unsigned>(c));
        hex += unit;
    }
    return hex;
}

std::wstring textOfHex(const std::wstring &hex) {
    std::wstring text;
    for (std::size_t at = 0; at + 4 <= hex.size(); at += 4) {
        text.push_back(static_cast<wchar_t>(std::wcstoul(hex.substr(at, 4).c_str(), nullptr, 16)));
    }
    return text;
}

// Another program may hold the clipboard for a moment.
bool openClipboard() {
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (OpenClipboard(nullptr)) {
            return true;
        }
        Sleep(100);
    }
    return false;
}

int printClipboard() {
    if (!openClipboard()) {
        std::fputs("cannot open the clipboard\n", stderr);
        return 1;
    }
    const HANDLE data = GetClipboardData(CF_UNICODETEXT);
    const auto *text = data != nullptr ? static_cast<const wchar_t *>(GlobalLock(data)) : nullptr;
    if (text == nullptr) {
        std::puts("none");
    } else {
        std::printf("%s\n", hexOf(text).c_str());
        GlobalUnlock(data);
    }
    CloseClipboard();
    return 0;
}

int setClipboard(const std::wstring &hex) {
    const std::wstring text = textOfHex(hex);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    if (memory == nullptr || !openClipboard()) {
        std::fputs("cannot open the clipboard\n", stderr);
        return 1;
    }
    auto *copy = static_cast<wchar_t *>(GlobalLock(memory));
    std::wmemcpy(copy, text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    EmptyClipboard();
    const bool placed = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    return placed ? 0 : 1;
}

HWND visibleWindow(const std::wstring &title) {
    const HWND window = FindWindowW(nullptr, title.c_str());
    return window != nullptr && IsWindowVisible(window) ? window : nullptr;
}

// Polls every 100 ms until the window's presence is as wanted.
HWND waitFor(const std::wstring &title, bool present, int seconds) {
    HWND window = visibleWindow(title);
    for (int waited = 0; (window != nullptr) != present && waited < seconds * 10; ++waited) {
        Sleep(100);
        window = visibleWindow(title);
    }
    return window;
}

int describeWindow(const std::wstring &title, int seconds) {
    const HWND window = waitFor(title, true, seconds);
    if (window == nullptr) {
        std::fputs("no such window\n", stderr);
        return 1;
    }
    std::vector<wchar_t> caption(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1);
    GetWindowTextW(window, caption.data(), static_cast<int>(caption.size()));
    const auto style = static_cast<unsigned long>(GetWindowLongPtrW(window, GWL_STYLE));
    std::printf("caption=%s minimize=%d maximize=%d sizing=%d sysmenu=%d\n",
                hexOf(caption.data()).c_str(), (style & WS_MINIMIZEBOX) != 0,
                (style & WS_MAXIMIZEBOX) != 0, (style & WS_THICKFRAME) != 0,
                (style & WS_SYSMENU) != 0);
    return 0;
}

} // namespace

int main() {
    // Lines end in LF alone, as the test reads them.
    _setmode(_fileno(stdout), _O_BINARY);
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    const std::vector<std::wstring> args(arguments, arguments + count);
    LocalFree(arguments);
    if (args.size() == 2 && args[1] == L"clipboard") {
        return printClipboard();
    }
    if (args.size() == 3 && args[1] == L"set-clipboard") {
        return setClipboard(args[2]);
    }
    const int seconds = args.size() == 4 ? std::stoi(args[3]) : 0;
    if ((args.size() == 3 || args.size() == 4) && args[1] == L"window") {
        return describeWindow(args[2], seconds);
    }
    if ((args.size() == 3 || args.size() == 4) && args[1] == L"closed") {
        return waitFor(args[2], false, seconds) == nullptr ? 0 : 1;
    }
    std::fputs("usage: windows_probe clipboard | set-clipboard HEX | window TITLE [SECONDS] | "
               "closed TITLE [SECONDS]\n",
               stderr);
    return 2;
}
