#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when one is
# missing. With --console, only what the console programs need to build, run
# their tests and make their package, without Qt (a firmware build machine);
# with --windows, also what the Windows build needs: the MinGW-w64 compilers
# (posix threads), Wine, perl, and the sources GoogleTest builds from; with
# --screenshot, what takes the README's picture. Debian 12 or later: the
# sanitizers' runtime is the one of the clang installed.
set -euo pipefail

# The tests compile tables with gcc, clang, sdcc and avr-gcc (whose
# program memory they check) and pictures with arm-none-eabi-gcc (whose
# .rodata they check), build a firmware-like project with make, read
# previews back with libpng, write the pictures the image reader is tested on
# with libpng and libjpeg, and render glyphs from the fonts of Debian's
# packages (xfonts-base also for the previews' label font, which a test
# checks against its 5x7.pcf.gz); CPack finds the programs' libraries with file and dpkg-shlibdeps.
# quelmar-image reads PNG with libpng and JPEG with libjpeg-turbo
# (libjpeg-dev is libjpeg62-turbo-dev).
console_packages=(
    cmake ninja-build gcc g++ libcli11-dev libstb-dev libfreetype-dev libgif-dev
    libgtest-dev libpng-dev libjpeg-dev clang sdcc make dpkg-dev file
    unifont xfonts-unifont xfonts-intl-chinese xfonts-wqy fonts-wqy-zenhei fonts-droid-fallback
    xfonts-base gcc-avr avr-libc binutils-avr gcc-arm-none-eabi binutils-arm-none-eabi
    # Pillow opens the XBM files quelmar-image writes, as image viewers do.
    python3-pil
)
# The studio's translations are compiled with Qt's lrelease (qt6-l10n-tools),
# found through the LinguistTools CMake package (qt6-tools-dev); a Windows
# build runs the host's.
packages=(
    "${console_packages[@]}" clang-format
    libbenchmark-dev libicu-dev
    qt6-base-dev libgl-dev qt6-tools-dev qt6-l10n-tools
    xvfb xauth xclip xdotool fonts-noto-cjk
    binutils-mingw-w64-x86-64 desktop-file-utils
    qt6-translations-l10n lintian appstream man-db
)
case "${1:-}" in
"") ;;
--console) packages=("${console_packages[@]}") ;;
--windows) packages+=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine googletest
    xxd perl) ;;
--screenshot) packages+=(x11-apps imagemagick) ;;
*)
    echo "usage: install-deps.sh [--console | --windows | --screenshot]" >&2
    exit 2
    ;;
esac

# shellcheck source=scripts/install-missing.sh
. "$(dirname "$0")/install-missing.sh"
install_missing "${packages[@]}"
if [ "${1:-}" != --console ]; then
    clang_major=$(clang -dumpversion | cut -d. -f1)
    install_missing "libclang-rt-$clang_major-dev"
fi
# Debian 12 runs 64-bit Windows programs with the wine64 package; later
# releases have it in wine itself.
if [ "${1:-}" = --windows ] && ! package_installed wine64; then
    update_package_lists
    if apt-cache show wine64 >/dev/null 2>&1; then
        install_missing wine64
    fi
fi
