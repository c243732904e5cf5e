#!/usr/bin/env bash
# Builds Qt for Windows once from Debian's qt6-base source (the same version as
# the host Qt whose moc, rcc and uic it uses) and prints where it is installed;
# scripts/windows.sh calls it.
# The build is a cache outside the clone (scripts/cached-build.sh), keyed by
# the source version, this script and its helper, the toolchain file and the
# cross compiler, so later runs and CI reuse it. A build that did not finish
# leaves no mark and is redone.
#
# The source comes through a private apt configuration under the cache: its
# own sources list (deb-src entries derived from the machine's deb entries),
# lists and cache folders. Nothing under /etc or /var/lib/apt changes.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
script=$root/scripts/windows-qt.sh

fail() {
    echo "windows-qt.sh: $*" >&2
    exit 1
}
# shellcheck source=scripts/cached-build.sh
. "$root/scripts/cached-build.sh"

host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null) ||
    fail "the host Qt (qt6-base-dev) is not installed"
toolchain=$root/cmake/mingw-w64-x86_64.cmake
: "${QUELMAR_HOST_QT_CMAKE_DIR:?set it to the CMake folder of the host Qt (scripts/windows.sh does)}"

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

cached_build_begin qt Qt "$host_version" "$script" "$toolchain"

# apt-get source needs deb-src entries: the machine's own deb entries (same
# URIs, suites, components and keys) with their type changed, in apt's own
# two formats.
apt_dir=$work/apt
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
shopt -s nullglob
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$list" ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$list"
done >"$apt_dir/sources.list.d/derived.list"
for sources in /etc/apt/sources.list.d/*.sources; do
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*deb([ \t\n]|$)/ {
             sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$sources"
done >"$apt_dir/sources.list.d/derived.sources"
[ -s "$apt_dir/sources.list.d/derived.list" ] || [ -s "$apt_dir/sources.list.d/derived.sources" ] ||
    fail "the machine's apt sources have no deb entries to derive deb-src entries from"
apt_private=(
    -o "Dir::Etc::SourceList=$apt_dir/sources.list.d/derived.list"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
    -o "APT::Sandbox::User=root"
)
apt-get "${apt_private[@]}" update -q >"$logs/update.log" 2>&1 ||
    fail "apt-get update of the derived deb-src entries failed (see $logs/update.log)"
(cd "$work" && apt-get "${apt_private[@]}" source -q "qt6-base=$host_version") >"$logs/source.log" 2>&1 ||
    fail "apt-get source qt6-base=$host_version failed (see $logs/source.log)"
source_dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
[ -n "$source_dir" ] || fail "apt-get source left no qt6-base folder in $work"
cmake -S "$source_dir" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR="$QUELMAR_HOST_QT_CMAKE_DIR" \
    "${options[@]}" >"$logs/configure.log" 2>&1 ||
    fail "configuring Qt for Windows failed (see $logs/configure.log)"
cmake --build "$work/build" >"$logs/build.log" 2>&1 ||
    fail "building Qt for Windows failed (see $logs/build.log)"
cmake --install "$work/build" >"$logs/install.log" 2>&1 ||
    fail "installing Qt for Windows failed (see $logs/install.log)"

# Qt's license texts travel with every copy of its DLLs, and so do those of
# the code Qt took from others, each as its qt_attribution.json names it.
cp -r "$source_dir/LICENSES" "$prefix/licenses"
# Qt's own scanner reads these files loosely (line breaks inside strings), so
# perl's JSON::PP does too.
find "$source_dir/src" -name qt_attribution.json -print0 |
    while IFS= read -r -d '' attribution; do
        folder=$(dirname "$attribution")
        perl -MJSON::PP -0777 -ne '
            my $read = JSON::PP->new->loose->relaxed->decode($_);
            for my $entry (ref $read eq "ARRAY" ? @$read : ($read)) {
                my @files = $entry->{LicenseFiles} ? @{$entry->{LicenseFiles}}
                                                   : ($entry->{LicenseFile} // ());
                print "$entry->{Id}\t$_\n" for @files;
            }' "$attribution" |
            while IFS=$'\t' read -r id file; do
                [ -f "$folder/$file" ] || continue
                mkdir -p "$prefix/licenses/3rdparty/$id"
                cp "$folder/$file" "$prefix/licenses/3rdparty/$id/"
            done
    done
cached_build_done
