#!/bin/bash
# The C file quelmar-image writes compiles as strict C99, and a small C
# program that prints its picture from the bytes, by the layout's rules,
# shows the pixels of the picture it was made from: a 13x7 PBM written here
# with its rows in the text. With sdcc (--prefix __code) and the ARM
# compiler (--prefix const) where they are installed.
set -eu
image=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# shellcheck source=tests/programs/image/box_logo.sh
. "$(dirname "$0")/box_logo.sh"
expected=$box_logo

cat > "$work/show.c" <<'C'
#include <stdio.h>
#include "box.h"

int main(void) {
    int x, y;
    /* rows, msb first: ceil(W / 8) bytes a row. */
    const int row_bytes = (box_logo_width + 7) / 8;
    for (y = 0; y < box_logo_height; ++y) {
        for (x = 0; x < box_logo_width; ++x) {
            const unsigned char byte = box_logo[y * row_bytes + x / 8];
            putchar((byte >> (7 - x % 8) & 1) ? '#' : '.');
        }
        putchar('\n');
    }
    return 0;
}
C
"$image" "$work/box-logo.pbm" -o "$work/box.c" --header "$work/box.h" ||
    fail "quelmar-image failed"
gcc -std=c99 -Wall -Wextra -Werror -pedantic -o "$work/show" "$work/show.c" "$work/box.c" ||
    fail "the C file does not compile as strict C99"
shown=$("$work/show")
[ "$shown" = "$expected" ] || fail "the bytes show
$shown
not
$expected"

# An animation and every format also compile: rgb565 as shorts and pairs.
for format in "--format rgb565" "--format rgb565 --bytes" "--format gray4" "--mask" \
    "--format rgb565 --mask" "--mask --mask-scan pages"; do
    # shellcheck disable=SC2086
    "$image" "$work/box-logo.pbm" $format -o "$work/f.c" --header "$work/f.h" --prefix const ||
        fail "quelmar-image $format failed"
    gcc -std=c99 -Wall -Wextra -Werror -pedantic -c -o "$work/f.o" "$work/f.c" ||
        fail "$format: the C file does not compile"
    echo '#include "f.h"' > "$work/use.c"
    gcc -std=c99 -Wall -Wextra -Werror -pedantic -c -I"$work" -o "$work/use.o" "$work/use.c" ||
        fail "$format: the header does not compile"
done

if command -v sdcc >/dev/null; then
    "$image" "$work/box-logo.pbm" --prefix __code -o "$work/s.c"
    sdcc -c -o "$work/s.rel" "$work/s.c" || fail "sdcc refuses the C file"
fi
if command -v arm-none-eabi-gcc >/dev/null; then
    "$image" "$work/box-logo.pbm" --prefix const -o "$work/a.c"
    arm-none-eabi-gcc -std=c99 -Wall -Wextra -Werror -pedantic -c -o "$work/a.o" "$work/a.c" ||
        fail "arm-none-eabi-gcc refuses the C file"
fi
echo "quelmar-image's C file compiles and shows its picture"
