#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when one is
# missing. With --windows, also what the Windows build needs: the MinGW-w64
# compilers (posix threads), Wine, and the sources Qt and GoogleTest build from;
# with --screenshot, what takes the README's picture.
set -euo pipefail

packages=(
    cmake ninja-build gcc g++ clang libclang-rt-14-dev clang-format
    libgtest-dev libbenchmark-dev libicu-dev libcli11-dev
    qt6-base-dev libgl-dev
    xvfb xauth xclip xdotool fonts-noto-cjk
    binutils-mingw-w64-x86-64 desktop-file-utils dpkg-dev file
    sdcc qt6-translations-l10n lintian appstream man-db
)
case "${1:-}" in
--windows)
    packages+=(
        g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine wine64
        googletest dpkg-dev xxd perl
    )
    ;;
--screenshot) packages+=(x11-apps imagemagick) ;;
esac

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
