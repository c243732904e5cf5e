#!/usr/bin/env bash
# Builds giflib for Windows once from Debian's giflib source (the same version
# as the host's libgif-dev, with Debian's fixes, so both builds read GIFs
# alike) and prints where it is installed, and nothing else, on standard
# output; scripts/windows.sh calls it.
# The build is a cache outside the clone, keyed by the source version, this
# script and its helper, and the cross compiler. A build that did not finish
# leaves no mark and is redone.
#
# A static library: only quelmar-image.exe uses it. giflib's own Makefile
# builds shared libraries and utilities for Unix, so the library's C files
# are compiled here directly, as its Makefile lists them; the colour
# quantizer is left out, since nothing here encodes a GIF from true colour.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
script=$root/scripts/windows-giflib.sh
helper=$root/scripts/source-package.sh

fail() {
    echo "windows-giflib.sh: $*" >&2
    exit 1
}
# shellcheck source=scripts/install-missing.sh
. "$root/scripts/install-missing.sh"
# shellcheck source=scripts/source-package.sh
. "$helper"

install_missing libgif-dev gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 dpkg-dev ||
    fail "could not install what the build needs"

host_version=$(dpkg-query -W -f='${Version}' libgif-dev)
compiler=x86_64-w64-mingw32-gcc-posix
archiver=x86_64-w64-mingw32-ar
sources=(dgif_lib.c egif_lib.c gifalloc.c gif_err.c gif_font.c gif_hash.c openbsd-reallocarray.c)
flags=(-std=gnu99 -O2 -Wall -Wno-format-truncation)

key=$(
    {
        echo "$host_version"
        cat "$script" "$helper"
        "$compiler" --version | head -n 1
        dpkg-query -W -f='${Package} ${Version}\n' gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
    } | sha256sum | cut -c1-12
)
upstream=${host_version%%-*}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/quelmar
prefix=$cache/giflib-$upstream-mingw-w64-$key
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

# Two runs at once build it once: the second waits, then finds it finished.
mkdir -p "$cache"
exec 9>"$cache/giflib.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

echo "Building giflib $upstream for Windows into $prefix (once; later runs reuse it)" >&2
work=$cache/work-giflib-$key
logs=$cache/giflib-build-logs
rm -rf "$prefix" "$work"
mkdir -p "$work/objects" "$logs"
trap 'rm -rf "$work"; [ -f "$prefix/.complete" ] || rm -rf "$prefix"' EXIT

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
touch "$prefix/.complete"
echo "$prefix"
