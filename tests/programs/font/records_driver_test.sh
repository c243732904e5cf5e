#!/usr/bin/env bash
# The records of --form records, searched as display vendors' demo drivers
# search them: a loop over the array comparing a character's GBK bytes. A
# driver that prints each character's glyph as # and . is built with gcc
# -std=c99 -pedantic and warnings as errors, and its pictures of the
# firmware-like project's strings are checked against unifont.hex, Unifont's
# own source. Once with the records' own types and header, once as a
# vendor's driver has it: its own typedef with its own member names
# (--record-type, --no-typedef), reached by --include, the C file included
# into the driver; and once with a vendor's header without an include guard,
# ASCII from a half font and the records' own header. All compile with sdcc
# for the 8051 too.
#
# Usage: records_driver_test.sh SOURCE_DIR QUELMAR_FONT
set -euo pipefail
source_dir=$1
font=$2
font_file=/usr/share/fonts/X11/misc/unifont.pcf.gz
strings=$source_dir/tests/programs/firmware/lcd_strings.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8
fail() {
    echo "$*"
    exit 1
}
# shellcheck source=tests/support/unifont_pictures.sh
. "$source_dir/tests/support/unifont_pictures.sh"
[ -f "$font_file" ] || fail "$font_file is missing: install the Debian package xfonts-unifont"
[ -f "$unifont_hex" ] || fail "$unifont_hex is missing: install the Debian package unifont"

# The driver's search, in the vendors' way; FULL and HALF name the arrays,
# CODE and BITS the members.
driver() {
    cat <<C
#include <stdio.h>
static void draw(const unsigned char *bits, int width) {
    int row, x;
    for (row = 0; row < 16; ++row) {
        for (x = 0; x < width; ++x) {
            putchar(bits[row * (width / 8) + x / 8] >> (7 - x % 8) & 1 ? '#' : '.');
        }
        putchar('\n');
    }
}
int main(void) {
    int lead, trail;
    unsigned k;
    while ((lead = getchar()) != EOF && lead != '\n') {
        if (lead < 0x80) {
            for (k = 0; k < sizeof $2 / sizeof $2[0]; ++k) {
                if ($2[k].$3 == lead) {
                    printf("%04X\n", lead);
                    draw($2[k].$4, 8);
                }
            }
            continue;
        }
        trail = getchar();
        for (k = 0; k < $1_count; ++k) {
            if ($1[k].$3[0] == lead && $1[k].$3[1] == trail) {
                printf("%04X\n", (unsigned)(lead << 8 | trail));
                draw($1[k].$4, 16);
            }
        }
    }
    return 0;
}
C
}

strict=(gcc -std=c99 -pedantic -Wall -Wextra -Werror)

# The records' own types, in the header the C file includes.
own=$work/own
mkdir "$own"
"$font" --font "$font_file" --size 16 --strings --ascii --form records --prefix const \
    -o "$own/lcd_font.c" --header "$own/lcd_font.h" "$strings"
{
    printf '#include "lcd_font.h"\n'
    driver font font_half code bits
} >"$own/driver.c"
"${strict[@]}" -I"$own" -o "$own/driver" "$own/driver.c" "$own/lcd_font.c" >"$own/gcc.log" 2>&1 ||
    fail "gcc failed on the records: $(cat "$own/gcc.log")"
check_strings_drawn "$own/driver" "$strings" "$work"

# A vendor's driver: its typedefs, its member names, the font's C file
# included into it.
vendor=$work/vendor
mkdir "$vendor"
cat >"$vendor/oled.h" <<'C'
#ifndef OLED_H
#define OLED_H
typedef struct { unsigned char Index[2]; unsigned char Msk[32]; } typFNT_GB16;
typedef struct { unsigned char Index; unsigned char Msk[16]; } typFNT_ASC16;
#endif
C
"$font" --font "$font_file" --size 16 --strings --ascii --form records --prefix const \
    -n GB16 --record-type typFNT_GB16 --half-record-type typFNT_ASC16 --no-typedef \
    --include oled.h -o "$vendor/oledfont.c" "$strings"
