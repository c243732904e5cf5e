/*
 * Draws label glyphs in two passes. The first crops every character to the half cell, and its cuts
 * tell how much ink was lost on each side. With no cuts those pictures are the result; otherwise
 * the surviving glyphs are grouped by the width they need and drawn again, one renderGlyphs call a
 * width, since a call takes one half cell.
 */
#include "glyphs/LabelGlyphs.h"

#include "conversion/CodeValue.h"

#include <algorithm>
#include <vector>

std::map<char16_t, PixelGrid> renderLabelGlyphs(std::u16string_view characters, const Font &font,
                                                const RenderOptions &cells) {
    const RenderOptions half{.layout = Layout{},
                             .crop = true,
                             .keepPictures = true,
                             .halfCell = cellOf(0x41, font.sizePx(), cells),
                             .halfFont = cells.halfFont};
    std::vector<GlyphCharacter> glyphs;
    glyphs.reserve(characters.size());
    for (const char16_t unit : characters) {
        glyphs.push_back({unit, gbkCodeOf(unit)});
    }
    RenderedGlyphs drawn;
    renderGlyphs(font, glyphs, half, &drawn);
    std::vector<int> widths(characters.size(), half.halfCell.width);
    int grown = 0;
    for (const CroppedGlyph &cropped : drawn.cuts) {
        // With an 8x16 cell, a glyph cut by 1 column left and 2 right gets width 11.
        widths[cropped.index] += cropped.cut.left + cropped.cut.right;
        grown = std::max({grown, cropped.cut.above, cropped.cut.below});
    }
    std::map<int, std::vector<GlyphCharacter>> byWidth;
    std::map<char16_t, PixelGrid> labels;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const bool failed = std::any_of(drawn.errors.begin(), drawn.errors.end(),
                                        [&](const GlyphError &e) { return e.index == i; });
        // After a setup or memory failure there are no pictures, so the map comes back empty.
        if (failed || i >= drawn.pictures.size()) {
            continue;
        }
        if (drawn.cuts.empty()) {
            labels[characters[i]] = std::move(drawn.pictures[i]);
        } else {
            byWidth[widths[i]].push_back(glyphs[i]);
        }
    }
    for (const auto &[width, group] : byWidth) {
        RenderOptions whole = half;
        // The larger overhang is added both above and below, in all groups alike, so the em box
        // stays centred and the baselines agree: 16 rows with 3 cut below become 22.
        whole.halfCell = {width, half.halfCell.height + 2 * grown};
        RenderedGlyphs redrawn;
        renderGlyphs(font, group, whole, &redrawn);
        for (std::size_t i = 0; i < group.size() && i < redrawn.pictures.size(); ++i) {
            labels[static_cast<char16_t>(group[i].codePoint)] = std::move(redrawn.pictures[i]);
        }
    }
    return labels;
}
