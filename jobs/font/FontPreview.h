#pragma once

#include "glyphs/Font.h"
#include "glyphs/GlyphRendering.h"
#include "jobs/BitmapOutputs.h"
#include "jobs/font/Drawing.h"

#include <string>
#include <vector>

// Each string's cells from the glyphs just drawn, and its label from the
// font's own half-width glyphs, as a PNG; false with why it cannot be drawn.
// With a display width each row is the display, its edge drawn however short
// the strings.
bool glyphPreviewOf(const std::vector<NamedText> &strings, const Font &font, const Drawn &full,
                    const Drawn &half, const BitmapOutputs &outputs, const RenderOptions &cells,
                    std::string &png, std::string *error);

// A sheet of glyphs read back, as a code chart: a line for each 16 codes
// that differ in their last hexadecimal digit alone, labelled with the first
// of them, each glyph in the column of that digit; glyphs without codes 16 a
// line from #1. The --panel's colours, as the strings' preview.
bool glyphSheetOf(const std::vector<GlyphArray> &arrays, const BitmapOutputs &outputs,
                  std::string &png, std::string *error);
