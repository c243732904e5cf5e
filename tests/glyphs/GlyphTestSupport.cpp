#include "tests/glyphs/GlyphTestSupport.h"

#include "console/Files.h"
#include "conversion/Cp936Decoding.h"
#include "conversion/Gb2312Table.h"
#include "conversion/TextEncoding.h"
#include "jobs/font/GlyphWords.h"

#include <cstdio>

std::vector<GlyphCharacter> gb2312Characters() {
    std::vector<GlyphCharacter> characters;
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
        // One bit per code, 64 to a word: 0xB0A1 is 45217, hence word 706, bit 33. Counting upward
        // is what gives the code order.
        if ((gb2312::kCells[code / 64] >> (code % 64) & 1) != 0) {
            const auto bits = static_cast<std::uint16_t>(code);
            characters.push_back({*Cp936Decoding::instance().unitOf(bits), bits});
        }
    }
    return characters;
}

namespace {

// Controls, space, DEL and surrogates are shown by number alone, since they have no visible form
// or no valid UTF-8: DEL gives "U+007F (GB 7F)".
std::string characterText(const GlyphCharacter &character) {
    char number[16];
    std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(character.codePoint));
    std::string text = number;
    if (character.codePoint > 0x20 && character.codePoint != 0x7F &&
        !text_encoding::isSurrogate(character.codePoint)) {
        text += ' ';
        text_encoding::appendUtf8(text, character.codePoint);
    }
    std::snprintf(number, sizeof number, " (GB %X)", static_cast<unsigned>(character.gbCode));
    return text + number;
}

std::string rowsText(int rows) {
    return std::to_string(rows) + (rows == 1 ? " row" : " rows");
}

} // namespace

std::string glyphErrorText(const GlyphError &error) {
    const std::string glyph = "the glyph of " + characterText(error.character);
    std::string text = error.fontFile + ": ";
    switch (error.kind) {
    case GlyphFailure::missing:
        return text + "no glyph for " + characterText(error.character);
    case GlyphFailure::misfit: {
        std::string misfit;
        // Each measure is paired with its wording, and those that are zero are left out: width 13
        // and below 2 give "13 pixels wide, 2 rows below it".
        for (const auto &[count, part] :
             {std::pair{error.misfit.width, std::to_string(error.misfit.width) + " pixels wide"},
              std::pair{error.misfit.above, rowsText(error.misfit.above) + " above it"},
              std::pair{error.misfit.below, rowsText(error.misfit.below) + " below it"}}) {
            if (count > 0) {
                misfit += (misfit.empty() ? "" : ", ") + part;
            }
        }
        return text + glyph + " does not fit its " + std::to_string(error.cellWidth) + "x" +
               std::to_string(error.cellHeight) + " cell: " + misfit;
    }
    case GlyphFailure::cannotLoad:
        return text + "cannot load " + glyph + ": " + error.freeTypeReason;
    case GlyphFailure::cannotRender:
        return text + "cannot render " + glyph + ": " + error.freeTypeReason;
    case GlyphFailure::unusableBitmap:
        return text + glyph + " is neither a 1 nor an 8 bit bitmap";
    }
    // Reached only by a kind outside the cases above; it still names the file and the character.
    return text + glyph;
}

bool loadFontFile(const std::string &path, long faceIndex, int sizePx, Font *font,
                  std::string *error) {
    std::string bytes;
    if (!files::readFile(path, bytes, error)) {
        return false;
    }
    FontError failure;
    if (!loadFont(path, std::move(bytes), faceIndex, sizePx, font, &failure)) {
        *error = fontFailureText(path, failure);
        return false;
    }
    return true;
}

std::string renderFailureText(const RenderedGlyphs &rendered) {
    switch (rendered.failure) {
    case RenderFailure::none:
        return {};
    case RenderFailure::glyphs:
        return std::to_string(rendered.errorCount) + " glyphs failed, the first: " +
               (rendered.errors.empty() ? std::string("not kept")
                                        : glyphErrorText(rendered.errors[0]));
    case RenderFailure::setup:
        return fontFailureText(rendered.setupError.fromHalfFont ? "the half font" : "the font",
                               rendered.setupError);
    case RenderFailure::outOfMemory:
        return "out of memory";
    }
    return "failed";
}
