#!/usr/bin/env python3
"""Writes bitmap/LabelFont.inc: the printable ASCII of X11's misc-fixed 5x7
font (Debian's xfonts-base, public domain), the font of the previews' labels.

The PCF file is read here by its own description (X.Org's pcf format: the
table of contents, the metrics, the bitmaps and the encodings), not through
FreeType, so that the test that reads the font with FreeType checks the data
by a second path.

Usage: tools/generate_label_font.py [FONT [OUTPUT]], by default
/usr/share/fonts/X11/misc/5x7.pcf.gz and bitmap/LabelFont.inc beside this
script. The build's target generate_label_font runs it.
"""

import gzip
import os
import struct
import sys

PCF_ACCELERATORS = 1 << 1
PCF_METRICS = 1 << 2
PCF_BITMAPS = 1 << 3
PCF_BDF_ENCODINGS = 1 << 5
PCF_BDF_ACCELERATORS = 1 << 8
PCF_COMPRESSED_METRICS = 0x100
PCF_BYTE_MSB = 1 << 2
PCF_BIT_MSB = 1 << 3


class Table:
    def __init__(self, data, offset):
        self.data = data
        self.format = struct.unpack_from("<I", data, offset)[0]
        self.big = bool(self.format & PCF_BYTE_MSB)
        self.at = offset + 4

    def read(self, code):
        value = struct.unpack_from((">" if self.big else "<") + code, self.data, self.at)
        self.at += struct.calcsize(code)
        return value[0]


def tables(data):
    if data[:4] != b"\x01fcp":
        sys.exit("not a PCF font")
    count = struct.unpack_from("<I", data, 4)[0]
    found = {}
    for i in range(count):
        kind, _, _, offset = struct.unpack_from("<IIII", data, 8 + 16 * i)
        found[kind] = offset
    return found


def metrics(data, offset):
    table = Table(data, offset)
    result = []
    if table.format & PCF_COMPRESSED_METRICS:
        for _ in range(table.read("H")):
            values = [table.read("B") - 0x80 for _ in range(5)]
            result.append(values)
    else:
        for _ in range(table.read("I")):
            values = [table.read("h") for _ in range(6)]
            result.append(values[:5])
    return result  # left bearing, right bearing, advance, ascent, descent


def bitmaps(data, offset, glyph_metrics):
    table = Table(data, offset)
    count = table.read("I")
    offsets = [table.read("I") for _ in range(count)]
    sizes = [table.read("I") for _ in range(4)]
    start = table.at
    pad = 1 << (table.format & 3)
    unit = 1 << ((table.format >> 4) & 3)
    msb_bits = bool(table.format & PCF_BIT_MSB)
    del sizes
    glyphs = []
    for (left, right, _, ascent, descent), at in zip(glyph_metrics, offsets):
        width = right - left
        height = ascent + descent
        row_bytes = ((width + 7) // 8 + pad - 1) // pad * pad
        rows = []
        for y in range(height):
            row = bytearray(data[start + at + y * row_bytes:start + at + (y + 1) * row_bytes])
            # Bytes within a scan unit are in the byte order; turn them into
            # the bit order's, so that bytes run left to right.
            if unit > 1 and table.big != msb_bits:
                for u in range(0, len(row), unit):
                    row[u:u + unit] = row[u:u + unit][::-1]
            lit = []
            for x in range(width):
                byte = row[x // 8]
                bit = 7 - x % 8 if msb_bits else x % 8
                lit.append(bool(byte >> bit & 1))
            rows.append(lit)
        glyphs.append(rows)
    return glyphs


def encodings(data, offset):
    table = Table(data, offset)
    first_col, last_col, first_row, last_row, _ = (table.read("H") for _ in range(5))
    result = {}
    for row in range(first_row, last_row + 1):
        for col in range(first_col, last_col + 1):
            index = table.read("H")
            if index != 0xFFFF:
                result[row << 8 | col] = index
    return result


def font_line(data, found):
    kind = PCF_BDF_ACCELERATORS if PCF_BDF_ACCELERATORS in found else PCF_ACCELERATORS
    table = Table(data, found[kind])
    table.at += 8  # the flags, the direction and padding
    return table.read("i"), table.read("i")  # ascent, descent


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    path = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/fonts/X11/misc/5x7.pcf.gz"
    output = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "bitmap",
                                                                 "LabelFont.inc")
    with open(path, "rb") as file:
        data = file.read()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    found = tables(data)
    glyph_metrics = metrics(data, found[PCF_METRICS])
    glyphs = bitmaps(data, found[PCF_BITMAPS], glyph_metrics)
    codes = encodings(data, found[PCF_BDF_ENCODINGS])
    ascent, descent = font_line(data, found)
    advance = glyph_metrics[codes[ord("A")]][2]
    height = ascent + descent

    lines = [
        "// The previews' label font: printable ASCII (U+0020 to U+007E) of X11's",
        "// misc-fixed " + str(advance) + "x" + str(height) + " (" +
        os.path.basename(path) + ", Debian's xfonts-base, public domain), written by",
        "// tools/generate_label_font.py. A glyph is its cell's rows, top first, the",
        "// leftmost pixel in bit " + str(advance - 1) + "; the baseline below row " +
        str(ascent - 1) + ".",
        "inline constexpr int kLabelFontWidth = " + str(advance) + ";",
        "inline constexpr int kLabelFontHeight = " + str(height) + ";",
        "inline constexpr int kLabelFontBaseline = " + str(ascent) + ";",
        "inline constexpr std::uint8_t kLabelFontGlyphs[95][" + str(height) + "] = {",
    ]
    for code in range(0x20, 0x7F):
        if code not in codes:
            sys.exit("the font lacks U+%04X" % code)
        left, right, glyph_advance, glyph_ascent, _ = glyph_metrics[codes[code]]
        if glyph_advance != advance:
            sys.exit("U+%04X is not %d pixels wide" % (code, advance))
        cell = [[False] * advance for _ in range(height)]
        for y, row in enumerate(glyphs[codes[code]]):
            for x, lit in enumerate(row):
                cell_x = left + x
                cell_y = ascent - glyph_ascent + y
                if lit and 0 <= cell_x < advance and 0 <= cell_y < height:
                    cell[cell_y][cell_x] = True
        values = []
        for row in cell:
            value = 0
            for lit in row:
                value = value << 1 | int(lit)
            values.append("0x%02X" % value)
        shown = {0x20: "space", 0x5C: "backslash"}.get(code, chr(code))
        lines.append("    {" + ", ".join(values) + "}, // " + shown)
    lines.append("};")
    with open(output, "w", encoding="ascii", newline="\n") as file:
        file.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
