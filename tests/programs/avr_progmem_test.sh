#!/usr/bin/env bash
# The tables, glyphs and pictures of --prefix "const PROGMEM" --include "<avr/pgmspace.h>"
# land in the AVR's program memory with nothing on avr-gcc's command line but
# the file: every array in .progmem.data, none in .data or .rodata (RAM on an
# AVR). The headers, which include what their declarations need, compile on
# their own in a file that reads the glyphs with pgm_read_byte.
#
# Usage: avr_progmem_test.sh SOURCE_DIR QUELMAR_TABLE
# quelmar-font and quelmar-image are the ones beside quelmar-table.
set -euo pipefail
source_dir=$1
table=$2
font=$(dirname "$table")/quelmar-font
image=$(dirname "$table")/quelmar-image
font_file=/usr/share/fonts/X11/misc/unifont.pcf.gz
strings=$source_dir/tests/programs/firmware/lcd_strings.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "$*"
    exit 1
}
command -v avr-gcc >/dev/null || fail "avr-gcc is missing: install the Debian packages gcc-avr and avr-libc"
[ -f "$font_file" ] || fail "$font_file is missing: install the Debian package xfonts-unifont"

avr() {
    avr-gcc -mmcu=atmega328p -Os -std=c99 -Wall -Wextra -Werror -pedantic "$@"
}

# Each named symbol of the object is in .progmem.data, and the object holds
# nothing in RAM.
in_program_memory() {
    local object=$1 symbol section
    shift
    for symbol in "$@"; do
        section=$(avr-objdump -t "$object" | awk -v name="$symbol" '$NF == name { print $(NF - 2) }')
        [ "$section" = .progmem.data ] ||
            fail "$symbol of $(basename "$object") is in '${section:-nowhere}', not .progmem.data"
    done
    avr-objdump -h "$object" | awk '$2 == ".data" || $2 == ".rodata" || $2 == ".bss" {
        if ($3 !~ /^0+$/) { print $2; bad = 1 } } END { exit bad }' >"$work/ram" ||
        fail "$(basename "$object") puts bytes in $(cat "$work/ram")"
    avr-objdump -h "$object" | grep -q ' \.progmem\.data ' ||
        fail "$(basename "$object") has no .progmem.data"
}

cd "$work"
"$table" --strings --ascii --prefix "const PROGMEM" --include "<avr/pgmspace.h>" \
    -o strings.c --header strings.h "$strings"
# The C file includes its header, which brings <avr/pgmspace.h>.
[ "$(head -1 strings.c)" = '#include "strings.h"' ] ||
    fail "strings.c does not begin with its header's include: $(head -1 strings.c)"
grep -q '^#include <avr/pgmspace.h>' strings.h ||
    fail "strings.h does not include <avr/pgmspace.h>"
avr -c -o strings.o strings.c
in_program_memory strings.o title ok back eject

for form in index records; do
    "$font" --font "$font_file" --size 16 --strings --ascii --scan pages --form "$form" \
        --prefix "const PROGMEM" --include "<avr/pgmspace.h>" -o "font_$form.c" \
        --header "font_$form.h" "$strings"
    avr -c -o "font_$form.o" "font_$form.c"
done
in_program_memory font_index.o font_index font_glyphs font_half_index font_half_glyphs
in_program_memory font_records.o font font_half

# A 9x3 arrow as plain PBM, an icon and its mask.
printf 'P1\n9 3\n000010000\n111111111\n000010000\n' >arrow.pbm
"$image" --scan pages --mask --prefix "const PROGMEM" --include "<avr/pgmspace.h>" \
    -o icons.c --header icons.h arrow.pbm
avr -c -o icons.o icons.c
in_program_memory icons.o arrow arrow_mask

# The headers alone give the users what they read the glyphs with.
cat >uses_index.c <<'C'
#include "font_index.h"
#include "icons.h"
#include "strings.h"
unsigned char first_byte(void) {
    return pgm_read_byte(&font_glyphs[0][0]) ^ (unsigned char)title[0] ^ pgm_read_byte(&arrow[0]);
}
C
cat >uses_records.c <<'C'
#include "font_records.h"
unsigned char first_byte(void) { return pgm_read_byte(&font[font_count - 1].bits[0]); }
C
for user in uses_index uses_records; do
    avr -c -o "$user.o" "$user.c" >"$user.log" 2>&1 ||
        fail "avr-gcc could not compile $user.c against the header: $(cat "$user.log")"
done
echo "tables, glyphs and pictures of const PROGMEM land in .progmem.data with avr-gcc"
