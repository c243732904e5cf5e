#include "jobs/font/FontPreview.h"

#include "bitmap/GlyphPreview.h"
#include "conversion/UniqueCharacters.h"
#include "glyphs/LabelGlyphs.h"

#include <algorithm>
#include <new>

namespace {

// Where a character's glyph is: its array and its index there.
struct GlyphAt {
    const GlyphArray *array = nullptr;
    std::size_t index = 0;
};

// The preview's size from the cells alone, before a glyph is unpacked or a
// line built.
GlyphPreviewExtent glyphPreviewExtentOf(const std::vector<NamedText> &strings,
                                        const std::map<char16_t, const PixelGrid *> &labelGlyphs,
                                        const std::map<char16_t, GlyphAt> &glyphs) {
    GlyphPreviewExtent extent{.lines = strings.size()};
    const auto add = [&](int glyphWidth, int glyphHeight, std::size_t &width) {
        width += static_cast<std::size_t>(glyphWidth);
        extent.glyphHeight = std::max(extent.glyphHeight, static_cast<std::size_t>(glyphHeight));
    };
    for (const NamedText &string : strings) {
        std::size_t labelWidth = 0;
        for (const char c : string.name) {
            if (const auto glyph = labelGlyphs.find(static_cast<char16_t>(c));
                glyph != labelGlyphs.end()) {
                add(glyph->second->width, glyph->second->height, labelWidth);
            }
        }
        std::size_t cellsWidth = 0;
        for (const char16_t unit : string.text) {
            const GlyphArray &array = *glyphs.at(unit).array;
            add(array.cellWidth, array.cellHeight, cellsWidth);
        }
        extent.labelWidth = std::max(extent.labelWidth, labelWidth);
        extent.cellsWidth = std::max(extent.cellsWidth, cellsWidth);
    }
    return extent;
}

} // namespace

// Each string's cells from the glyphs just drawn, and its label from the
// font's own half-width glyphs; a label character the font lacks is left out.
// The lines refer to those glyphs, and are built only once the size is known
// to fit: the labels are drawn first, as a font may lack them all, but they
// are the few characters of the names, however many strings there are. Only
// then are the glyphs the strings show unpacked from their bytes, each once:
// no more of them than the preview has cells, so what they hold is bounded by
// the preview's own most pixels, whatever the number of glyphs drawn. With
// --max-width each row is the display, its edge drawn however short the strings.
bool glyphPreviewOf(const std::vector<NamedText> &strings, const Font &font, const Drawn &full,
                    const Drawn &half, const BitmapOutputs &outputs, const RenderOptions &cells,
                    std::string &png, std::string *error) {
    std::map<char16_t, GlyphAt> glyphs;
    for (const Drawn *drawn : {&full, &half}) {
        for (std::size_t i = 0; i < drawn->array.characters.size(); ++i) {
            glyphs[drawn->array.characters[i]] = {&drawn->array, i};
        }
    }
    std::u16string labelCharacters;
    for (const NamedText &string : strings) {
        labelCharacters += std::u16string(string.name.begin(), string.name.end());
    }
    labelCharacters = uniqueCharacters(labelCharacters);
    const std::map<char16_t, PixelGrid> labels = renderLabelGlyphs(labelCharacters, font, cells);
    std::map<char16_t, const PixelGrid *> labelCells;
    for (const auto &[unit, glyph] : labels) {
        labelCells[unit] = &glyph;
    }
    const GlyphPreviewStyle style{.scale = outputs.previewScale,
                                  .displayWidth = outputs.maxWidth,
                                  .rowsAsWideAsTheDisplay = true,
                                  .panel = outputs.panel};
    if (!glyphPreviewFits(glyphPreviewExtentOf(strings, labelCells, glyphs), style, error)) {
        return false;
    }
    std::map<char16_t, PixelGrid> pictures;
    std::vector<GlyphPreviewLine> lines;
    try {
        for (const NamedText &string : strings) {
            for (const char16_t unit : string.text) {
                if (!pictures.contains(unit)) {
                    const GlyphAt &at = glyphs.at(unit);
                    pictures.emplace(unit, at.array->picture(at.index));
                }
            }
        }
        lines.reserve(strings.size());
        for (const NamedText &string : strings) {
            GlyphPreviewLine line;
            for (const char c : string.name) {
                if (const auto cell = labelCells.find(static_cast<char16_t>(c));
                    cell != labelCells.end()) {
                    line.label.push_back(cell->second);
                }
            }
            for (const char16_t unit : string.text) {
                line.cells.push_back(&pictures.at(unit));
            }
            lines.push_back(std::move(line));
        }
    } catch (const std::bad_alloc &) {
        *error = "out of memory";
        return false;
    }
    return glyphPreviewPng(lines, style, png, error);
}
