#!/usr/bin/env bash
# Builds FreeType for Windows once from Debian's freetype source (the same
# version as the host's libfreetype-dev, so both builds read fonts alike) and
# prints where it is installed, and nothing else, on standard output;
# scripts/windows.sh calls it.
# The build is a cache outside the clone (scripts/cached-build.sh), keyed by
# the source version, this script and its helpers, the toolchain file and the
# cross compiler. A build that did not finish leaves no mark and is redone.
#
# A static library: only quelmar-font.exe uses it, so a DLL would only add a
# file to deploy and to find when the tests run under Wine. The gzip module
# uses FreeType's own copy of zlib's inflate code (FT_DISABLE_ZLIB), so
# .pcf.gz fonts open with no zlib of ours. bzip2, PNG, HarfBuzz and Brotli
# stay out: .pcf.bz2, colour bitmaps, WOFF2 and shaping-aware hinting serve
# no LCD module's glyphs, and each would be one more library to build.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
script=$root/scripts/windows-freetype.sh
toolchain=$root/cmake/mingw-w64-x86_64.cmake

fail() {
    echo "windows-freetype.sh: $*" >&2
    exit 1
}
# shellcheck source=scripts/install-missing.sh
. "$root/scripts/install-missing.sh"
# shellcheck source=scripts/source-package.sh
. "$root/scripts/source-package.sh"
# shellcheck source=scripts/cached-build.sh
. "$root/scripts/cached-build.sh"

install_missing libfreetype-dev g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix \
    cmake ninja-build dpkg-dev || fail "could not install what the build needs"

host_version=$(dpkg-query -W -f='${Version}' libfreetype-dev)
options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=OFF
    -DFT_DISABLE_ZLIB=ON
    -DFT_DISABLE_BZIP2=ON
    -DFT_DISABLE_PNG=ON
    -DFT_DISABLE_HARFBUZZ=ON
    -DFT_DISABLE_BROTLI=ON
)

cached_build_begin freetype FreeType "$host_version" \
    "$script" "$root/scripts/source-package.sh" "$toolchain"

source_dir=$(source_package freetype "$host_version" "$work" "$logs")
cmake -S "$source_dir" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    "${options[@]}" >"$logs/configure.log" 2>&1 ||
    fail "configuring FreeType for Windows failed (see $logs/configure.log)"
cmake --build "$work/build" >"$logs/build.log" 2>&1 ||
    fail "building FreeType for Windows failed (see $logs/build.log)"
cmake --install "$work/build" >"$logs/install.log" 2>&1 ||
    fail "installing FreeType for Windows failed (see $logs/install.log)"

# The license texts travel with every program linked to it: FreeType's choice
# of licenses, the FTL chosen here, the notice of the zlib code inside, and
# Debian's record of every file's license (the BDF and PCF drivers' among them).
licenses=$prefix/share/licenses/freetype
mkdir -p "$licenses"
cp "$source_dir/LICENSE.TXT" "$licenses/LICENSE.txt"
cp "$source_dir/docs/FTL.TXT" "$licenses/FTL.txt"
sed -n '1,/\*\//p' "$source_dir/src/gzip/zlib.h" >"$licenses/zlib.txt"
cp "$source_dir/debian/copyright" "$licenses/copyright.txt"
cached_build_done
