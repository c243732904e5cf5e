#!/bin/bash
# quelmar-image --form xbm on a 13x7 PBM written here with its rows in the
# text, and a 4x2 PNG beside it.
#   compile: a small C program includes the XBM file, as a firmware's drawing
#   code does, compiles as strict C99 and prints every picture from its
#   NAME_bits by XBM's rules (rows, lsb first, a lit pixel 1); and
#   quelmar-image reads the file back to the bytes it was made from.
#   reader: Pillow, which reads XBM itself, opens the file and shows the same
#   pixels; and gdk-pixbuf, where its thumbnailer is installed, shows the
#   first of several pictures. Skipped (77) without Pillow.
set -eu
image=$1
mode=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# shellcheck source=tests/programs/image/box_logo.sh
. "$(dirname "$0")/box_logo.sh"
box=$box_logo
# Two rows of four: lit, dark, lit, lit over lit, lit, dark, dark.
printf 'P1\n4 2\n1 0 1 1\n1 1 0 0\n' > "$work/bars.pbm"
bars=$(printf '#.##\n##..')

case "$mode" in
compile)
    "$image" --form xbm --prefix const "$work/box-logo.pbm" "$work/bars.pbm" -o "$work/pictures.xbm" ||
        fail "quelmar-image --form xbm failed"
    cat > "$work/show.c" <<'C'
#include <stdio.h>
#include "pictures.xbm"

/* XBM's rules: ceil(W / 8) bytes a row, the first pixel in bit 0. */
static void show(const unsigned char *bits, int width, int height) {
    int x, y;
    const int row_bytes = (width + 7) / 8;
    for (y = 0; y < height; ++y) {
        for (x = 0; x < width; ++x) {
            putchar((bits[y * row_bytes + x / 8] >> (x % 8) & 1) ? '#' : '.');
        }
        putchar('\n');
    }
}

int main(void) {
    show(box_logo_bits, box_logo_width, box_logo_height);
    putchar('\n');
    show(bars_bits, bars_width, bars_height);
    return 0;
}
C
    gcc -std=c99 -Wall -Wextra -Werror -pedantic -I"$work" -o "$work/show" "$work/show.c" ||
        fail "the XBM file does not compile as strict C99"
    shown=$("$work/show")
    expected=$(printf '%s\n\n%s' "$box" "$bars")
    [ "$shown" = "$expected" ] || fail "the bits show
$shown
not
$expected"
    # Read back by quelmar-image itself, the picture gives the bytes it was
    # made from.
    "$image" --form xbm "$work/box-logo.pbm" -o "$work/box.xbm" || fail "quelmar-image failed"
    "$image" --binary "$work/from-pbm.bin" -o "$work/from-pbm.c" "$work/box-logo.pbm" ||
        fail "quelmar-image failed on the PBM"
    "$image" --binary "$work/from-xbm.bin" -o "$work/from-xbm.c" "$work/box.xbm" ||
        fail "quelmar-image does not read its own XBM file"
    cmp -s "$work/from-pbm.bin" "$work/from-xbm.bin" ||
        fail "the XBM file read back gives other bytes than its PBM"
    echo "quelmar-image's XBM file compiles, shows its pictures and reads back"
    ;;
reader)
    # Debian's python3-pil is for Debian's python3, which a python3 earlier
    # on PATH may not be.
    python=
    for candidate in /usr/bin/python3 python3; do
        if "$candidate" -c 'import PIL' 2>/dev/null; then
            python=$candidate
            break
        fi
    done
    if [ -z "$python" ]; then
        echo "SKIP: no Python with Pillow (python3-pil)"
        exit 77
    fi
    pixels() {
        "$python" - "$1" <<'PY'
import sys
from PIL import Image

picture = Image.open(sys.argv[1])
if picture.format != "XBM":
    sys.exit("read as " + str(picture.format))
picture = picture.convert("1")
width, height = picture.size
# A 1 bit of XBM is Pillow's non-zero pixel.
for y in range(height):
    print("".join("#" if picture.getpixel((x, y)) else "." for x in range(width)))
PY
    }
    "$image" --form xbm "$work/box-logo.pbm" -o "$work/box.xbm" || fail "quelmar-image failed"
    shown=$(pixels "$work/box.xbm") || fail "Pillow does not open the XBM file"
    [ "$shown" = "$box" ] || fail "Pillow shows
$shown
not
$box"
    if command -v gdk-pixbuf-thumbnailer >/dev/null; then
        # Two pictures: gdk-pixbuf shows the first, at its own size.
        "$image" --form xbm --mask "$work/box-logo.pbm" "$work/bars.pbm" -o "$work/two.xbm"
        gdk-pixbuf-thumbnailer -s 13 "$work/two.xbm" "$work/two.png" 2>"$work/thumbnailer" ||
            fail "gdk-pixbuf does not open the XBM file: $(cat "$work/thumbnailer")"
        # gdk-pixbuf draws a 1 bit black.
        shown=$("$python" - "$work/two.png" <<'PY'
import sys
from PIL import Image

picture = Image.open(sys.argv[1]).convert("L")
width, height = picture.size
for y in range(height):
    print("".join("#" if picture.getpixel((x, y)) < 128 else "." for x in range(width)))
PY
        )
        [ "$shown" = "$box" ] || fail "gdk-pixbuf shows
$shown
not
$box"
    fi
    echo "Pillow opens quelmar-image's XBM file and shows its picture"
    ;;
*)
    fail "mode $mode is neither compile nor reader"
    ;;
esac
