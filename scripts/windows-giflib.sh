#!/usr/bin/env bash
# Builds giflib for Windows once from Debian's giflib source (the same version
# as the host's libgif-dev, with Debian's fixes, so both builds read GIFs
# alike) and prints where it is installed, and nothing else, on standard
# output; scripts/windows.sh calls it.
# The build is a cache outside the clone (scripts/cached-build.sh), keyed by
# the source version, this script and its helpers, and the cross compiler. A
# build that did not finish leaves no mark and is redone.
#
# A static library: only quelmar-image.exe uses it. giflib's own Makefile
# builds shared libraries and utilities for Unix, so the library's C files
# are compiled here directly, as its Makefile lists them; the colour
# quantizer is left out, since nothing here encodes a GIF from true colour.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
script=$root/scripts/windows-giflib.sh

fail() {
    echo "windows-giflib.sh: $*" >&2
    exit 1
}
# shellcheck source=scripts/install-missing.sh
. "$root/scripts/install-missing.sh"
# shellcheck source=scripts/source-package.sh
. "$root/scripts/source-package.sh"
# shellcheck source=scripts/cached-build.sh
. "$root/scripts/cached-build.sh"

install_missing libgif-dev gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 dpkg-dev ||
    fail "could not install what the build needs"

host_version=$(dpkg-query -W -f='${Version}' libgif-dev)
compiler=x86_64-w64-mingw32-gcc-posix
archiver=x86_64-w64-mingw32-ar
sources=(dgif_lib.c egif_lib.c gifalloc.c gif_err.c gif_font.c gif_hash.c openbsd-reallocarray.c)
flags=(-std=gnu99 -O2 -Wall -Wno-format-truncation)

cached_build_begin giflib giflib "$host_version" "$script" "$root/scripts/source-package.sh"
mkdir "$work/objects"

source_dir=$(source_package giflib "$host_version" "$work" "$logs")
(
    for source in "${sources[@]}"; do
        "$compiler" "${flags[@]}" -c "$source_dir/$source" -o "$work/objects/${source%.c}.o" ||
            exit 1
    done
    "$archiver" rcs "$work/libgif.a" "$work"/objects/*.o
) >"$logs/build.log" 2>&1 || fail "building giflib for Windows failed (see $logs/build.log)"

mkdir -p "$prefix/include" "$prefix/lib"
cp "$source_dir/gif_lib.h" "$prefix/include/"
cp "$work/libgif.a" "$prefix/lib/"

# The license texts travel with every program linked to it: giflib's MIT
# license, and Debian's record of every file's license.
licenses=$prefix/share/licenses/giflib
mkdir -p "$licenses"
cp "$source_dir/COPYING" "$licenses/COPYING.txt"
cp "$source_dir/debian/copyright" "$licenses/copyright.txt"
cached_build_done
