#!/usr/bin/env bash
# Installs the built program into a scratch root and validates its desktop
# entry, metadata and manual page, then builds the Release .deb, checks its
# dependencies and contents, and holds it to Debian's own checker.
set -euo pipefail
source_dir=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "$*"
    exit 1
}

files=(
    usr/bin/quelmar
    usr/bin/quelmar-table
    usr/share/applications/quelmar.desktop
    usr/share/metainfo/quelmar.metainfo.xml
    usr/share/icons/hicolor/16x16/apps/quelmar.png
    usr/share/icons/hicolor/32x32/apps/quelmar.png
    usr/share/icons/hicolor/48x48/apps/quelmar.png
    usr/share/icons/hicolor/128x128/apps/quelmar.png
    usr/share/icons/hicolor/256x256/apps/quelmar.png
    usr/share/icons/hicolor/scalable/apps/quelmar.svg
    usr/share/man/man1/quelmar.1.gz
    usr/share/man/man1/quelmar-table.1.gz
    usr/share/doc/quelmar/copyright
    usr/share/doc/quelmar/changelog.gz
)
check_files() {
    for file in "${files[@]}"; do
        [ -f "$1/$file" ] || fail "missing from $2: $file"
    done
    for program in quelmar quelmar-table; do
        file "$1/usr/bin/$program" | grep -q ELF || fail "$2: usr/bin/$program is no program"
    done
}

DESTDIR="$work/installed" cmake --install "$build" --prefix /usr >/dev/null
installed=$work/installed/usr/share
check_files "$work/installed" "cmake --install"
desktop-file-validate "$installed/applications/quelmar.desktop"

# The one warning allowed is the id: a reverse-DNS id needs a domain of our own.
appstream=$(appstreamcli validate --no-net "$installed/metainfo/quelmar.metainfo.xml" 2>&1) || true
grep -E '^[EW]:' <<<"$appstream" | grep -v 'cid-desktopapp-is-not-rdns' &&
    fail "appstreamcli: $appstream"
grep -q 'cid-desktopapp-is-not-rdns\|Validation was successful' <<<"$appstream" ||
    fail "appstreamcli said nothing expected: $appstream"

manual=$(MANWIDTH=80 man -l "$installed/man/man1/quelmar.1.gz" 2>&1) || fail "man -l failed: $manual"
grep -q '^NAME' <<<"$manual" && grep -q 'takes no command line' <<<"$manual" ||
    fail "manual page did not render: $manual"
# Every option of the console program is in its manual page.
manual=$(MANWIDTH=80 man -l "$installed/man/man1/quelmar-table.1.gz" 2>&1) ||
    fail "man -l failed: $manual"
options=$("$work/installed/usr/bin/quelmar-table" --help | grep -oE '^ +(-[a-z],)?--[a-z0-9]+' |
    sed 's/.*--/--/')
[ -n "$options" ] || fail "quelmar-table --help lists no option"
for option in $options; do
    grep -qF -- "$option" <<<"$manual" || fail "quelmar-table(1) does not document $option"
done
grep -q '^EXIT STATUS' <<<"$manual" && grep -q '^STRINGS FILE' <<<"$manual" ||
    fail "quelmar-table(1) lacks its exit status or strings file: $manual"

# The package is built from a Release build of its own.
release=$build/package-release
cmake -S "$source_dir" -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    >"$work/configure.log" || fail "configuring the Release build failed: $(cat "$work/configure.log")"
cmake --build "$release" >"$work/build.log" || fail "Release build failed: $(cat "$work/build.log")"
(cd "$work" && cpack -G DEB --config "$release/CPackConfig.cmake" -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/*.deb)
[ "$(dpkg-deb -f "$deb" Package)" = quelmar ] || fail "wrong package name"
[ "$(dpkg-deb -f "$deb" Version)" = 1.2.0.2 ] || fail "wrong version"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6 qt6-translations-l10n; do
    grep -q "\b$needed\b" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
grep -q "fonts-noto-cjk" <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "no CJK font recommended"
dpkg -x "$deb" "$work/root"
check_files "$work/root" "the .deb"
for program in quelmar quelmar-table; do
    file "$work/root/usr/bin/$program" | grep -q ', stripped' || fail "the packaged $program is not stripped"
done

findings=$(lintian --no-tag-display-limit "$deb" 2>&1 | grep -v 'running with root privileges') || true
grep -E '^[EW]:' <<<"$findings" && fail "lintian: $findings"
echo "installed and packaged: $(basename "$deb"), Depends: $depends"
[ -z "$findings" ] || echo "lintian notes: $findings"
