#!/usr/bin/env bash
# Builds the firmware-like project in firmware/ with the README's CMake
# snippet, exactly as the README shows it, with gcc's warnings as errors;
# runs its program and checks the codes and lengths it prints; changes the
# strings file and checks that the build makes the tables again; includes
# the header from C++; compiles the tables and a user of the header with
# sdcc for the 8051, with const and with __code; and makes the same files
# with the README's Makefile rule.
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
cmake -S "$project" -B "$work/build" -G Ninja -DQUELMAR_TABLE="$table" -DCMAKE_C_COMPILER=gcc \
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

sed -i 's/^ok    = 确定$/ok    = 好的/' "$project/lcd_strings.txt"
build
grep -q 'Code tables of lcd_strings.txt' "$work/build.log" || fail "the table was not made again"
printed=$("$work/build/firmware")
[ "$(sed -n 2p <<<"$printed")" = "ok[3]: BAC3 B5C4" ] || fail "after the change the firmware printed: $printed"

mkdir "$work/cxx"
gcc -Wall -Wextra -Werror -pedantic -c -o "$work/cxx/lcd_strings.o" "$work/build/lcd_strings.c"
g++ -Wall -Wextra -Werror -pedantic -std=c++17 -I"$work/build" -o "$work/cxx/uses_header" \
    "$project/uses_header.cpp" "$work/cxx/lcd_strings.o" >"$work/cxx.log" 2>&1 ||
    fail "C++ could not use the header: $(cat "$work/cxx.log")"
[ "$("$work/cxx/uses_header")" = "11 3 3 9 0055" ] || fail "C++ saw: $("$work/cxx/uses_header")"

# The 8051: const tables and __code tables both land in code memory (a
# plain array would take internal RAM), and main.c compiles against the header.
for prefix in const __code; do
    out=$work/sdcc-$prefix
    mkdir "$out"
    "$table" --strings --ascii --prefix "$prefix" -o "$out/lcd_strings.c" \
        --header "$out/lcd_strings.h" "$project/lcd_strings.txt"
    for source in "$out/lcd_strings.c" "$project/main.c"; do
        sdcc -mmcs51 -I"$out" -c -o "$out/" "$source" >"$out/sdcc.log" 2>&1 ||
            fail "sdcc -mmcs51 with $prefix failed on $(basename "$source"): $(cat "$out/sdcc.log")"
    done
    awk '/^\t\.area /{area=$2} /^_title:/{print area}' "$out/lcd_strings.asm" >"$out/area"
    grep -qx 'CONST\|CSEG' "$out/area" ||
        fail "sdcc put title in $(cat "$out/area") with $prefix, not in code memory"
done

mkdir "$work/make"
cp "$project/lcd_strings.txt" "$work/make/"
printf '%s\n' "$make_snippet" >"$work/make/Makefile"
PATH="$(dirname "$table"):$PATH" make -s -C "$work/make" lcd_strings.h >"$work/make.log" 2>&1 ||
    fail "make failed: $(cat "$work/make.log")"
for file in lcd_strings.c lcd_strings.h; do
    cmp "$work/make/$file" "$work/build/$file" || fail "make and CMake made different $file"
done
echo "firmware built from the README's snippets: $printed"
