#!/usr/bin/env bash
# Builds libpng for Windows once from Debian's libpng1.6 source, with the
# zlib it inflates with from Debian's zlib source (the same versions as the
# host's libpng-dev and zlib1g-dev, with Debian's fixes, so both builds read
# PNGs alike), and prints where they are installed, and nothing else, on
# standard output; scripts/windows.sh calls it.
# The build is a cache outside the clone (scripts/cached-build.sh), keyed by
# both source versions, this script and its helpers, and the cross compiler.
# A build that did not finish leaves no mark and is redone.
#
# Static libraries: only quelmar-image.exe reads PNGs. The C files are
# compiled here directly, as each library's own makefiles list them: libpng
# with its prebuilt configuration header (every feature the reader needs,
# no hardware-specific filters), zlib whole, since its CMake and configure
# builds add a DLL and test programs that only cost time. zlib's names are
# given its z_ prefix (Z_PREFIX), in libpng's calls too, and its table of
# messages, z_errmsg already, another name: FreeType's gzip module carries
# its own copy of zlib's inflate under the plain names, and the tests that
# link every program link both.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
script=$root/scripts/windows-libpng.sh

fail() {
    echo "windows-libpng.sh: $*" >&2
    exit 1
}
# shellcheck source=scripts/install-missing.sh
. "$root/scripts/install-missing.sh"
# shellcheck source=scripts/source-package.sh
. "$root/scripts/source-package.sh"
# shellcheck source=scripts/cached-build.sh
. "$root/scripts/cached-build.sh"

install_missing libpng-dev zlib1g-dev gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
    dpkg-dev || fail "could not install what the build needs"

png_version=$(dpkg-query -W -f='${Version}' libpng-dev)
zlib_version=$(dpkg-query -W -f='${Version}' zlib1g-dev)
compiler=x86_64-w64-mingw32-gcc-posix
archiver=x86_64-w64-mingw32-ar
zlib_sources=(adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c gzwrite.c
    infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c)
png_sources=(png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c pngrio.c pngrtran.c
    pngrutil.c pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c)
flags=(-O2 -Wall -DZ_PREFIX)

# The key's version names both sources; zlib's without its epoch, since the
# folder's name is taken from the version's start.
cached_build_begin libpng libpng "$png_version+zlib-${zlib_version#*:}" \
    "$script" "$root/scripts/source-package.sh"
mkdir "$work/zlib-source" "$work/png-source" "$work/zlib" "$work/png"

zlib_dir=$(source_package zlib "$zlib_version" "$work/zlib-source" "$logs/zlib")
png_dir=$(source_package libpng1.6 "$png_version" "$work/png-source" "$logs/libpng")
cp "$png_dir/scripts/pnglibconf.h.prebuilt" "$work/png/pnglibconf.h"
(
    for source in "${zlib_sources[@]}"; do
        "$compiler" "${flags[@]}" -Dz_errmsg=zlib_errmsg -c "$zlib_dir/$source" \
            -o "$work/zlib/${source%.c}.o" || exit 1
    done
    "$archiver" rcs "$work/libz.a" "$work"/zlib/*.o
    for source in "${png_sources[@]}"; do
        "$compiler" "${flags[@]}" -I"$work/png" -I"$zlib_dir" -c "$png_dir/$source" \
            -o "$work/png/${source%.c}.o" || exit 1
    done
    "$archiver" rcs "$work/libpng.a" "$work"/png/*.o
) >"$logs/build.log" 2>&1 || fail "building zlib and libpng for Windows failed (see $logs/build.log)"

mkdir -p "$prefix/include" "$prefix/lib"
cp "$zlib_dir/zlib.h" "$zlib_dir/zconf.h" "$png_dir/png.h" "$png_dir/pngconf.h" \
    "$work/png/pnglibconf.h" "$prefix/include/"
cp "$work/libz.a" "$work/libpng.a" "$prefix/lib/"
# Whoever includes zlib.h gets the prefixed names the library has.
sed -i 's|^#ifdef Z_PREFIX .*|#if 1 /* Z_PREFIX: the library is built with it */|' \
    "$prefix/include/zconf.h"
grep -q '^#if 1 /\* Z_PREFIX' "$prefix/include/zconf.h" || fail "zconf.h has no Z_PREFIX switch"

# The license texts travel with every program linked to them: libpng's
# license, zlib's notice (at the head of zlib.h, as its README says), and
# Debian's record of each one's files.
mkdir -p "$prefix/share/licenses/libpng" "$prefix/share/licenses/zlib"
cp "$png_dir/LICENSE" "$prefix/share/licenses/libpng/LICENSE.txt"
cp "$png_dir/debian/copyright" "$prefix/share/licenses/libpng/copyright.txt"
sed -n '1,/\*\//p' "$zlib_dir/zlib.h" >"$prefix/share/licenses/zlib/zlib.txt"
cp "$zlib_dir/debian/copyright" "$prefix/share/licenses/zlib/copyright.txt"
cached_build_done
