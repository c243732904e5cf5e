#include "jobs/font/GlyphWords.h"

#include "conversion/CodeValue.h"
#include "conversion/TextEncoding.h"
#include "jobs/Screening.h"
#include "jobs/Wording.h"

#include <string_view>

namespace {

std::string rowsText(int rows) {
    return std::to_string(rows) + (rows == 1 ? " row" : " rows");
}

} // namespace

std::string glyphName(const GlyphCharacter &character) {
    const auto code = static_cast<CodeValue>(character.gbCode);
    return characterName(character.codePoint, "GB " + text_encoding::toUtf8(HexText(code)),
                         CharacterNaming::numberFirst);
}

std::string glyphFailureText(const GlyphError &error) {
    const std::string glyph = "the glyph of " + glyphName(error.character);
    switch (error.kind) {
    case GlyphFailure::missing:
        return "no glyph for " + glyphName(error.character);
    case GlyphFailure::misfit: {
        std::string misfit;
        const auto add = [&misfit](const std::string &part) {
            misfit += (misfit.empty() ? "" : ", ") + part;
        };
        if (error.misfit.width > 0) {
            add(std::to_string(error.misfit.width) + " pixels wide");
        }
        if (error.misfit.above > 0) {
            add(rowsText(error.misfit.above) + " above it");
        }
        if (error.misfit.below > 0) {
            add(rowsText(error.misfit.below) + " below it");
        }
        return glyph + " does not fit its " + wording::sizeText(error.cellWidth, error.cellHeight) +
               " cell: " + misfit;
    }
    case GlyphFailure::cannotLoad:
        return "cannot load " + glyph + ": " + error.freeTypeReason;
    case GlyphFailure::cannotRender:
        return "cannot render " + glyph + ": " + error.freeTypeReason;
    case GlyphFailure::unusableBitmap:
        return glyph + " is neither a 1 nor an 8 bit bitmap";
    }
    return glyph;
}

std::string cutText(const GlyphCut &cut) {
    std::string text;
    const auto add = [&text](int amount, std::string_view noun, bool named, std::string_view side) {
        if (amount > 0) {
            text += wording::joined({text.empty() ? "" : ", ", std::to_string(amount)});
            if (!named) {
                text += wording::joined({" ", noun, amount == 1 ? "" : "s"});
            }
            text += side;
        }
    };
    add(cut.left, "column", false, " on the left");
    add(cut.right, "column", cut.left > 0, " on the right");
    add(cut.above, "row", false, " above");
    add(cut.below, "row", cut.above > 0, " below");
    return text;
}