grep -q '^typedef' "$vendor/oledfont.c" && fail "--no-typedef left a typedef in the C file"
[ "$(grep -m1 '^#include' "$vendor/oledfont.c")" = '#include "oled.h"' ] ||
    fail "the C file does not include oled.h first"
{
    printf '#include "oled.h"\n#include "oledfont.c"\n'
    driver GB16 GB16_half Index Msk
} >"$vendor/driver.c"
"${strict[@]}" -I"$vendor" -o "$vendor/driver" "$vendor/driver.c" >"$vendor/gcc.log" 2>&1 ||
    fail "gcc failed on the vendor's driver: $(cat "$vendor/gcc.log")"
check_strings_drawn "$vendor/driver" "$strings" "$work"

# The vendor's header as many are, without an include guard, and ASCII from
# a half font: the README's own example, its fonts Unifont so that the
# pictures can be checked. The records' header brings oled.h once, and the C
# file, compiled on its own, includes only that header.
guardless=$work/guardless
mkdir "$guardless"
head -n -1 "$vendor/oled.h" | tail -n +3 >"$guardless/oled.h"
grep -q '#ifndef' "$guardless/oled.h" && fail "the vendor's header kept its include guard"
example=$(awk '
    /^  ```sh$/ { inside = 1; block = ""; next }
    inside && /^  ```$/ { inside = 0; if (block ~ /typFNT_ASC16/) print block; next }
    inside { sub(/^  /, ""); sub(/\\$/, ""); block = block " " $0 }' "$source_dir/README.md")
[ -n "$example" ] || fail "the README has no vendor's records example with typFNT_ASC16"
read -ra words <<<"$example"
[ "${words[0]}" = quelmar-font ] || fail "the README's vendor example is not quelmar-font's"
arguments=()
for ((i = 1; i < ${#words[@]}; ++i)); do
    case ${words[i]} in
    --font | --half-font) arguments+=("${words[i]}" "$font_file") && i=$((i + 1)) ;;
    lcd_strings.txt) arguments+=("$strings") ;;
    *) arguments+=("${words[i]}") ;;
    esac
done
(cd "$guardless" && "$font" "${arguments[@]}") >"$guardless/run.log" 2>&1 ||
    fail "the README's vendor example failed: $(cat "$guardless/run.log")"
[ "$(grep '^#include' "$guardless/oledfont.c")" = '#include "oledfont.h"' ] ||
    fail "the C file includes more than its header: $(grep '^#include' "$guardless/oledfont.c")"
[ "$(grep -c '^#include "oled.h"' "$guardless/oledfont.h")" = 1 ] ||
    fail "the header does not include oled.h once"
{
    printf '#include "oledfont.h"\n'
    driver GB16 GB16_half Index Msk
} >"$guardless/driver.c"
"${strict[@]}" -I"$guardless" -o "$guardless/driver" "$guardless/driver.c" \
    "$guardless/oledfont.c" >"$guardless/gcc.log" 2>&1 ||
    fail "gcc failed on the driver of a header without an include guard: $(cat "$guardless/gcc.log")"
check_strings_drawn "$guardless/driver" "$strings" "$work"

# The 8051 compiles the same records and drivers.
for side in own vendor guardless; do
    (cd "$work/$side" && sdcc -mmcs51 --std-c99 -c driver.c >sdcc.log 2>&1) ||
        fail "sdcc failed on the $side driver: $(cat "$work/$side/sdcc.log")"
done
(cd "$own" && sdcc -mmcs51 --std-c99 -c lcd_font.c >sdcc.log 2>&1) ||
    fail "sdcc failed on the records: $(cat "$own/sdcc.log")"
echo "drivers that search the records draw every string as unifont.hex has it, with gcc and sdcc"
