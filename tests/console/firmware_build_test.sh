#!/usr/bin/env bash
# Builds the firmware-like project in firmware/ with the README's CMake
# snippet, exactly as the README shows it, runs its program and checks the
# codes it prints; changes the strings file and checks that the build makes
# the table again; compiles the table with sdcc for the 8051; and makes the
# same table with the README's Makefile rule.
set -euo pipefail
source_dir=$1
table=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "$*"
    exit 1
}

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

project=$work/project
cp -r "$source_dir/tests/console/firmware" "$project"
printf 'cmake_minimum_required(VERSION 3.25)\nproject(firmware C)\n%s\n' "$cmake_snippet" \
    >"$project/CMakeLists.txt"
cmake -S "$project" -B "$work/build" -G Ninja -DQUELMAR_TABLE="$table" >"$work/configure.log" 2>&1 ||
    fail "configuring the firmware failed: $(cat "$work/configure.log")"
build() {
    cmake --build "$work/build" >"$work/build.log" 2>&1 ||
        fail "building the firmware failed: $(cat "$work/build.log")"
}
build
expected="title: BBB6 D3AD CAB9 D3C3 D2BA BEA7 CFD4 CABE C4A3 BFE9
ok: C8B7 B6A8
back: B7B5 BBD8"
printed=$("$work/build/firmware")
[ "$printed" = "$expected" ] || fail "the firmware printed: $printed"

sed -i 's/^ok    = 确定$/ok    = 好的/' "$project/lcd_strings.txt"
build
grep -q 'Code tables of lcd_strings.txt' "$work/build.log" || fail "the table was not made again"
printed=$("$work/build/firmware")
[ "$(sed -n 2p <<<"$printed")" = "ok: BAC3 B5C4" ] || fail "after the change the firmware printed: $printed"

mkdir "$work/sdcc"
sdcc -mmcs51 -c -o "$work/sdcc/" "$work/build/lcd_strings.c" >"$work/sdcc.log" 2>&1 ||
    fail "sdcc -mmcs51 failed: $(cat "$work/sdcc.log")"
grep -q '^_title:' "$work/sdcc/lcd_strings.asm" || fail "sdcc's code has no table title"

mkdir "$work/make"
cp "$project/lcd_strings.txt" "$work/make/"
printf '%s\n' "$make_snippet" >"$work/make/Makefile"
PATH="$(dirname "$table"):$PATH" make -s -C "$work/make" lcd_strings.c >"$work/make.log" 2>&1 ||
    fail "make failed: $(cat "$work/make.log")"
cmp "$work/make/lcd_strings.c" "$work/build/lcd_strings.c" || fail "make and CMake made different tables"
echo "firmware built from the README's snippets: $printed"
