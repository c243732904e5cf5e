#!/usr/bin/env bash
# Installs the built program into a scratch root, validates its desktop entry,
# then builds the .deb and checks its dependencies and contents.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

files=(
    usr/bin/quelmar
    usr/share/applications/quelmar.desktop
    usr/share/icons/hicolor/16x16/apps/quelmar.png
    usr/share/icons/hicolor/32x32/apps/quelmar.png
    usr/share/icons/hicolor/48x48/apps/quelmar.png
    usr/share/icons/hicolor/128x128/apps/quelmar.png
    usr/share/icons/hicolor/256x256/apps/quelmar.png
)
check_files() {
    for file in "${files[@]}"; do
        [ -f "$1/$file" ] || { echo "missing from $2: $file"; exit 1; }
    done
    file "$1/usr/bin/quelmar" | grep -q ELF || { echo "$2: usr/bin/quelmar is no program"; exit 1; }
}

DESTDIR="$work/installed" cmake --install "$build" --prefix /usr >/dev/null
check_files "$work/installed" "cmake --install"
desktop-file-validate "$work/installed/usr/share/applications/quelmar.desktop"

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/*.deb)
[ "$(dpkg-deb -f "$deb" Package)" = quelmar ] || { echo "wrong package name"; exit 1; }
[ "$(dpkg-deb -f "$deb" Version)" = 1.2.0.2 ] || { echo "wrong version"; exit 1; }
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6; do
    grep -q "\b$needed\b" <<<"$depends" || { echo "Depends lacks $needed: $depends"; exit 1; }
done
grep -q "fonts-noto-cjk" <<<"$(dpkg-deb -f "$deb" Recommends)" || { echo "no CJK font recommended"; exit 1; }
dpkg -x "$deb" "$work/root"
check_files "$work/root" "the .deb"
echo "installed and packaged: $(basename "$deb"), Depends: $depends"
