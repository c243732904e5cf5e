#include "glyphs/GlyphDrawer.h"

#include "conversion/TextEncoding.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

bool fail(std::string *error, std::string message) {
    *error = std::move(message);
    return false;
}

// "U+4E2D 中 (GB D6D0)"; controls and spaces by number only.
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

bool isGb2312Pair(std::uint16_t code) {
    const unsigned lead = code >> 8;
    const unsigned trail = code & 0xFFu;
    return lead >= 0xA1 && lead <= 0xFE && trail >= 0xA1 && trail <= 0xFE;
}

// The character's code in the font's character map; none when the font's
// charset cannot hold it.
std::optional<FT_ULong> codeInFont(CharacterMap map, const GlyphCharacter &character) {
    switch (map) {
    case CharacterMap::unicode:
        return character.codePoint;
    case CharacterMap::gb2312Gl:
        if (isGb2312Pair(character.gbCode)) {
            return character.gbCode & 0x7F7Fu;
        }
        return std::nullopt;
    case CharacterMap::gb2312Gr:
        if (isGb2312Pair(character.gbCode)) {
            return character.gbCode;
        }
        return std::nullopt;
    case CharacterMap::gbk:
        return character.gbCode;
    }
    return std::nullopt;
}

// Rows of an "up flow" bitmap (negative pitch) start from the buffer's end.
const unsigned char *rowOf(const FT_Bitmap &bitmap, unsigned row) {
    const auto pitch = static_cast<long long>(bitmap.pitch);
    const long long line = pitch >= 0 ? row : static_cast<long long>(bitmap.rows) - 1 - row;
    return bitmap.buffer + line * (pitch >= 0 ? pitch : -pitch);
}

bool bitmapLit(const FT_Bitmap &bitmap, const unsigned char *row, unsigned column) {
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        return (row[column >> 3] & (0x80u >> (column & 7))) != 0;
    }
    return row[column] >= 128;
}

struct InkBox {
    int left = 0;
    int top = 0;
    int right = -1; // inclusive; right < left: no ink
    int bottom = -1;

    bool empty() const { return right < left; }
    int width() const { return right - left + 1; }
};

InkBox inkOf(const FT_Bitmap &bitmap) {
    InkBox box{static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), -1, -1};
    for (unsigned y = 0; y < bitmap.rows; ++y) {
        const unsigned char *row = rowOf(bitmap, y);
        for (unsigned x = 0; x < bitmap.width; ++x) {
            if (bitmapLit(bitmap, row, x)) {
                box.left = std::min(box.left, static_cast<int>(x));
                box.right = std::max(box.right, static_cast<int>(x));
                box.top = std::min(box.top, static_cast<int>(y));
                box.bottom = std::max(box.bottom, static_cast<int>(y));
            }
        }
    }
    return box;
}

std::string rowsText(int rows) {
    return std::to_string(rows) + (rows == 1 ? " row" : " rows");
}

} // namespace

FT_Error configureFace(FT_Face face, const Font &font) {
    const FT_Error sized = font.strikeIndex() >= 0
                               ? FT_Select_Size(face, font.strikeIndex())
                               : FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(font.sizePx()));
    if (sized != 0) {
        return sized;
    }
    if (font.characterMap() == CharacterMap::unicode) {
        return FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    }
    // A GB bitmap font's one charmap holds its own ENCODING numbers.
    return face->num_charmaps > 0 ? FT_Set_Charmap(face, face->charmaps[0])
                                  : FT_Err_Invalid_CharMap_Handle;
}

bool GlyphDrawer::open(std::string *error) {
    const std::string &path = font.info().fileName;
    FT_Library rawLibrary = nullptr;
    if (const FT_Error failure = FT_Init_FreeType(&rawLibrary); failure != 0) {
        return fail(error, path + ": cannot start FreeType: " + freeTypeErrorText(failure));
    }
    library.reset(rawLibrary);
    if (const FT_Error failure =
            openMemoryFace(library.get(), font.fileBytes(), font.faceIndex(), face);
        failure != 0) {
        return fail(error, path + ": cannot open the font: " + freeTypeErrorText(failure));
    }
    if (const FT_Error failure = configureFace(face.get(), font); failure != 0) {
        return fail(error, path + ": cannot set the size to " + std::to_string(font.sizePx()) +
                               " px: " + freeTypeErrorText(failure));
    }
    return true;
}

