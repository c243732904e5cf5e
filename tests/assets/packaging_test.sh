#!/usr/bin/env bash
# Installs the built programs into scratch roots, whole and one component at a
# time, and validates the desktop entry, metadata and manual pages; then builds
# the Release packages from one CPack run, checks each one's dependencies and
# exact contents, and holds them to Debian's own checker. With the window
# (third argument ON) there are two packages, quelmar and quelmar-tools;
# without it, quelmar-tools alone, from a tree where Qt cannot be found.
set -euo pipefail
# The manual pages hold Chinese, which man shows only in a UTF-8 locale.
export LC_ALL=C.UTF-8
source_dir=$1
build=$2
with_window=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "$*"
    exit 1
}

tools=(dpkg-deb dpkg-shlibdeps lintian man file readelf)
[ "$with_window" = ON ] && tools+=(desktop-file-validate appstreamcli)
for tool in "${tools[@]}"; do
    if ! command -v "$tool" >/dev/null; then
        # A machine set up for the console programs alone may lack the
        # packaging tools; the full build's machine must have them.
        [ "$with_window" = ON ] || { echo "skipped: no $tool"; exit 77; }
        fail "$tool is not installed"
    fi
done

tools_files=(
    usr/bin/quelmar-table
    usr/bin/quelmar-font
    usr/bin/quelmar-image
    usr/share/man/man1/quelmar-table.1.gz
    usr/share/man/man1/quelmar-font.1.gz
    usr/share/man/man1/quelmar-image.1.gz
    usr/share/doc/quelmar-tools/copyright
    usr/share/doc/quelmar-tools/changelog.Debian.gz
)
window_files=(
    usr/bin/quelmar
    usr/share/applications/quelmar.desktop
    usr/share/metainfo/quelmar.metainfo.xml
    usr/share/icons/hicolor/16x16/apps/quelmar.png
    usr/share/icons/hicolor/32x32/apps/quelmar.png
    usr/share/icons/hicolor/48x48/apps/quelmar.png
    usr/share/icons/hicolor/128x128/apps/quelmar.png
    usr/share/icons/hicolor/256x256/apps/quelmar.png
    usr/share/icons/hicolor/scalable/apps/quelmar.svg
    usr/share/man/man1/quelmar.1.gz
    usr/bin/quelmar-studio
    usr/share/applications/quelmar-studio.desktop
    usr/share/metainfo/quelmar-studio.metainfo.xml
    usr/share/icons/hicolor/16x16/apps/quelmar-studio.png
    usr/share/icons/hicolor/32x32/apps/quelmar-studio.png
    usr/share/icons/hicolor/48x48/apps/quelmar-studio.png
    usr/share/icons/hicolor/128x128/apps/quelmar-studio.png
    usr/share/icons/hicolor/256x256/apps/quelmar-studio.png
    usr/share/icons/hicolor/scalable/apps/quelmar-studio.svg
    usr/share/man/man1/quelmar-studio.1.gz
    usr/share/doc/quelmar/copyright
    usr/share/doc/quelmar/changelog.Debian.gz
)
all_files=("${tools_files[@]}")
[ "$with_window" = ON ] && all_files+=("${window_files[@]}")

