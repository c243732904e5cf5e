#pragma once

#include "bitmap/PixelGrid.h"
#include "glyphs/Font.h"
#include "glyphs/GlyphRendering.h"

#include <map>
#include <string_view>

// The glyphs of labels beside a display's cells (a string's name in a
// preview), from the font of the single-byte characters, each drawn whole: a
// label is no part of the display, so a glyph its half cell would cut gets a
// cell wide enough for it, and every label the rows it needs above and below,
// so that all keep one baseline. A character the font lacks is left out.
std::map<char16_t, PixelGrid> renderLabelGlyphs(std::u16string_view characters, const Font &font,
                                                const RenderOptions &cells);
