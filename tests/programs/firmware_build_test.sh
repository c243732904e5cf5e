#!/usr/bin/env bash
# Builds the firmware-like project in firmware/ with the README's CMake
# snippet, exactly as the README shows it, with gcc's warnings as errors;
# runs its program and checks the codes and lengths it prints; draws every
# string with the glyphs quelmar-font made from Unifont, found by their GBK
# codes, and checks them against unifont.hex; changes the strings file and
# checks that the build makes the tables and glyphs again; includes the
# headers from C++; compiles the tables, the glyphs and their users with sdcc
# for the 8051, with const and with __code; and makes the same tables with
# the README's Makefile rule. The project's logo and battery icon, made into
# pages by quelmar-image, are drawn by its program from their bytes and
# checked against the PNGs' own pixels, read with libpng; the pictures compile
# with sdcc into code memory and with the ARM compiler into .rodata. With a
# third argument, a folder, it leaves the strings' preview there as
# font-preview.png and the pictures' as image-preview.png.
#
# Usage: firmware_build_test.sh SOURCE_DIR QUELMAR_TABLE [SCREENSHOT_DIR]
# quelmar-font and quelmar-image are the ones beside quelmar-table.
set -euo pipefail
source_dir=$1
table=$2
screenshots=${3:-}
font=$(dirname "$table")/quelmar-font
image=$(dirname "$table")/quelmar-image
font_file=/usr/share/fonts/X11/misc/unifont.pcf.gz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Characters are counted and named by the shell in a UTF-8 locale.
export LC_ALL=C.UTF-8

fail() {
    echo "$*"
    exit 1
}
# shellcheck source=tests/support/unifont_pictures.sh
. "$source_dir/tests/support/unifont_pictures.sh"

# The fenced block of the given language after the README's heading.
snippet() {
    awk -v heading="$1" -v fence="\`\`\`$2" '
        $0 == heading { found = 1; next }
        found && $0 == fence { inside = 1; next }
        inside && $0 == "```" { exit }
        inside { print }' "$source_dir/README.md"
}
cmake_snippet=$(snippet "### In a CMake build" cmake)
make_snippet=$(snippet "### In a Makefile" make)
[ -n "$cmake_snippet" ] || fail "the README has no CMake snippet"
[ -n "$make_snippet" ] || fail "the README has no Makefile rule"
grep -q 'quelmar-font' <<<"$cmake_snippet" || fail "the README's CMake snippet makes no glyphs"
grep -q 'quelmar-image' <<<"$cmake_snippet" || fail "the README's CMake snippet makes no pictures"
[ -x "$font" ] || fail "no quelmar-font beside $table"
[ -x "$image" ] || fail "no quelmar-image beside $table"
command -v arm-none-eabi-gcc >/dev/null ||
    fail "no arm-none-eabi-gcc: install the Debian package gcc-arm-none-eabi"
command -v arm-none-eabi-objdump >/dev/null ||
    fail "no arm-none-eabi-objdump: install the Debian package binutils-arm-none-eabi"
[ -f "$font_file" ] || fail "$font_file is missing: install the Debian package xfonts-unifont"
[ -f "$unifont_hex" ] || fail "$unifont_hex is missing: install the Debian package unifont"

# Every string of the strings file, drawn by show from its GBK bytes.
check_pictures() {
    check_strings_drawn "$work/build/show" "$project/lcd_strings.txt" "$work"
}

# What draw prints, from the pictures' own pixels: libpng reads them, not the
# program's reader.
gcc -std=c99 -Wall -Wextra -Werror -pedantic -o "$work/firmware_pictures" \
    "$source_dir/tests/programs/firmware_pictures.c" -lpng >"$work/pictures.log" 2>&1 ||
    fail "the libpng reader did not build: $(cat "$work/pictures.log")"
check_drawn() {
    "$work/firmware_pictures" logo="$project/logo.png" battery="$project/battery.png" \
        >"$work/expected-pictures.txt" || fail "libpng could not read the pictures"
    "$work/build/draw" >"$work/drawn.txt"
    diff "$work/expected-pictures.txt" "$work/drawn.txt" >"$work/drawn.diff" ||
        fail "draw showed the pictures unlike their pixels: $(head -40 "$work/drawn.diff")"
}

project=$work/project
cp -r "$source_dir/tests/programs/firmware" "$project"
printf 'cmake_minimum_required(VERSION 3.25)\nproject(firmware C)\n%s\n' "$cmake_snippet" \
    >"$project/CMakeLists.txt"