bool GlyphDrawer::draw(const GlyphCharacter &character, bool crop, PixelGrid &cell, Drawn *drawn,
                       std::string *error) {
    const std::string &path = font.info().fileName;
    const int width = cellWidth(character.gbCode, font.sizePx());
    const int height = font.sizePx();
    cell = PixelGrid(width, height);
    *drawn = Drawn{};

    const std::optional<FT_ULong> code = codeInFont(font.characterMap(), character);
    // Glyph 0 is the font's placeholder, never a character's glyph.
    const FT_UInt glyph = code ? FT_Get_Char_Index(face.get(), *code) : 0;
    if (glyph == 0) {
        return fail(error, path + ": no glyph for " + characterText(character));
    }
    const FT_Int32 flags = FT_LOAD_TARGET_MONO | (font.fromOutlines() ? FT_LOAD_NO_BITMAP : 0);
    if (const FT_Error failure = FT_Load_Glyph(face.get(), glyph, flags); failure != 0) {
        return fail(error, path + ": cannot load the glyph of " + characterText(character) + ": " +
                               freeTypeErrorText(failure));
    }
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP) {
        if (const FT_Error failure = FT_Render_Glyph(slot, FT_RENDER_MODE_MONO); failure != 0) {
            return fail(error, path + ": cannot render the glyph of " + characterText(character) +
                                   ": " + freeTypeErrorText(failure));
        }
        drawn->fromOutline = true;
    }
    const FT_Bitmap &bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        return fail(error, path + ": the glyph of " + characterText(character) +
                               " is neither a 1 nor an 8 bit bitmap");
    }
    const InkBox ink = inkOf(bitmap);
    if (ink.empty()) {
        return true;
    }

    // Centred by its advance, so that a cell-wide glyph stays where the font
    // draws it; ink that still crosses a side is moved in, never the baseline.
    const int advance = static_cast<int>(floorDiv(slot->advance.x + 32, 64));
    int left = static_cast<int>(floorDiv(width - advance, 2)) + slot->bitmap_left;
    const int top = font.baseline() - slot->bitmap_top;
    const int inkLeft = left + ink.left;
    std::string misfit;
    if (ink.width() > width) {
        misfit = std::to_string(ink.width()) + " pixels wide";
        left = static_cast<int>(floorDiv(width - ink.width(), 2)) - ink.left;
    } else if (inkLeft < 0) {
        left -= inkLeft;
    } else if (inkLeft + ink.width() > width) {
        left -= inkLeft + ink.width() - width;
    }
    const int above = -(top + ink.top);
    const int below = top + ink.bottom - (height - 1);
    if (above > 0) {
        misfit += (misfit.empty() ? "" : ", ") + rowsText(above) + " above it";
    }
    if (below > 0) {
        misfit += (misfit.empty() ? "" : ", ") + rowsText(below) + " below it";
    }
    if (!misfit.empty()) {
        if (!crop) {
            return fail(error, path + ": the glyph of " + characterText(character) +
                                   " does not fit its " + std::to_string(width) + "x" +
                                   std::to_string(height) + " cell: " + misfit);
        }
        drawn->cropped = true;
    }

    for (int y = ink.top; y <= ink.bottom; ++y) {
        const int cellY = top + y;
        if (cellY < 0 || cellY >= height) {
            continue;
        }
        const unsigned char *row = rowOf(bitmap, static_cast<unsigned>(y));
        for (int x = ink.left; x <= ink.right; ++x) {
            const int cellX = left + x;
            if (cellX >= 0 && cellX < width && bitmapLit(bitmap, row, static_cast<unsigned>(x))) {
                cell.light(cellX, cellY);
            }
        }
    }
    return true;
}
