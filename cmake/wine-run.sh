#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine: CMake's emulator for the
# Windows build, so CTest and test discovery run the tests as on Windows.
# The Qt DLLs and the MinGW runtime are found through WINEPATH (Wine's drive
# Z: is the Linux root).
set -euo pipefail
: "${QUELMAR_WINDOWS_QT:?set QUELMAR_WINDOWS_QT to the Qt for Windows prefix (scripts/windows.sh does)}"
: "${QUELMAR_WINE:?set QUELMAR_WINE to Wine (scripts/windows.sh does)}"
windows_path() {
    local path=$1
    printf 'Z:%s' "${path//\//\\}"
}
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
WINEPATH="$(windows_path "$QUELMAR_WINDOWS_QT/bin");$(windows_path "$runtime")"
WINEPATH+=";$(windows_path /usr/x86_64-w64-mingw32/lib)"
export WINEPATH
export WINEDEBUG=${WINEDEBUG:--all}
status=0
"$QUELMAR_WINE" "$@" || status=$?
# Wine keeps quiet when it cannot start a program at all: the status says so.
if [ "$status" -ne 0 ]; then
    echo "wine-run.sh: $(basename "$1") ended with status $status" >&2
fi
exit "$status"
