#pragma once

#include "glyphs/GlyphRendering.h"
#include "jobs/StringsFile.h"
#include "jobs/font/GlyphCFile.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// What quelmar-font's job works on between its phases.

// Where a character first stands in the input.
struct Place {
    std::size_t line;
    std::size_t column;
};

// The characters to draw, each once: GB2312's, or a text's, with its strings
// and the first place of each character.
struct Characters {
    std::vector<NamedText> strings;
    std::u16string unique;
    std::map<char16_t, Place> places;
};

// One array's glyphs as drawn, with what failed and what --crop cut.
struct Drawn {
    GlyphArray array;
    std::vector<GlyphError> errors;
    std::vector<CroppedGlyph> cuts;
};

// Double-byte characters in full cells, single bytes in half cells.
struct Drawing {
    Drawn full;
    Drawn half;
    std::u16string patched; // in index order
};
