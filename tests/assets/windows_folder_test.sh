#!/usr/bin/env bash
# The portable Windows folder, installed by the rules that make the zip: every
# file a user needs is there, stripped, and every DLL that any program or DLL
# in it imports is either in the folder or one that stock Windows 10 ships
# (windows-10-system-dlls.txt).
set -euo pipefail
build=$1
objdump=$2
system_dlls=$(cd "$(dirname "$0")" && pwd)/windows-10-system-dlls.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

cmake --install "$build" --prefix "$work/Quelmar" >/dev/null
cd "$work/Quelmar"
for file in quelmar.exe quelmar-studio.exe quelmar-table.exe quelmar-font.exe quelmar-image.exe \
    licenses/FreeType/FTL.txt licenses/giflib/COPYING.txt licenses/stb/copyright.txt \
    licenses/libpng/LICENSE.txt licenses/zlib/zlib.txt licenses/libjpeg-turbo/LICENSE.md \
    Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll \
    styles/qwindowsvistastyle.dll imageformats/qico.dll libstdc++-6.dll libgcc_s_seh-1.dll \
    libwinpthread-1.dll translations/qtbase_zh_CN.qm LICENSE.txt licenses/Qt/LGPL-3.0-only.txt \
    licenses/Qt/3rdparty/freetype/LICENSE.txt licenses/MinGW-w64/mingw-w64-x86-64-dev.txt; do
    [ -f "$file" ] || fail "the folder lacks $file"
done

# Windows matches DLL names without regard to case.
known=$( (grep -v '^#' "$system_dlls"; find . -name '*.dll' -printf '%f\n') | tr '[:upper:]' '[:lower:]')
shopt -s nullglob
for binary in *.exe *.dll */*.dll; do
    sections=$("$objdump" -h "$binary")
    [[ "$sections" != *.debug* ]] || fail "$binary is not stripped"
    for dll in $("$objdump" -p "$binary" | awk '/DLL Name:/ { print tolower($3) }'); do
        grep -qxF "$dll" <<<"$known" ||
            fail "$binary imports $dll, which is neither in the folder nor part of stock Windows 10"
    done
done
echo "the folder holds $(find . -type f | wc -l) files, $(du -sk . | cut -f1) KiB, all imports resolved"
