#!/usr/bin/env bash
# Tables whose comments would end in a backslash, or in the trigraph ??/ that
# strict C reads as one, compile with gcc -std=c99 -pedantic (trigraphs on)
# and with sdcc, written as UTF-8 and as GBK: every code survives, and so does
# the line after each comment.
set -euo pipefail
table=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "$*"
    exit 1
}

# 運 is DF 5C in GBK; the two ten-character strings fill their first line.
cat >"$work/strings.txt" <<'STRINGS'
backslash = 返回\
trigraph = 好??/
yun = 運
full_backslash = 欢迎使用液晶显示模\
full_trigraph = 欢迎使用液晶显??/
after = 中
STRINGS
names=(backslash trigraph yun full_backslash full_trigraph after)
expected="backslash: B7B5 BBD8 5C
trigraph: BAC3 3F 3F 2F
yun: DF5C
full_backslash: BBB6 D3AD CAB9 D3C3 D2BA BEA7 CFD4 CABE C4A3 5C
full_trigraph: BBB6 D3AD CAB9 D3C3 D2BA BEA7 CFD4 3F 3F 2F
after: D6D0"

{
    printf '#include "strings.h"\n#include <stdio.h>\n'
    printf 'static void print(const char *name, const unsigned short *codes) {\n'
    printf '    printf("%%s:", name);\n'
    printf '    for (; *codes != 0; ++codes) printf(" %%X", (unsigned)*codes);\n'
    printf '    printf("\\n");\n}\nint main(void) {\n'
    for name in "${names[@]}"; do
        printf '    print("%s", %s);\n' "$name" "$name"
    done
    printf '    return 0;\n}\n'
} >"$work/main.c"

for encoding in utf-8 gbk; do
    out=$work/$encoding
    mkdir "$out"
    "$table" --strings --ascii --encoding "$encoding" --prefix const -o "$out/strings.c" \
        --header "$out/strings.h" "$work/strings.txt"
    gcc -std=c99 -pedantic -Wall -Wextra -Werror -I"$out" -o "$out/program" "$work/main.c" \
        "$out/strings.c" >"$out/gcc.log" 2>&1 ||
        fail "gcc -std=c99 -pedantic failed on the $encoding tables: $(cat "$out/gcc.log")"
    printed=$("$out/program")
    [ "$printed" = "$expected" ] || fail "gcc's program on the $encoding tables printed: $printed"

    # sdcc's words are little-endian bytes after each table's label.
    "$table" --strings --ascii --encoding "$encoding" --prefix __code -o "$out/code.c" \
        "$work/strings.txt"
    (cd "$out" && sdcc -mmcs51 --std-c99 -c code.c >sdcc.log 2>&1) ||
        fail "sdcc failed on the $encoding tables: $(cat "$out/sdcc.log")"
    listed=$(awk '
        function hex(text, value, i) {
            sub(/^0x/, "", text)
            for (i = 1; i <= length(text); ++i)
                value = value * 16 + index("0123456789abcdef", substr(tolower(text), i, 1)) - 1
            return value
        }
        /^_[a-z_]+:/ { name = substr($1, 2, length($1) - 2); line = name ":"; next }
        name != "" && /^[ \t]*\.byte #0x/ {
            gsub(/[#,]/, " ")
            value = hex($3) * 256 + hex($2)
            if (value == 0) { print line; name = "" } else line = line " " sprintf("%X", value)
            next
        }
        { name = "" }' "$out/code.asm")
    [ "$listed" = "$expected" ] || fail "sdcc's $encoding tables hold: $listed"
done
echo "backslash and trigraph comments compile with gcc -std=c99 -pedantic and sdcc, as UTF-8 and GBK"
