#!/usr/bin/env bash
# quelmar-table.exe as a user gets it, under Wine: installed into a scratch
# folder by the rules that make the zip and run with nothing on WINEPATH. A
# file with a Chinese name goes in, the table comes out through a pipe and
# through -o byte for byte (CR LF, never CR CR LF), and a refusal reaches a
# pipe as UTF-8 with exit status 1. quelmar-font.exe and quelmar-image.exe
# read files with Chinese names the same way.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
export LC_ALL=C.UTF-8 WINEDEBUG=-all
unset WINEPATH
: "${QUELMAR_WINE:?set QUELMAR_WINE to Wine (scripts/windows.sh does)}"
wine=$QUELMAR_WINE

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}
windows_path() {
    local path=$1
    printf 'Z:%s' "${path//\//\\}"
}

cmake --install "$build" --prefix "$work/Quelmar" >/dev/null
table=$work/Quelmar/quelmar-table.exe
printf '欢迎使用液晶显示模块测试\n' >"$work/菜单.txt"
expected=$(xxd -p "$here/worked-table.txt")

piped=$("$wine" "$table" "$(windows_path "$work/菜单.txt")" </dev/null | xxd -p) ||
    fail "a Chinese file name did not convert"
[ "$piped" = "$expected" ] || fail "piped standard output differs: $piped"

"$wine" "$table" -o "$(windows_path "$work/输出.c")" "$(windows_path "$work/菜单.txt")" </dev/null ||
    fail "-o to a Chinese file name failed"
[ "$(xxd -p "$work/输出.c")" = "$expected" ] || fail "-o wrote: $(xxd -p "$work/输出.c")"

from_input=$(printf '欢迎使用液晶\r\n显示模块测试' | "$wine" "$table" | xxd -p)
[ "$from_input" = "$expected" ] || fail "standard input gave: $from_input"

printf '中文A' >"$work/英文.txt"
status=0
"$wine" "$table" -o "$(windows_path "$work/输出.c")" "$(windows_path "$work/英文.txt")" \
    </dev/null 2>"$work/errors" || status=$?
[ "$status" = 1 ] || fail "a refused character exited with $status"
message="$(windows_path "$work/英文.txt"):1:3: error: 'A' (U+0041) cannot go in a table"
grep -qF "$message" "$work/errors" || fail "the refusal read: $(cat "$work/errors")"
[ "$(xxd -p "$work/输出.c")" = "$expected" ] || fail "a refusal changed the -o file"

status=0
"$wine" "$table" --name 1x </dev/null 2>/dev/null || status=$?
[ "$status" = 2 ] || fail "a wrong option exited with $status"
[ "$("$wine" "$table" --version </dev/null | tr -d '\r')" = 1.2.0.2 ] || fail "--version"

# quelmar-font.exe on a font file with a Chinese name: its index is the
# table that quelmar-table.exe --unique writes for the same characters.
unifont=/usr/share/fonts/X11/misc/unifont.pcf.gz
if [ -f "$unifont" ]; then
    cp "$unifont" "$work/字体.pcf.gz"
    font_output=$("$wine" "$work/Quelmar/quelmar-font.exe" --font "$(windows_path "$work/字体.pcf.gz")" \
        --size 16 "$(windows_path "$work/菜单.txt")" </dev/null | tr -d '\r') ||
        fail "quelmar-font.exe failed on a Chinese font file name"
    index=$("$wine" "$table" --unique --name font_index "$(windows_path "$work/菜单.txt")" \
        </dev/null | tr -d '\r')
    [[ "$font_output" == *"$index"* ]] || fail "quelmar-font.exe's index differs: $font_output"
    [[ "$font_output" == *"// Font: 字体.pcf.gz (Unifont"* ]] || fail "quelmar-font.exe's head: $font_output"
fi

# quelmar-image.exe on a picture with a Chinese name: worked-picture.txt is
# what quelmar-image writes on Linux for this PBM with --line-ends crlf,
# Windows' default, its bytes 0x81,0x42,0x24,0x18 the four rows of lit pixels
# below.
picture=$work/Quelmar/quelmar-image.exe
printf 'P1\n8 4\n1 0 0 0 0 0 0 1\n0 1 0 0 0 0 1 0\n0 0 1 0 0 1 0 0\n0 0 0 1 1 0 0 0\n' \
    >"$work/图标.pbm"
expected_picture=$(xxd -p "$here/worked-picture.txt")
piped=$("$wine" "$picture" "$(windows_path "$work/图标.pbm")" </dev/null | xxd -p) ||
    fail "quelmar-image.exe failed on a Chinese picture name"
[ "$piped" = "$expected_picture" ] || fail "quelmar-image.exe's piped output differs: $piped"
"$wine" "$picture" -o "$(windows_path "$work/图片.c")" "$(windows_path "$work/图标.pbm")" \
    </dev/null || fail "quelmar-image.exe's -o to a Chinese file name failed"
[ "$(xxd -p "$work/图片.c")" = "$expected_picture" ] ||
    fail "quelmar-image.exe's -o wrote: $(xxd -p "$work/图片.c")"
lf_picture=$("$wine" "$picture" --line-ends lf "$(windows_path "$work/图标.pbm")" </dev/null |
    xxd -p) || fail "quelmar-image.exe --line-ends lf failed"
[ "$lf_picture" = "$(tr -d '\r' <"$here/worked-picture.txt" | xxd -p)" ] ||
    fail "quelmar-image.exe --line-ends lf wrote: $lf_picture"

printf 'not a picture' >"$work/坏图.png"
status=0
"$wine" "$picture" -o "$(windows_path "$work/图片.c")" "$(windows_path "$work/坏图.png")" \
    </dev/null 2>"$work/errors" || status=$?
[ "$status" = 1 ] || fail "quelmar-image.exe exited with $status on a file that is no picture"
message="$(windows_path "$work/坏图.png"): error: not a PNG, JPEG, BMP, GIF, PNM or XBM picture"
grep -qF "$message" "$work/errors" || fail "quelmar-image.exe's refusal read: $(cat "$work/errors")"
[ "$(xxd -p "$work/图片.c")" = "$expected_picture" ] || fail "a refused picture changed the -o file"
echo "quelmar-table.exe, quelmar-font.exe and quelmar-image.exe:" \
    "Chinese file names, pipes, -o and exit statuses as on Linux"
