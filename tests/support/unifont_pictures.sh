# shellcheck shell=bash
# Sourced by the tests that draw glyphs quelmar-font made from Unifont and
# check them against unifont.hex, Unifont's own source, which no code of ours
# reads. check_strings_drawn DRAWER STRINGS SCRATCH runs DRAWER on the GBK
# bytes of every string of the strings file STRINGS and compares what it
# prints, each character's GBK code and then its glyph as # and ., with what
# unifont.hex has; SCRATCH holds the files compared. The caller defines
# fail() and runs in a UTF-8 locale.
unifont_hex=/usr/share/unifont/unifont.hex

# A glyph's rows: "CODE:DIGITS", 2 hex digits a row for a glyph 8 pixels
# wide, 4 for one 16 wide, centred in a cell CELL pixels wide (a narrow glyph
# of a double-byte character stands in the middle of its 16).
unifont_picture() {
    local code_point=$1 cell=$2 digits per_row width row value x line pad
    digits=$(grep -m1 "^$code_point:" "$unifont_hex" | cut -d: -f2)
    [ -n "$digits" ] || fail "unifont.hex has no U+$code_point" >&2
    per_row=$((${#digits} / 16))
    width=$((per_row * 4))
    pad=$(printf '%*s' $(((cell - width) / 2)) '' | tr ' ' .)
    for ((row = 0; row < 16; row++)); do
        value=$((16#${digits:row * per_row:per_row}))
        line=
        for ((x = 0; x < width; x++)); do
            if (((value >> (width - 1 - x)) & 1)); then line+='#'; else line+=.; fi
        done
        echo "$pad$line$pad"
    done
}

# For each character of a text: its GBK code (iconv's CP936), then its glyph,
# in a half-width cell for a single byte.
unifont_pictures() {
    local character code
    while IFS= read -r character; do
        code=$(printf '%s' "$character" | iconv -f UTF-8 -t CP936 | od -An -tx1 | tr -d ' \n')
        printf '%04X\n' "0x$code"
        if [ ${#code} -eq 2 ]; then
            unifont_picture "$(printf '%04X' "'$character")" 8
        else
            unifont_picture "$(printf '%04X' "'$character")" 16
        fi
    done < <(grep -o . <<<"$1")
}

check_strings_drawn() {
    local drawer=$1 strings=$2 scratch=$3 line text
    while IFS= read -r line; do
        [[ $line =~ ^[A-Za-z_][A-Za-z0-9_]*\ *=\ *(.*)$ ]] || continue
        text=${BASH_REMATCH[1]}
        iconv -f UTF-8 -t CP936 <<<"$text" | "$drawer" >"$scratch/shown.txt"
        unifont_pictures "$text" >"$scratch/expected.txt"
        diff "$scratch/expected.txt" "$scratch/shown.txt" >"$scratch/pictures.diff" ||
            fail "$(basename "$drawer") drew $text unlike unifont.hex: $(head -40 "$scratch/pictures.diff")"
    done <"$strings"
}