cmake -S "$project" -B "$work/build" -G Ninja -DQUELMAR_TABLE="$table" -DQUELMAR_FONT="$font" \
    -DQUELMAR_FONT_FILE="$font_file" -DQUELMAR_IMAGE="$image" -DCMAKE_C_COMPILER=gcc \
    -DCMAKE_C_FLAGS="-Wall -Wextra -Werror -pedantic" >"$work/configure.log" 2>&1 ||
    fail "configuring the firmware failed: $(cat "$work/configure.log")"
build() {
    cmake --build "$work/build" >"$work/build.log" 2>&1 ||
        fail "building the firmware failed: $(cat "$work/build.log")"
}
build
expected="title[11]: BBB6 D3AD CAB9 D3C3 D2BA BEA7 CFD4 CABE C4A3 BFE9
ok[3]: C8B7 B6A8
back[3]: B7B5 BBD8
eject[9]: 0055 0053 0042 C9E8 B1B8 D2D1 B5AF B3F6"
printed=$("$work/build/firmware")
[ "$printed" = "$expected" ] || fail "the firmware printed: $printed"
check_pictures
check_drawn

sed -i 's/^ok    = 确定$/ok    = 好的/' "$project/lcd_strings.txt"
build
grep -q 'Code tables of lcd_strings.txt' "$work/build.log" || fail "the table was not made again"
grep -q 'Glyphs of lcd_strings.txt' "$work/build.log" || fail "the glyphs were not made again"
! grep -q 'Pictures of' "$work/build.log" || fail "the pictures were made again for a string"
printed=$("$work/build/firmware")
[ "$(sed -n 2p <<<"$printed")" = "ok[3]: BAC3 B5C4" ] || fail "after the change the firmware printed: $printed"
check_pictures
grep -q '^// 好 0xBAC3' "$work/build/lcd_font.c" || fail "lcd_font.c has no glyph of 好"
! grep -q '^// 确 0xC8B7' "$work/build/lcd_font.c" || fail "lcd_font.c still has the glyph of 确"
# A new icon: the logo's pixels under the battery's name.
cp "$project/logo.png" "$project/battery.png"
build
grep -q 'Pictures of logo.png and battery.png' "$work/build.log" ||
    fail "the pictures were not made again"
check_drawn
cp "$source_dir/tests/programs/firmware/battery.png" "$project/battery.png"
build
check_drawn

mkdir "$work/cxx"
gcc -Wall -Wextra -Werror -pedantic -c -o "$work/cxx/lcd_strings.o" "$work/build/lcd_strings.c"
g++ -Wall -Wextra -Werror -pedantic -std=c++17 -I"$work/build" -o "$work/cxx/uses_header" \
    "$project/uses_header.cpp" "$work/cxx/lcd_strings.o" >"$work/cxx.log" 2>&1 ||
    fail "C++ could not use the header: $(cat "$work/cxx.log")"
[ "$("$work/cxx/uses_header")" = "11 3 3 9 0055" ] || fail "C++ saw: $("$work/cxx/uses_header")"
# The strings' distinct characters: double-byte ones in the index, ASCII in
# the half index.
characters=$(sed -n 's/^[A-Za-z_][A-Za-z0-9_]* *= *//p' "$project/lcd_strings.txt" |
    grep -o . | sort -u)
full_count=$(grep -c -v '^[ -~]$' <<<"$characters")
half_count=$(grep -c '^[ -~]$' <<<"$characters")
gcc -Wall -Wextra -Werror -pedantic -c -o "$work/cxx/lcd_font.o" "$work/build/lcd_font.c"
g++ -Wall -Wextra -Werror -pedantic -std=c++17 -I"$work/build" -o "$work/cxx/uses_font_header" \
    "$project/uses_font_header.cpp" "$work/cxx/lcd_font.o" >"$work/cxx.log" 2>&1 ||
    fail "C++ could not use the glyphs' header: $(cat "$work/cxx.log")"
first_half=$(printf '%04X' "'$(grep -m1 '^[ -~]$' <<<"$characters")")
[ "$("$work/cxx/uses_font_header")" = "$full_count 32 $half_count 16 $first_half" ] ||
    fail "C++ saw the glyphs as: $("$work/cxx/uses_font_header")"

