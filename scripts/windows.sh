#!/usr/bin/env bash
# The Windows programs, from Linux: installs the cross toolchain and Wine,
# builds Qt (scripts/windows-qt.sh), FreeType (scripts/windows-freetype.sh),
# giflib (scripts/windows-giflib.sh), libpng with zlib
# (scripts/windows-libpng.sh) and libjpeg-turbo (scripts/windows-libjpeg.sh)
# for Windows once, cross-builds the programs and their tests with MinGW-w64,
# runs the tests under Wine, and writes the portable zip
# build/windows/quelmar-<version>-windows-x64.zip. Run again, it rebuilds only
# what changed. On any failure it stops with one line saying why, and leaves
# no zip behind.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

fail() {
    echo "windows.sh: $*" >&2
    exit 1
}

scripts/install-deps.sh --windows

# The host Qt's CMake packages: its moc, rcc and uic serve both Qt for
# Windows and the program.
host_config=$(dpkg -L qt6-base-dev | grep '/cmake/Qt6/Qt6Config.cmake$') ||
    fail "the host Qt has no Qt6Config.cmake"
export QUELMAR_HOST_QT_CMAKE_DIR
QUELMAR_HOST_QT_CMAKE_DIR=$(dirname "$(dirname "${host_config%%$'\n'*}")")
QUELMAR_WINDOWS_QT=$(scripts/windows-qt.sh) || fail "no Qt for Windows (see the message above)"
export QUELMAR_WINDOWS_QT
QUELMAR_WINDOWS_FREETYPE=$(scripts/windows-freetype.sh) ||
    fail "no FreeType for Windows (see the message above)"
export QUELMAR_WINDOWS_FREETYPE
QUELMAR_WINDOWS_GIFLIB=$(scripts/windows-giflib.sh) ||
    fail "no giflib for Windows (see the message above)"
export QUELMAR_WINDOWS_GIFLIB
QUELMAR_WINDOWS_LIBPNG=$(scripts/windows-libpng.sh) ||
    fail "no libpng for Windows (see the message above)"
export QUELMAR_WINDOWS_LIBPNG
QUELMAR_WINDOWS_LIBJPEG=$(scripts/windows-libjpeg.sh) ||
    fail "no libjpeg-turbo for Windows (see the message above)"
export QUELMAR_WINDOWS_LIBJPEG

# Wine, found once for every script and test: Debian 12 runs 64-bit programs
# with wine64, later releases with wine itself.
for candidate in /usr/lib/wine/wine64 /usr/lib/wine/wine; do
    if [ -x "$candidate" ] && [ -x "$(dirname "$candidate")/wineserver" ]; then
        export QUELMAR_WINE=$candidate QUELMAR_WINESERVER=$(dirname "$candidate")/wineserver
        break
    fi
done
[ -n "${QUELMAR_WINE:-}" ] || fail "no Wine in /usr/lib/wine (Debian: wine64)"

build=$root/build/windows
version=$(sed -n 's/^project(quelmar VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || fail "CMakeLists.txt's project() names no version"
zip=$build/quelmar-$version-windows-x64.zip
rm -f "$zip"

# Wine keeps its own Windows installation for these tests beside the build.
# It stores Windows file names in the Linux locale's character set, so the
# tests' Chinese file names need a UTF-8 one; Windows' own code page stays
# what Wine makes of the locale (1252), which lacks them.
export WINEPREFIX=$root/build/wine-prefix WINEDEBUG=-all LC_ALL=C.UTF-8
mkdir -p "$root/build"
answer=$("$QUELMAR_WINE" cmd /c echo ready 2>"$root/build/wine-start.log" </dev/null) || true
[[ "$answer" == ready* ]] || fail "Wine does not start (see build/wine-start.log)"
# One Wine server for the whole run; the end-to-end test that must restart it
# starts it again the same way.
cmake/wine-server.sh || fail "the Wine server does not start"
export QUELMAR_WINESERVER_KEPT=1
trap '"$QUELMAR_WINESERVER" -k 2>/dev/null || true' EXIT

# A build tree configured against another Qt is configured afresh.
fresh=()
if [ -f "$build/CMakeCache.txt" ] && ! grep -qF "$QUELMAR_WINDOWS_QT" "$build/CMakeCache.txt"; then
    fresh=(--fresh)
fi
cmake --preset windows "${fresh[@]}" -DQT_HOST_PATH_CMAKE_DIR="$QUELMAR_HOST_QT_CMAKE_DIR" \
    >"$root/build/windows-configure.log" 2>&1 ||
    fail "configuring the Windows build failed (see build/windows-configure.log)"
cmake --build --preset windows || fail "the Windows build failed"
ctest --preset windows || fail "tests failed under Wine"

# CPack zips the folder the install rules lay out; it is named here.
rm -f "$build/Quelmar.zip"
(cd "$build" && cpack --config CPackConfig.cmake >"$build/cpack.log" 2>&1) ||
    fail "CPack could not write the zip (see build/windows/cpack.log)"
mv "$build/Quelmar.zip" "$zip.part"
mv "$zip.part" "$zip"
echo "Windows program: $zip ($(du -k "$zip" | cut -f1) KiB)"
