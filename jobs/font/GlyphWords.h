#pragma once

#include "glyphs/FontError.h"
#include "glyphs/GlyphCut.h"
#include "glyphs/GlyphError.h"

#include <string>

// The glyph core's failures and cuts in quelmar-font's words.

// A glyph by its character's number and GB code: U+4E2D 中 (GB D6D0).
std::string glyphName(const GlyphCharacter &character);

// Why a glyph failed, as said after its font's path.
std::string glyphFailureText(const GlyphError &error);

// Why a font was not loaded or opened, after the path of its file: "FONT: no
// face 3: the file holds 3 faces (0 to 2)". A font never loaded and a cell
// of no pixels concern no file, and are said without it.
std::string fontFailureText(const std::string &path, const FontError &error);

// What cropping cut from a glyph, each side once, the noun with the first
// side of its kind: "2 columns on the left, 1 on the right, 1 row below".
std::string cutText(const GlyphCut &cut);
