#include "jobs/font/GlyphChecks.h"

#include "conversion/CodeValue.h"
#include "conversion/TextEncoding.h"
#include "jobs/Paths.h"
#include "jobs/Screening.h"
#include "jobs/Wording.h"
#include "jobs/font/GlyphWords.h"

#include <algorithm>
#include <optional>

// The glyphs' errors at the first place of each character, or unlocated for
// GB2312's whole set, where the font's path already begins the line.
void addGlyphErrors(const Drawn &drawn, const std::map<char16_t, Place> &places,
                    const FontSettings &settings, std::vector<Diagnostic> &found) {
    for (const GlyphError &error : drawn.errors) {
        const char16_t unit = drawn.array.characters[error.index];
        const auto place = places.find(unit);
        const bool located = place != places.end();
        const std::string font =
            std::string(paths::fileNameOf(error.fromHalfFont ? settings.halfFont : settings.font));
        const std::string message =
            error.kind == GlyphFailure::missing
                ? characterName(unit) + " has no glyph in " + font
                : (located ? error.fontFile + ": " : std::string()) + glyphFailureText(error);
        if (located) {
            found.push_back({place->second.line, place->second.column, message});
        } else {
            found.push_back({0, 0, message});
        }
    }
}

// A note for each glyph --crop cut, at its character's first place. GB2312's
// whole set has no text to point into, and is cut as it always was, quietly.
void addCropNotes(const Drawn &drawn, const std::map<char16_t, Place> &places, int sizePx,
                  const RenderOptions &cells, std::vector<Diagnostic> &found) {
    for (const CroppedGlyph &cropped : drawn.cuts) {
        const char16_t unit = drawn.array.characters[cropped.index];
        const auto place = places.find(unit);
        if (place == places.end()) {
            continue;
        }
        const CellSize cell = cellOf(gbkCodeOf(unit), sizePx, cells);
        const std::string message = wording::joined(
            {"'", text_encoding::toUtf8(std::u16string(1, unit)), "' was cut to its ",
             wording::sizeText(cell.width, cell.height), " cell: ", cutText(cropped.cut)});
        found.push_back(Diagnostic{place->second.line, place->second.column, message});
    }
}

namespace {

// A string as its refusal names it: by its name in a strings file, by its
// line in a plain text.
std::string stringSubject(const NamedText &string, bool stringsFile) {
    return stringsFile ? wording::joined({"'", string.name, "'"})
                       : "line " + std::to_string(string.line);
}

} // namespace

// Each string must fit the display: the first character past its edge is
// where the string is refused.
void checkWidths(const std::vector<NamedText> &strings, bool stringsFile, const Font &font,
                 const RenderOptions &cells, std::size_t maxWidth, std::vector<Diagnostic> &found) {
    for (const NamedText &string : strings) {
        std::size_t width = 0;
        std::optional<std::size_t> past;
        for (std::size_t i = 0; i < string.text.size(); ++i) {
            width += static_cast<std::size_t>(
                cellOf(gbkCodeOf(string.text[i]), font.sizePx(), cells).width);
            if (width > maxWidth && !past) {
                past = i;
            }
        }
        if (past) {
            found.push_back({string.line, string.textColumn + *past,
                             stringSubject(string, stringsFile) + " is " + std::to_string(width) +
                                 " px wide, more than the display's " + std::to_string(maxWidth) +
                                 " px (--max-width)"});
        }
    }
}

// A string's line is as high as its tallest cell: with --cell and
// --half-cell the two kinds of characters can differ.
void checkHeights(const std::vector<NamedText> &strings, bool stringsFile, const Font &font,
                  const RenderOptions &cells, std::size_t maxHeight,
                  std::vector<Diagnostic> &found) {
    for (const NamedText &string : strings) {
        std::size_t height = 0;
        std::optional<std::size_t> past;
        for (std::size_t i = 0; i < string.text.size(); ++i) {
            const auto cellHeight = static_cast<std::size_t>(
                cellOf(gbkCodeOf(string.text[i]), font.sizePx(), cells).height);
            height = std::max(height, cellHeight);
            if (cellHeight > maxHeight && !past) {
                past = i;
            }
        }
        if (past) {
            found.push_back({string.line, string.textColumn + *past,
                             stringSubject(string, stringsFile) + " is " + std::to_string(height) +
                                 " px high, more than the display's " + std::to_string(maxHeight) +
                                 " px (--max-height)"});
        }
    }
}