# Exactly these files, no more and no fewer, and every program a program.
check_files() {
    local root=$1 what=$2
    shift 2
    local found expected
    found=$(cd "$root" && find . \( -type f -o -type l \) -printf '%P\n' | sort)
    expected=$(printf '%s\n' "$@" | sort)
    [ "$found" = "$expected" ] ||
        fail "$what holds other files than expected: $(diff <(echo "$expected") <(echo "$found") | grep '^[<>]')"
    for file in "$@"; do
        if [[ $file == usr/bin/* ]]; then
            file "$root/$file" | grep -q ELF || fail "$what: $file is no program"
        fi
    done
}

# The console programs link no Qt library.
check_no_qt() {
    local program=$1
    local needed
    needed=$(readelf -d "$program" | grep NEEDED) || fail "readelf found no libraries in $program"
    grep -q 'libQt' <<<"$needed" && fail "$program needs Qt: $needed"
    return 0
}

DESTDIR="$work/installed" cmake --install "$build" --prefix /usr >/dev/null
check_files "$work/installed" "cmake --install" "${all_files[@]}"
DESTDIR="$work/tools" cmake --install "$build" --prefix /usr --component tools >/dev/null
check_files "$work/tools" "cmake --install --component tools" "${tools_files[@]}"
check_no_qt "$work/installed/usr/bin/quelmar-table"
check_no_qt "$work/installed/usr/bin/quelmar-font"
check_no_qt "$work/installed/usr/bin/quelmar-image"
installed=$work/installed/usr/share

if [ "$with_window" = ON ]; then
    DESTDIR="$work/window" cmake --install "$build" --prefix /usr --component window >/dev/null
    check_files "$work/window" "cmake --install --component window" "${window_files[@]}"
    desktop-file-validate "$installed/applications/quelmar.desktop"
    desktop-file-validate "$installed/applications/quelmar-studio.desktop"
    # Each entry names its own program and icon, and the icon is installed.
    for program in quelmar quelmar-studio; do
        grep -qE "^Exec=$program( |\$)" "$installed/applications/$program.desktop" ||
            fail "$program.desktop does not start $program"
        grep -qx "Icon=$program" "$installed/applications/$program.desktop" ||
            fail "$program.desktop does not show the icon $program"
    done

    # The one warning allowed is the id: a reverse-DNS id needs a domain of our own.
    for program in quelmar quelmar-studio; do
        appstream=$(appstreamcli validate --no-net "$installed/metainfo/$program.metainfo.xml" 2>&1) ||
            true
        grep -E '^[EW]:' <<<"$appstream" | grep -v 'cid-desktopapp-is-not-rdns' &&
            fail "appstreamcli: $appstream"
        grep -q 'cid-desktopapp-is-not-rdns\|Validation was successful' <<<"$appstream" ||
            fail "appstreamcli said nothing expected: $appstream"
    done

    manual=$(MANWIDTH=80 man -l "$installed/man/man1/quelmar.1.gz" 2>&1) || fail "man -l failed: $manual"
    grep -q '^NAME' <<<"$manual" && grep -q 'takes no command line' <<<"$manual" ||
        fail "manual page did not render: $manual"
    manual=$(MANWIDTH=80 man --warnings -l "$installed/man/man1/quelmar-studio.1.gz" 2>&1) ||
        fail "man -l failed: $manual"
    grep -q '^NAME' <<<"$manual" && grep -q '^LANGUAGE' <<<"$manual" ||
        fail "quelmar-studio(1) did not render: $manual"
fi

# Every option of each console program is in its manual page.
for program in quelmar-table quelmar-font quelmar-image; do
    manual=$(MANWIDTH=80 man --warnings -l "$installed/man/man1/$program.1.gz" 2>&1) ||
        fail "man -l failed: $manual"
    options=$("$work/installed/usr/bin/$program" --help | grep -oE '^ +(-[a-z],)?--[a-z0-9-]+' |
        sed 's/.*--/--/')
    [ -n "$options" ] || fail "$program --help lists no option"
    for option in $options; do
        grep -qF -- "$option" <<<"$manual" || fail "$program(1) does not document $option"
    done
    grep -q '^EXIT STATUS' <<<"$manual" || fail "$program(1) lacks its exit status: $manual"
done
manual=$(MANWIDTH=80 man -l "$installed/man/man1/quelmar-table.1.gz" 2>&1)
grep -q '^STRINGS FILE' <<<"$manual" || fail "quelmar-table(1) lacks its strings file: $manual"
manual=$(MANWIDTH=80 man -l "$installed/man/man1/quelmar-font.1.gz" 2>&1)
grep -q '^LAYOUT' <<<"$manual" && grep -q '逐列式' <<<"$manual" ||
    fail "quelmar-font(1) lacks its layouts with their Chinese names: $manual"

# The packages are built from a Release build of their own, configured as
# this tree is.
release=$build/package-release
settings=(-DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DQUELMAR_BUILD_WINDOW="$with_window")
[ "$with_window" = ON ] || settings+=(-DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON --no-warn-unused-cli)
cmake -S "$source_dir" -B "$release" -G Ninja "${settings[@]}" >"$work/configure.log" ||
    fail "configuring the Release build failed: $(cat "$work/configure.log")"
cmake --build "$release" >"$work/build.log" || fail "Release build failed: $(cat "$work/build.log")"
(cd "$work" && cpack -G DEB --config "$release/CPackConfig.cmake" -B "$work/package" >/dev/null)

architecture=$(dpkg --print-architecture)
# The programs' version and the packaging's own revision.
version=1.2.0.2-1
packages=(quelmar-tools)
[ "$with_window" = ON ] && packages+=(quelmar)
expected_debs=$(for package in "${packages[@]}"; do echo "${package}_${version}_$architecture.deb"; done | sort)
debs=$(find "$work/package" -maxdepth 1 -name '*.deb' -printf '%f\n' | sort)
[ "$debs" = "$expected_debs" ] || fail "CPack wrote ${debs//$'\n'/ }, not ${expected_debs//$'\n'/ }"

check_stripped() {
    file "$1" | grep -q ', stripped' || fail "the packaged $(basename "$1") is not stripped"
}

# The packages' name, version, and a description of lines Debian can show.
check_control() {
    local deb=$1 package=$2
    [ "$(dpkg-deb -f "$deb" Package)" = "$package" ] || fail "$deb: wrong package name"
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "$deb: wrong version"
    [ "$(dpkg-deb -f "$deb" Architecture)" = "$architecture" ] || fail "$deb: wrong architecture"
    local long
    long=$(dpkg-deb -f "$deb" Description | awk 'length > 79')
    [ -z "$long" ] || fail "$package: description lines of 80 columns or more: $long"
}

tools_deb=$work/package/quelmar-tools_${version}_$architecture.deb
check_control "$tools_deb" quelmar-tools
depends=$(dpkg-deb -f "$tools_deb" Depends)
# Only the C and C++ runtimes, FreeType and quelmar-image's decoders (giflib,
# libjpeg-turbo, libpng): no Qt, no fonts, nothing of the window.
names=$(tr ',|' '\n' <<<"$depends" | sed 's/(.*)//; s/ //g' | grep . | sort -u | tr '\n' ' ')
[ "$names" = "libc6 libfreetype6 libgcc-s1 libgif7 libjpeg62-turbo libpng16-16 libstdc++6 " ] ||
    fail "quelmar-tools Depends on more than the runtimes, FreeType and the picture decoders: $depends"
suggests=$(dpkg-deb -f "$tools_deb" Suggests)
for wanted in xfonts-wqy unifont xfonts-intl-chinese fonts-arphic-uming; do
    grep -q "\b$wanted\b" <<<"$suggests" || fail "quelmar-tools does not suggest $wanted: $suggests"
done
for field in Recommends Pre-Depends Conflicts; do
    [ -z "$(dpkg-deb -f "$tools_deb" "$field")" ] || fail "quelmar-tools has a $field field"
done
# The package was quelmar-table up to 1.2.0.2. An upgrade takes it over in
# place: dpkg unpacks quelmar-tools over quelmar-table's programs and manual
# pages (Replaces), and apt removes quelmar-table rather than keep it beside
# (Breaks), so both must cover 1.2.0.2 and every quelmar-table before this
# package. Provides stands in for it where something depends on quelmar-table.
last_table=1.2.0.2
for field in Replaces Breaks; do
    relation=$(dpkg-deb -f "$tools_deb" "$field")
    [[ $relation =~ ^quelmar-table\ \(\<\<\ ([^\)]+)\)$ ]] ||
        fail "quelmar-tools' $field is '$relation', not quelmar-table (<< VERSION)"
    dpkg --compare-versions "$last_table" lt "${BASH_REMATCH[1]}" ||
        fail "quelmar-tools' $field ($relation) leaves out quelmar-table $last_table"
    dpkg --compare-versions "${BASH_REMATCH[1]}" le "$version" ||
        fail "quelmar-tools' $field ($relation) reaches past quelmar-tools $version"
done
provides=$(dpkg-deb -f "$tools_deb" Provides)
[ "$provides" = "quelmar-table (= $version)" ] ||
    fail "quelmar-tools Provides '$provides', not quelmar-table (= $version)"
dpkg -x "$tools_deb" "$work/tools-root"
check_files "$work/tools-root" "quelmar-tools' package" "${tools_files[@]}"
for program in quelmar-table quelmar-font quelmar-image; do
    check_no_qt "$work/tools-root/usr/bin/$program"
    check_stripped "$work/tools-root/usr/bin/$program"
done
summary="quelmar-tools: $depends"

if [ "$with_window" = ON ]; then
    window_deb=$work/package/quelmar_${version}_$architecture.deb
    check_control "$window_deb" quelmar
    window_depends=$(dpkg-deb -f "$window_deb" Depends)
    for needed in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6 qt6-translations-l10n; do
        grep -q "\b$needed\b" <<<"$window_depends" || fail "quelmar's Depends lacks $needed: $window_depends"
    done
    grep -q 'quelmar-t' <<<"$window_depends" && fail "quelmar Depends on the console programs: $window_depends"
    recommends=$(dpkg-deb -f "$window_deb" Recommends)
    for wanted in fonts-noto-cjk quelmar-tools; do
        grep -q "\b$wanted\b" <<<"$recommends" || fail "quelmar does not recommend $wanted: $recommends"
    done
    dpkg -x "$window_deb" "$work/window-root"
    check_files "$work/window-root" "quelmar's package" "${window_files[@]}"
    check_stripped "$work/window-root/usr/bin/quelmar"
    check_stripped "$work/window-root/usr/bin/quelmar-studio"
    summary="quelmar: $window_depends; $summary"
fi

findings=$(lintian --tag-display-limit 0 "$work"/package/*.deb 2>&1 | grep -v 'running with root privileges') ||
    true
grep -E '^[EW]:' <<<"$findings" && fail "lintian: $findings"
echo "installed and packaged: ${debs//$'\n'/ }; Depends of $summary"
[ -z "$findings" ] || echo "lintian notes: $findings"
