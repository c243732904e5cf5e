#!/usr/bin/env bash
# Builds Qt for Windows once from Debian's qt6-base source (the same version as
# the host Qt whose moc, rcc and uic it uses) and prints where it is installed;
# scripts/windows.sh calls it.
# The build is a cache outside the clone (scripts/cached-build.sh), keyed by
# the source version, this script and its helpers, the toolchain file and the
# cross compiler, so later runs and CI reuse it. A build that did not finish
# leaves no mark and is redone. The source comes as scripts/source-package.sh
# fetches it: nothing under /etc or /var/lib/apt changes.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
script=$root/scripts/windows-qt.sh

fail() {
    echo "windows-qt.sh: $*" >&2
    exit 1
}
# shellcheck source=scripts/source-package.sh
. "$root/scripts/source-package.sh"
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

cached_build_begin qt Qt "$host_version" "$script" "$root/scripts/source-package.sh" "$toolchain"

source_dir=$(source_package qt6-base "$host_version" "$work" "$logs")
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
