#include "jobs/font/FontPreview.h"

#include "bitmap/GlyphPreview.h"
#include "bitmap/LabelFont.h"
#include "conversion/CodeValue.h"
#include "conversion/UniqueCharacters.h"
#include "glyphs/LabelGlyphs.h"
#include "jobs/Hex.h"
#include "jobs/Wording.h"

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

constexpr std::size_t kSheetColumns = 16;

// A label character of the previews' own pixel font, a dark column after it.
PixelGrid labelCell(char c) {
    const LabelGlyph glyph = labelGlyphOf(static_cast<char32_t>(c));
    PixelGrid cell(kLabelCellWidth + 1, kLabelCellHeight);
    for (int y = 0; y < kLabelCellHeight; ++y) {
        for (int x = 0; x < kLabelCellWidth; ++x) {
            if ((glyph[static_cast<std::size_t>(y)] >> (kLabelCellWidth - 1 - x) & 1u) != 0) {
                cell.light(x, y);
            }
        }
    }
    return cell;
}

// One line of the sheet before its pictures are unpacked: its label, and
// for each column the glyph there, or none.
struct SheetLine {
    std::string label;
    const GlyphArray *array = nullptr;
    std::vector<std::optional<std::size_t>> glyphs;
};

std::vector<SheetLine> sheetLinesOf(const std::vector<GlyphArray> &arrays) {
    std::vector<SheetLine> lines;
    std::size_t number = 0;
    for (const GlyphArray &array : arrays) {
        const std::size_t count = array.bytes.size() / array.bytesPerGlyph;
        std::optional<std::uint32_t> row;
        for (std::size_t i = 0; i < count; ++i) {
            const bool coded = !array.characters.empty();
            const std::uint32_t code = coded ? gbkCodeOf(array.characters[i]) : 0;
            const std::uint32_t lineRow = coded ? code / kSheetColumns : 0;
            const std::size_t column = coded ? code % kSheetColumns : number % kSheetColumns;
            if (coded ? row != lineRow : column == 0) {
                row = lineRow;
                SheetLine line;
                line.array = &array;
                line.glyphs.resize(kSheetColumns);
                line.label = coded ? hexDigits(lineRow * kSheetColumns, code > 0xFF ? 4 : 2)
                                   : wording::joined({"#", std::to_string(number + 1)});
                lines.push_back(std::move(line));
            }
            lines.back().glyphs[column] = i;
            ++number;
        }
        if (array.characters.empty()) {
            continue;
        }
        number = 0;
    }
    return lines;
}

} // namespace

bool glyphSheetOf(const std::vector<GlyphArray> &arrays, const BitmapOutputs &outputs,
                  std::string &png, std::string *error) {
    const std::vector<SheetLine> sheet = sheetLinesOf(arrays);
    GlyphPreviewExtent extent{.lines = sheet.size()};
    for (const SheetLine &line : sheet) {
        extent.labelWidth =
            std::max(extent.labelWidth, line.label.size() * std::size_t{kLabelCellWidth + 1});
        extent.cellsWidth = std::max(
            extent.cellsWidth, kSheetColumns * static_cast<std::size_t>(line.array->cellWidth));
        extent.glyphHeight =
            std::max({extent.glyphHeight, static_cast<std::size_t>(line.array->cellHeight),
                      std::size_t{kLabelCellHeight}});
    }
    GlyphPreviewStyle style;
    style.scale = outputs.previewScale;
    style.panel = outputs.panel;
    if (!glyphPreviewFits(extent, style, error)) {
        return false;
    }
    std::map<char, PixelGrid> labels;
    std::vector<PixelGrid> pictures;
    std::map<const GlyphArray *, PixelGrid> blanks;
    std::vector<GlyphPreviewLine> lines;
    try {
        std::size_t glyphs = 0;
        for (const SheetLine &line : sheet) {
            for (const char c : line.label) {
                labels.try_emplace(c, labelCell(c));
            }
            blanks.try_emplace(line.array,
                               PixelGrid(line.array->cellWidth, line.array->cellHeight));
            glyphs += static_cast<std::size_t>(
                std::count_if(line.glyphs.begin(), line.glyphs.end(),
                              [](const std::optional<std::size_t> &at) { return at.has_value(); }));
        }
        // Reserved whole: the lines point into it.
        pictures.reserve(glyphs);
        lines.reserve(sheet.size());
        for (const SheetLine &line : sheet) {
            GlyphPreviewLine shown;
            for (const char c : line.label) {
                shown.label.push_back(&labels.at(c));
            }
            for (const std::optional<std::size_t> &at : line.glyphs) {
                if (at) {
                    pictures.push_back(line.array->picture(*at));
                    shown.cells.push_back(&pictures.back());
                } else {
                    shown.cells.push_back(&blanks.at(line.array));
                }
            }
            lines.push_back(std::move(shown));
        }
    } catch (const std::bad_alloc &) {
        *error = "out of memory";
        return false;
    }
    return glyphPreviewPng(lines, style, png, error);
}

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
