#!/usr/bin/env bash
# Builds libjpeg-turbo for Windows once from Debian's libjpeg-turbo source
# (the same version as the host's libjpeg62-turbo-dev, with Debian's fixes,
# so both builds read JPEGs alike) and prints where it is installed, and
# nothing else, on standard output; scripts/windows.sh calls it.
# The build is a cache outside the clone (scripts/cached-build.sh), keyed by
# the source version, this script and its helpers, the toolchain file and the
# cross compiler. A build that did not finish leaves no mark and is redone.
#
# A static library with the libjpeg 6b interface, as Debian's: only
# quelmar-image.exe reads JPEGs. Its SIMD code stays out, since it needs
# nasm for Windows objects, one more tool for pictures of display size that
# decode in a millisecond without it; the TurboJPEG interface stays out too.
# Arithmetic decoding stays in, as in Debian's build.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
script=$root/scripts/windows-libjpeg.sh
toolchain=$root/cmake/mingw-w64-x86_64.cmake

fail() {
    echo "windows-libjpeg.sh: $*" >&2
    exit 1
}
# shellcheck source=scripts/install-missing.sh
. "$root/scripts/install-missing.sh"
# shellcheck source=scripts/source-package.sh
. "$root/scripts/source-package.sh"
# shellcheck source=scripts/cached-build.sh
. "$root/scripts/cached-build.sh"

install_missing libjpeg62-turbo-dev gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix \
    cmake ninja-build dpkg-dev || fail "could not install what the build needs"

host_version=$(dpkg-query -W -f='${Version}' libjpeg62-turbo-dev)
options=(
    -DCMAKE_BUILD_TYPE=Release
    -DENABLE_SHARED=OFF
    -DENABLE_STATIC=ON
    -DWITH_SIMD=OFF
    -DWITH_TURBOJPEG=OFF
    -DWITH_JPEG8=OFF
    -DWITH_ARITH_DEC=ON
    -DWITH_ARITH_ENC=ON
)

cached_build_begin libjpeg libjpeg-turbo "$host_version" \
    "$script" "$root/scripts/source-package.sh" "$toolchain"

source_dir=$(source_package libjpeg-turbo "$host_version" "$work" "$logs")
cmake -S "$source_dir" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    "${options[@]}" >"$logs/configure.log" 2>&1 ||
    fail "configuring libjpeg-turbo for Windows failed (see $logs/configure.log)"
cmake --build "$work/build" -j4 --target jpeg-static >"$logs/build.log" 2>&1 ||
    fail "building libjpeg-turbo for Windows failed (see $logs/build.log)"

mkdir -p "$prefix/include" "$prefix/lib"
cp "$source_dir/jpeglib.h" "$source_dir/jmorecfg.h" "$source_dir/jerror.h" \
    "$work/build/jconfig.h" "$prefix/include/"
cp "$work/build/libjpeg.a" "$prefix/lib/"

# The license texts travel with every program linked to it: libjpeg-turbo's
# licenses (the IJG's and the BSD-style one), and Debian's record of its files.
licenses=$prefix/share/licenses/libjpeg-turbo
mkdir -p "$licenses"
cp "$source_dir/LICENSE.md" "$licenses/LICENSE.md"
cp "$source_dir/README.ijg" "$licenses/README.ijg.txt"
cp "$source_dir/debian/copyright" "$licenses/copyright.txt"
cached_build_done
