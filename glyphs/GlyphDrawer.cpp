#include "glyphs/GlyphDrawer.h"

#include <algorithm>
#include <new>
#include <optional>

namespace {

// FreeType's own shortage of memory, as the thread's allocations report it.
void throwIfOutOfMemory(FT_Error error) {
    if (error == FT_Err_Out_Of_Memory) {
        throw std::bad_alloc();
    }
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

} // namespace

bool GlyphDrawer::open(FontError *error) {
    return font.openFace(face, error);
}

bool GlyphDrawer::draw(const GlyphCharacter &character, CellSize size, bool crop, PixelGrid &cell,
                       Drawn *drawn, GlyphError *error) {
    const int width = size.width;
    const int height = size.height;
    cell = PixelGrid(width, height);
    *drawn = Drawn{};
    const auto fail = [&](GlyphFailure kind, FT_Error failure = 0) {
        *error = GlyphError{};
        error->kind = kind;
        error->character = character;
        error->fontFile = font.info().fileName;
        error->cellWidth = width;
        error->cellHeight = height;
        if (failure != 0) {
            error->freeTypeReason = freeTypeErrorText(failure);
        }
        return false;
    };

    const std::optional<FT_ULong> code = codeInFont(font.characterMap(), character);
    // Glyph 0 is the font's placeholder, never a character's glyph.
    const FT_UInt glyph = code ? FT_Get_Char_Index(face.get(), *code) : 0;
    if (glyph == 0) {
        return fail(GlyphFailure::missing);
    }
    const FT_Int32 flags = FT_LOAD_TARGET_MONO | (font.fromOutlines() ? FT_LOAD_NO_BITMAP : 0);
    if (const FT_Error failure = FT_Load_Glyph(face.get(), glyph, flags); failure != 0) {
        throwIfOutOfMemory(failure);
        return fail(GlyphFailure::cannotLoad, failure);
    }
    FT_GlyphSlot slot = face.get()->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP) {
        if (const FT_Error failure = FT_Render_Glyph(slot, FT_RENDER_MODE_MONO); failure != 0) {
            throwIfOutOfMemory(failure);
            return fail(GlyphFailure::cannotRender, failure);
        }
        drawn->fromOutline = true;
    }
    const FT_Bitmap &bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        return fail(GlyphFailure::unusableBitmap);
    }
    const InkBox ink = inkOf(bitmap);
    if (ink.empty()) {
        return true;
    }

    // Centred by its advance, so that a cell-wide glyph stays where the font
    // draws it; ink that still crosses a side is moved in, never the baseline.
    // A cell of another height than the font's size holds the font's em box
    // centred, the rows above it rounded down as the columns left of a glyph
    // are: 12 px hanzi get 2 rows above in 16, and a cell as tall as the size
    // holds the glyph as the font draws it.
    const int advance = static_cast<int>(floorDiv(slot->advance.x + 32, 64));
    int left = static_cast<int>(floorDiv(width - advance, 2)) + slot->bitmap_left;
    const int top =
        static_cast<int>(floorDiv(height - font.sizePx(), 2)) + font.baseline() - slot->bitmap_top;
    const int inkLeft = left + ink.left;
    Misfit misfit;
    if (ink.width() > width) {
        misfit.width = ink.width();
        const int kept = static_cast<int>(floorDiv(width - ink.width(), 2));
        left = kept - ink.left;
        drawn->cut.left = -kept;
        drawn->cut.right = ink.width() - width + kept;
    } else if (inkLeft < 0) {
        left -= inkLeft;
    } else if (inkLeft + ink.width() > width) {
        left -= inkLeft + ink.width() - width;
    }
    misfit.above = std::max(0, -(top + ink.top));
    misfit.below = std::max(0, top + ink.bottom - (height - 1));
    if (misfit != Misfit{}) {
        if (!crop) {
            fail(GlyphFailure::misfit);
            error->misfit = misfit;
            return false;
        }
        drawn->cropped = true;
        drawn->cut.above = misfit.above;
        drawn->cut.below = misfit.below;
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
