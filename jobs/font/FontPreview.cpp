#include "jobs/font/FontPreview.h"

#include "bitmap/GlyphPreview.h"
#include "conversion/UniqueCharacters.h"
#include "glyphs/LabelGlyphs.h"

#include <algorithm>
#include <new>

namespace {

// The preview's size from the glyphs' widths alone, before a line is built.
GlyphPreviewExtent glyphPreviewExtentOf(const std::vector<NamedText> &strings,
                                        const std::map<char16_t, const PixelGrid *> &labelGlyphs,
                                        const std::map<char16_t, const PixelGrid *> &pictures) {
    GlyphPreviewExtent extent{.lines = strings.size()};
    const auto add = [&](const PixelGrid &glyph, std::size_t &width) {
        width += static_cast<std::size_t>(glyph.width);
        extent.glyphHeight = std::max(extent.glyphHeight, static_cast<std::size_t>(glyph.height));
    };
    for (const NamedText &string : strings) {
        std::size_t labelWidth = 0;
        for (const char c : string.name) {
            if (const auto glyph = labelGlyphs.find(static_cast<char16_t>(c));
                glyph != labelGlyphs.end()) {
                add(*glyph->second, labelWidth);
            }
        }
        std::size_t cellsWidth = 0;
        for (const char16_t unit : string.text) {
            add(*pictures.at(unit), cellsWidth);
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
// are the few characters of the names, however many strings there are. With
// --max-width each row is the display, its edge drawn however short the strings.
bool glyphPreviewOf(const std::vector<NamedText> &strings, const Font &font, const Drawn &full,
                    const Drawn &half, const BitmapOutputs &outputs, const RenderOptions &cells,
                    std::string &png, std::string *error) {
    std::map<char16_t, const PixelGrid *> pictures;
    for (const Drawn *drawn : {&full, &half}) {
        for (std::size_t i = 0; i < drawn->array.pictures.size(); ++i) {
            pictures[drawn->array.characters[i]] = &drawn->array.pictures[i];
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
                                  .rowsAsWideAsTheDisplay = true};
    if (!glyphPreviewFits(glyphPreviewExtentOf(strings, labelCells, pictures), style, error)) {
        return false;
    }
    std::vector<GlyphPreviewLine> lines;
    try {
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
                line.cells.push_back(pictures.at(unit));
            }
            lines.push_back(std::move(line));
        }
    } catch (const std::bad_alloc &) {
        *error = "out of memory";
        return false;
    }
    return glyphPreviewPng(lines, style, png, error);
}
