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
