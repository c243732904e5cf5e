#pragma once

#include "glyphs/Font.h"
#include "glyphs/GlyphRendering.h"
#include "tests/support/TestFonts.h"

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// GB 2312's 7,445 cells in code order, each with its character.
std::vector<GlyphCharacter> gb2312Characters();

// A glyph error in the words these tests compare: "FILE: no glyph for
// U+4E2D 中 (GB D6D0)", "FILE: the glyph of U+0057 W (GB 57) does not fit its
// 8x16 cell: 13 pixels wide", a space by number alone.
std::string glyphErrorText(const GlyphError &error);

// The font file read through the file layer, within its size limit, as the
// programs read it, and loaded from its bytes; error says why not, in
// quelmar-font's words.
bool loadFontFile(const std::string &path, long faceIndex, int sizePx, Font *font,
                  std::string *error);

// Why renderGlyphs failed, for a test's failure message: the glyphs' count
// and the first error, or the setup's error in quelmar-font's words.
std::string renderFailureText(const RenderedGlyphs &rendered);
