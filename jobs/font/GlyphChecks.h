#pragma once

#include "glyphs/Font.h"
#include "glyphs/GlyphRendering.h"
#include "jobs/Diagnostic.h"
#include "jobs/font/Drawing.h"
#include "jobs/font/FontJob.h"

#include <map>
#include <vector>

// What quelmar-font's job says of a drawing, as diagnostics at the places
// of the characters they concern.

// The glyphs' errors at the first place of each character, or unlocated for
// GB2312's whole set, where the font's path already begins the line.
void addGlyphErrors(const Drawn &drawn, const std::map<char16_t, Place> &places,
                    const FontSettings &settings, std::vector<Diagnostic> &found);

// A note for each glyph --crop cut, at its character's first place.
void addCropNotes(const Drawn &drawn, const std::map<char16_t, Place> &places, int sizePx,
                  const RenderOptions &cells, std::vector<Diagnostic> &found);

// Each string must fit the display: the first character past its edge is
// where the string is refused, called by its name in a strings file and by
// its line in a plain text, whose lines all bear -n's name.
void checkWidths(const std::vector<NamedText> &strings, bool stringsFile, const Font &font,
                 const RenderOptions &cells, std::size_t maxWidth, std::vector<Diagnostic> &found);

// Each string must fit the display's height too: the first character whose
// cell is taller than the display is where the string is refused.
void checkHeights(const std::vector<NamedText> &strings, bool stringsFile, const Font &font,
                  const RenderOptions &cells, std::size_t maxHeight,
                  std::vector<Diagnostic> &found);