# The 8051: const and __code tables and glyphs all land in code memory (a
# plain array would take internal RAM), and main.c and show.c compile against
# the headers.
for prefix in const __code; do
    out=$work/sdcc-$prefix
    mkdir "$out"
    "$table" --strings --ascii --prefix "$prefix" -o "$out/lcd_strings.c" \
        --header "$out/lcd_strings.h" "$project/lcd_strings.txt"
    "$font" --font "$font_file" --size 16 --strings --ascii --prefix "$prefix" \
        -o "$out/lcd_font.c" --header "$out/lcd_font.h" "$project/lcd_strings.txt"
    "$image" --scan pages --mask --prefix "$prefix" -o "$out/pictures.c" \
        --header "$out/pictures.h" "$project/logo.png" "$project/battery.png"
    for source in "$out/lcd_strings.c" "$out/lcd_font.c" "$out/pictures.c" "$project/main.c" \
        "$project/show.c" "$project/draw.c"; do
        sdcc -mmcs51 -I"$out" -c -o "$out/" "$source" >"$out/sdcc.log" 2>&1 ||
            fail "sdcc -mmcs51 with $prefix failed on $(basename "$source"): $(cat "$out/sdcc.log")"
    done
    for symbol in lcd_strings:title lcd_font:font_glyphs lcd_font:font_half_index pictures:logo \
        pictures:battery_mask; do
        awk -v label="_${symbol#*:}:" '/^\t\.area /{area=$2} $1 == label {print area}' \
            "$out/${symbol%%:*}.asm" >"$out/area"
        grep -qx 'CONST\|CSEG' "$out/area" ||
            fail "sdcc put ${symbol#*:} in $(cat "$out/area") with $prefix, not in code memory"
    done
done

# A Cortex-M: const pictures land in .rodata, in flash, beside the code.
mkdir "$work/arm"
"$image" --scan pages --mask --prefix const -o "$work/arm/pictures.c" \
    --header "$work/arm/pictures.h" "$project/logo.png" "$project/battery.png"
arm-none-eabi-gcc -std=c99 -Wall -Wextra -Werror -pedantic -mcpu=cortex-m0 -mthumb -Os \
    -c -o "$work/arm/pictures.o" "$work/arm/pictures.c" >"$work/arm/gcc.log" 2>&1 ||
    fail "arm-none-eabi-gcc failed on the pictures: $(cat "$work/arm/gcc.log")"
arm-none-eabi-objdump -t "$work/arm/pictures.o" >"$work/arm/symbols"
for symbol in logo logo_mask battery battery_mask; do
    section=$(awk -v name="$symbol" '$NF == name && $(NF - 2) != "*UND*" {print $(NF - 2)}' \
        "$work/arm/symbols")
    [ "$section" = .rodata ] ||
        fail "arm-none-eabi-gcc put $symbol in '$section', not in .rodata:" \
            "$(cat "$work/arm/symbols")"
done

mkdir "$work/make"
cp "$project/lcd_strings.txt" "$work/make/"
printf '%s\n' "$make_snippet" >"$work/make/Makefile"
PATH="$(dirname "$table"):$PATH" make -s -C "$work/make" lcd_strings.h >"$work/make.log" 2>&1 ||
    fail "make failed: $(cat "$work/make.log")"
for file in lcd_strings.c lcd_strings.h; do
    cmp "$work/make/$file" "$work/build/$file" || fail "make and CMake made different $file"
done
if [ -n "$screenshots" ]; then
    mkdir -p "$screenshots"
    "$font" --font "$font_file" --size 16 --strings --ascii --max-width 160 \
        --preview "$screenshots/font-preview.png" -o "$work/preview.c" \
        "$source_dir/tests/programs/firmware/lcd_strings.txt"
    [ "$(head -c 8 "$screenshots/font-preview.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
        fail "$screenshots/font-preview.png is not a PNG"
    # The README shows the command that draws its picture, on a white OLED.
    grep -qF 'quelmar-image --scan pages --mask --panel oled --preview pictures.png' \
        "$source_dir/README.md" || fail "the README does not show how its image preview is made"
    "$image" --scan pages --mask --panel oled --preview "$screenshots/image-preview.png" \
        -o "$work/preview-pictures.c" "$source_dir/tests/programs/firmware/logo.png" \
        "$source_dir/tests/programs/firmware/battery.png"
    picture_head=$(head -c 8 "$screenshots/image-preview.png" | od -An -tx1 | tr -d ' \n')
    [ "$picture_head" = 89504e470d0a1a0a ] ||
        fail "$screenshots/image-preview.png is not a PNG"
fi
echo "firmware built from the README's snippets: $printed"
