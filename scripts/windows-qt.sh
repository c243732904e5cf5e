#!/usr/bin/env bash
# Builds Qt for Windows once from Debian's qt6-base source (the same version as
# the host Qt whose moc, rcc and uic it uses) and prints where it is installed.
# The build is a cache outside the clone, keyed by the source version, the
# configure options, the toolchain file and the cross compiler, so later runs
# and CI reuse it. A build that did not finish leaves no mark and is redone.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

fail() {
    echo "windows-qt.sh: $*" >&2
    exit 1
}

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi

host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null) ||
    fail "the host Qt (qt6-base-dev) is not installed"
host_config=$(dpkg -L qt6-base-dev | grep '/cmake/Qt6/Qt6Config.cmake$') ||
    fail "the host Qt has no Qt6Config.cmake"
host_cmake_dir=$(dirname "$(dirname "${host_config%%$'\n'*}")")
toolchain=$root/cmake/mingw-w64-x86_64.cmake

# Only what the program and its tests load: Core, Gui, Widgets, Test and their
# plugins. Debian's source lacks wintab.h, hence no tablet events; the windows
# platform plugin of 6.4 does not build without OpenGL, so that stays, and it
# does not link with DirectWrite 3 from MinGW, so that goes.
options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_tabletevent=OFF
    -DFEATURE_network=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_vulkan=OFF
    -DFEATURE_direct2d=OFF
    -DFEATURE_directwrite3=OFF
    -DFEATURE_jpeg=OFF
    -DFEATURE_gif=OFF
)

# Bump when the cached folder's layout changes.
layout=3
key=$(
    {
        echo "layout $layout"
        echo "$host_version"
        printf '%s\n' "${options[@]}"
        cat "$toolchain"
        x86_64-w64-mingw32-g++-posix --version | head -n 1
    } | sha256sum | cut -c1-12
)
upstream=${host_version%%+*}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/quelmar
prefix=$cache/qt-$upstream-mingw-w64-$key
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

# apt-get source needs deb-src entries: where the machine has none, they are
# derived from its own deb entries (same URIs, suites and components).
has_source_index() {
    apt-cache showsrc qt6-base 2>/dev/null | grep -q "^Version: $host_version\$"
}
if ! has_source_index; then
    shopt -s nullglob
    derived=$(mktemp)
    for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$list" ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$list"
    done >"$derived.list"
    for sources in /etc/apt/sources.list.d/*.sources; do
        awk 'BEGIN { RS = ""; ORS = "\n\n" }
             /(^|\n)Types:[^\n]*deb([ \t\n]|$)/ && !/(^|\n)Types:[^\n]*deb-src/ {
                 sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$sources"
    done >"$derived.sources"
    [ -s "$derived.list" ] || [ -s "$derived.sources" ] ||
        fail "the machine's apt sources have no deb entries to derive deb-src entries from"
    [ -s "$derived.list" ] &&
        "${as_root[@]}" install -m 644 "$derived.list" /etc/apt/sources.list.d/quelmar-deb-src.list
    [ -s "$derived.sources" ] &&
        "${as_root[@]}" install -m 644 "$derived.sources" /etc/apt/sources.list.d/quelmar-deb-src.sources
    rm -f "$derived" "$derived.list" "$derived.sources"
    "${as_root[@]}" apt-get update -q >/dev/null || fail "apt-get update failed after adding deb-src entries"
    has_source_index || fail "no deb-src entry offers qt6-base $host_version"
fi

echo "Building Qt $upstream for Windows into $prefix (once; later runs reuse it)" >&2
rm -rf "$prefix"
work=$cache/work-$key
rm -rf "$work"
mkdir -p "$work"
(cd "$work" && apt-get source -q "qt6-base=$host_version" >source.log 2>&1) ||
    fail "apt-get source qt6-base=$host_version failed (see $work/source.log)"
source_dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
[ -n "$source_dir" ] || fail "apt-get source left no qt6-base folder in $work"

cmake -S "$source_dir" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" \
    "${options[@]}" >"$work/configure.log" 2>&1 ||
    fail "configuring Qt for Windows failed (see $work/configure.log)"
cmake --build "$work/build" >"$work/build.log" 2>&1 ||
    fail "building Qt for Windows failed (see $work/build.log)"
cmake --install "$work/build" >"$work/install.log" 2>&1 ||
    fail "installing Qt for Windows failed (see $work/install.log)"
# Qt's license texts travel with every copy of its DLLs, and so do those of
# the libraries built into them.
cp -r "$source_dir/LICENSES" "$prefix/licenses"
for library in blake2 double-conversion easing freetype harfbuzz-ng icc libpng md4c pcre2 \
    rfc6234 sha3 tinycbor zlib; do
    mkdir -p "$prefix/licenses/3rdparty/$library"
    find "$source_dir/src/3rdparty/$library" -maxdepth 1 -type f \
        \( -name '*LICEN[CS]E*' -o -name 'COPYING*' -o -name qt_attribution.json \) \
        -exec cp {} "$prefix/licenses/3rdparty/$library/" \;
done
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
