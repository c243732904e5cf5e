#!/usr/bin/env bash
# --target through the three programs: each toolchain's words before the
# types, its header, and the head line naming it. Where Debian has the
# compiler, the arrays land where that toolchain keeps data in flash:
# avr-gcc's .progmem.data, SDCC's code space, ARM GCC's .rodata (the words
# of iar-arm and esp32 are ARM GCC's). Keil's, IAR for AVR's and Arduino's
# are checked as text.
#
# Usage: target_test.sh QUELMAR_TABLE
# quelmar-font and quelmar-image are the ones beside quelmar-table.
set -euo pipefail
table=$1
font=$(dirname "$table")/quelmar-font
image=$(dirname "$table")/quelmar-image
font_file=/usr/share/fonts/X11/misc/unifont.pcf.gz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "$*"
    exit 1
}
[ -f "$font_file" ] || fail "$font_file is missing: install the Debian package xfonts-unifont"
for tool in avr-gcc sdcc arm-none-eabi-gcc; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done
cd "$work"
printf 'P1\n9 3\n000010000\n111111111\n000010000\n' >arrow.pbm

# Writes TARGET's three files, table.c, font.c and icon.c, with their headers.
write_files() {
    local target=$1
    mkdir "$target"
    printf '中A' | "$table" --ascii --target "$target" -n title -o "$target/table.c" \
        --header "$target/table.h"
    printf '中A' | "$font" --font "$font_file" --size 16 --ascii --target "$target" \
        -o "$target/font.c" --header "$target/font.h"
    "$image" --target "$target" -o "$target/icon.c" --header "$target/icon.h" arrow.pbm
}

# Each file names the toolchain in its head and puts the words before its
# types; the header brings the toolchain's header.
check_text() {
    local target=$1 toolchain=$2 words=$3 include=$4 file
    for file in table font icon; do
        grep -q "^// Made for $toolchain: " "$target/$file.c" ||
            fail "$target/$file.c does not name $toolchain in its head"
        grep -q "^$words unsigned " "$target/$file.c" ||
            fail "$target/$file.c has no array after '$words'"
        grep -q "^extern $words unsigned " "$target/$file.h" ||
            fail "$target/$file.h declares no array after '$words'"
        if [ -n "$include" ]; then
            [ "$(grep -c "^#include $include\$" "$target/$file.h")" = 1 ] ||
                fail "$target/$file.h does not include $include once"
        fi
    done
}

for row in "c51|Keil C51|code|" "sdcc|SDCC|__code|" \
    "iar-avr|IAR Embedded Workbench for AVR|const __flash|" \
    "iar-arm|IAR Embedded Workbench for ARM|const|" \
    "avr|avr-gcc (AVR)|const PROGMEM|<avr/pgmspace.h>" \
    "arduino|Arduino (AVR)|const PROGMEM|<Arduino.h>" "arm|GCC for ARM|const|" \
    "esp32|ESP32 (ESP-IDF, Arduino)|const|"; do
    IFS='|' read -r target toolchain words include <<<"$row"
    write_files "$target"
    check_text "$target" "$toolchain" "$words" "$include"
done

# --prefix and --include add to a target's words, a word given twice once.
printf '中' | "$table" --target avr --prefix "const volatile" --include config.h >added.c
grep -q '^const PROGMEM volatile unsigned short table\[\]' added.c ||
    fail "--prefix does not add to --target avr's words: $(cat added.c)"
grep -q '^#include <avr/pgmspace.h>$' added.c && grep -q '^#include "config.h"$' added.c ||
    fail "--include does not add to --target avr's header: $(cat added.c)"

# avr-gcc: every array in program memory.
for file in table font icon; do
    avr-gcc -mmcu=atmega328p -Os -std=c99 -Wall -Wextra -Werror -pedantic -Iavr -c \
        -o "avr/$file.o" "avr/$file.c"
    avr-objdump -t "avr/$file.o" | awk '$NF !~ /^\./ && $4 ~ /^\.(data|rodata|bss)$/ {
        print; bad = 1 } END { exit bad }' ||
        fail "avr/$file.o keeps an array in RAM"
done
avr-objdump -t avr/table.o | grep -q '\.progmem\.data.* title$' ||
    fail "title is not in .progmem.data"

# SDCC: the arrays in a CODE area.
for file in table font icon; do
    (cd sdcc && sdcc -mmcs51 -c "$file.c" >/dev/null) || fail "sdcc failed on sdcc/$file.c"
    awk '/^\t\.area / { code = ($0 ~ /\(CODE\)/) } /^_[A-Za-z0-9_]*:$/ && !code {
        print; bad = 1 } END { exit bad }' "sdcc/$file.asm" ||
        fail "sdcc/$file.c puts an array outside code space"
done

# ARM GCC: .rodata, for arm and for the words iar-arm and esp32 share.
for target in arm iar-arm esp32; do
    for file in table font icon; do
        arm-none-eabi-gcc -mcpu=cortex-m3 -mthumb -Os -std=c99 -Wall -Wextra -Werror -pedantic \
            -I"$target" -c -o "$target/$file.o" "$target/$file.c"
        arm-none-eabi-objdump -t "$target/$file.o" | awk '$NF !~ /^\./ &&
            $4 ~ /^\.(data|bss)$/ { print; bad = 1 } END { exit bad }' ||
            fail "$target/$file.o keeps an array in RAM"
    done
    arm-none-eabi-objdump -t "$target/table.o" | grep -q '\.rodata.* title$' ||
        fail "$target's title is not in .rodata"
done
echo "every target's words, headers and sections are right"
