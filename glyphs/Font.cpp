/*
 * Turns the bytes of a font file into a Font: unpacked data, one face, a pixel size, a strike or
 * outlines, a character map and a baseline. loadFont does the choosing, on a FreeType face that it
 * drops on return; the Font keeps the results and shares the bytes. openFace later repeats the
 * setup for a thread's own face through the same configured(), so that the face it opens matches
 * what loadFont measured. Refusals go through fail(), which fills the caller's FontError and
 * returns false.
 */
#include "glyphs/Font.h"

#include "conversion/TextEncoding.h"
#include "glyphs/CompressedFont.h"
#include "glyphs/FreeTypeSupport.h"

#include FT_BDF_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace {

constexpr int kSmallestSize = 4;
constexpr int kLargestSize = 256;

bool fail(FontError *error, FontError failure) {
    *error = std::move(failure);
    return false;
}

// y_ppem is in 64ths of a pixel, so adding 32 before the division rounds to the nearest pixel:
// 1024 gives 1056 / 64, that is 16, and 1000 gives 1032 / 64, also 16.
int strikePixels(const FT_Bitmap_Size &strike) {
    return static_cast<int>(floorDiv(strike.y_ppem + 32, 64));
}

// The strike whose nominal pixel size is sizePx, else one that many rows tall.
int strikeOfSize(FT_Face face, int sizePx) {
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
        if (strikePixels(face->available_sizes[i]) == sizePx) {
            return i;
        }
    }
    // Row heights are tried after every nominal size has failed, so that a strike later in the
    // list with the right nominal size wins over an earlier one that is merely that tall.
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
        if (face->available_sizes[i].height == sizePx) {
            return i;
        }
    }
    // Font::fromOutlines() reads a negative strike as outlines, so loadFont refuses -1 for a face
    // that has none.
    return -1;
}

std::vector<int> strikeSizesOf(FT_Face face) {
    std::vector<int> sizes;
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
        sizes.push_back(strikePixels(face->available_sizes[i]));
    }
    return sizes;
}

std::string upper(std::string text) {
    // The lambda takes unsigned char because std::toupper is undefined for the negative values a
    // plain char may hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

bool chooseCharacterMap(FT_Face face, CharacterMap *map, FontError *error) {
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) {
        *map = CharacterMap::unicode;
        return true;
    }
    // FreeType gives a GB2312 bitmap font no Unicode charmap: its glyphs are
    // found by GB code, as the X logical font description of its charset says.
    const char *encoding = nullptr;
    const char *registry = nullptr;
    if (FT_Get_BDF_Charset_ID(face, &encoding, &registry) != 0 || registry == nullptr) {
        return fail(error, fontError(FontFailure::noUnicodeMap));
    }
    // The registry is compared in capitals, so "gb2312.1980" matches as well; the error below
    // carries it as the font spells it.
    const std::string name = upper(registry);
    const std::string form = encoding != nullptr ? encoding : "";
    if (name.starts_with("GB2312")) {
        *map = form == "1" ? CharacterMap::gb2312Gr : CharacterMap::gb2312Gl;
    } else if (name.starts_with("GBK") || name.starts_with("GB18030")) {
        *map = CharacterMap::gbk;
    } else {
        FontError failure = fontError(FontFailure::charsetNotGb);
        failure.charsetRegistry = registry;
        failure.charsetEncoding = form;
        return fail(error, std::move(failure));
    }
    // configureFace selects charmaps[0] for a GB font, so a face without one is refused here,
    // where the reason can still be told apart.
    if (face->num_charmaps == 0) {
        return fail(error, fontError(FontFailure::noCharacterMap));
    }
    return true;
}

// A bitmap font keeps its own ascent, so that cell-sized glyphs land as
// drawn. A font with ideographs sits its em box in the cell as CJK fonts draw
// it, 0.88 em above its bottom (Adobe's ideographic em box, the OpenType BASE
// table's default); its embedded strikes too, whose line metrics Windows
// ignores and fonts get wrong. Other fonts use their OS/2 typographic
// ascender when it and the descender are one em apart, else their
// ascender-to-descender line centred on the cell.
int baselineOf(FT_Face face, int strike, CharacterMap map, int sizePx) {
    // The metrics and the glyph lookups below need the face already sized and its character map
    // selected, which loadFont does through configured(). A strike in a scalable font skips this
    // branch and is placed by its em box.
    if (strike >= 0 && !FT_IS_SCALABLE(face)) {
        // Both are rounded to whole pixels from 64ths, the descender being negative below the
        // baseline: 896 and -128 give 14 and 2, which fit a 16 px cell, so the baseline is at row
        // 14.
        const int ascent = static_cast<int>(floorDiv(face->size->metrics.ascender + 32, 64));
        const int descent = static_cast<int>(floorDiv(32 - face->size->metrics.descender, 64));
        if (ascent + descent <= sizePx) {
            return ascent;
        }
        // A line taller than the cell, as WenQuanYi's 12 px font with its 14
        // rows: the ideograph 中 is centred in the cell, and the others with it.
        const FT_ULong middle = map == CharacterMap::unicode    ? 0x4E2D
                                : map == CharacterMap::gb2312Gl ? 0x5650
                                                                : 0xD6D0;
        if (const FT_UInt glyph = FT_Get_Char_Index(face, middle);
            glyph != 0 && FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) == 0) {
            const FT_GlyphSlot slot = face->glyph;
            const int rows = static_cast<int>(slot->bitmap.rows);
            // GlyphDrawer puts a bitmap's top at baseline minus bitmap_top, so this sum leaves
            // (sizePx - rows) / 2 rows above the ideograph. With 10 rows, a bitmap_top of 9 and a
            // 12 px cell, the baseline is 10 and one row stays free above.
            return slot->bitmap_top + (sizePx - rows) / 2;
        }
        return ascent;
    }
    const long long px = sizePx;
    // U+4E00, the first of the unified ideographs, stands for the whole script: a font that maps
    // it is treated as a CJK font.
    if (map == CharacterMap::unicode && FT_Get_Char_Index(face, 0x4E00) != 0) {
        // 0.88 of the size, rounded to nearest in whole numbers: 16 px gives 1458 / 100, that is
        // 14.
        return static_cast<int>(floorDiv(88 * px + 50, 100));
    }
    const long long em = face->units_per_EM;
    const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks an absent OS/2 table with version 0xFFFF, and the fields mean nothing then.
    if (os2 != nullptr && os2->version != 0xFFFF &&
        os2->sTypoAscender - os2->sTypoDescender == em) {
        // Rounds px * ascender / em to nearest by doubling both sides: 16 px, an ascender of 800
        // and an em of 1000 give 26600 / 2000, that is 13.
        return static_cast<int>(floorDiv(2 * px * os2->sTypoAscender + em, 2 * em));
    }
    // Centring the line puts the baseline at half of px plus the scaled ascender and descender,
    // the latter negative. For 16 px, an em of 1000, 900 and -300, that is 26600 / 2000, so 13.
    return static_cast<int>(
        floorDiv(px * em + px * (face->ascender + face->descender) + em, 2 * em));
}

std::string bdfAtom(FT_Face face, const char *name) {
    BDF_PropertyRec property{};
    // The type is checked before u.atom is read, because the union holds a number for properties
    // of the other types. A property that is missing or no atom gives an empty string.
    if (FT_Get_BDF_Property(face, name, &property) != 0 ||
        property.type != BDF_PROPERTY_TYPE_ATOM || property.u.atom == nullptr) {
        return {};
    }
    return property.u.atom;
}

// Windows English first, then any Windows or Unicode name (UTF-16BE), then a
// Macintosh Roman one, of which only ASCII is kept.
int nameRank(const FT_SfntName &name) {
    if (name.platform_id == TT_PLATFORM_MICROSOFT) {
        return name.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES ? 4 : 3;
    }
    if (name.platform_id == TT_PLATFORM_APPLE_UNICODE) {
        return 2;
    }
    if (name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == TT_MAC_ID_ROMAN) {
        return 1;
    }
    return 0;
}

std::string nameText(const FT_SfntName &name) {
    std::string text;
    if (name.platform_id == TT_PLATFORM_MACINTOSH) {
        // The name's bytes carry a length and no terminating zero, so string_len bounds the loop.
        for (FT_UInt i = 0; i < name.string_len; ++i) {
            text += name.string[i] < 0x80 ? static_cast<char>(name.string[i]) : '?';
        }
        return text;
    }
    std::u16string units;
    // Stops before a last odd byte, which is half a unit. The high byte comes first: 0x4E, 0x2D
    // make 0x4E2D.
    for (FT_UInt i = 0; i + 1 < name.string_len; i += 2) {
        units += static_cast<char16_t>(name.string[i] << 8 | name.string[i + 1]);
    }
    return text_encoding::toUtf8(units);
}

std::string sfntName(FT_Face face, FT_UShort nameId) {
    int bestRank = 0;
    std::string best;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name{};
        if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != nameId) {
            continue;
        }
        const int rank = nameRank(name);
        // Strictly greater, so the first name of the best rank stays, and names of rank 0, whose
        // encoding nameText does not handle, are never taken.
        if (rank > bestRank) {
            bestRank = rank;
            best = nameText(name);
        }
    }
    return best;
}

FontInfo infoOf(const std::string &path, FT_Face face, long faceCount) {
    FontInfo info;
    info.fileName = path;
    info.familyName = face->family_name != nullptr ? face->family_name : "";
    info.styleName = face->style_name != nullptr ? face->style_name : "";
    info.faceCount = faceCount;
    if (FT_IS_SFNT(face)) {
        info.copyright = sfntName(face, TT_NAME_ID_COPYRIGHT);
        info.license = sfntName(face, TT_NAME_ID_LICENSE);
        info.licenseUrl = sfntName(face, TT_NAME_ID_LICENSE_URL);
    } else {
        // These fonts have no counterpart to the licence URL, so that field stays empty.
        info.copyright = bdfAtom(face, "COPYRIGHT");
        info.license = bdfAtom(face, "NOTICE");
    }
    return info;
}

// Sets the face to the font's strike or outline size and its character map.
FT_Error configureFace(FT_Face face, const Font &font) {
    // A width of 0 tells FreeType to use the height for both.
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

bool configured(FT_Face face, const Font &font, FontError *error) {
    if (const FT_Error failure = configureFace(face, font); failure != 0) {
        FontError refused = fontError(FontFailure::cannotSetSize, freeTypeErrorText(failure));
        refused.sizePx = font.sizePx();
        return fail(error, std::move(refused));
    }
    return true;
}

bool started(FreeTypeFace &face, FontError *error) {
    if (const FT_Error failure = face.start(); failure != 0) {
        return fail(error, fontError(FontFailure::cannotStart, freeTypeErrorText(failure)));
    }
    return true;
}

} // namespace

// Needs a loaded font, since fileBytes() dereferences the shared pointer. FreeType reads those
// bytes in place, so this Font or a copy of it must live as long as the opened face.
bool Font::openFace(FreeTypeFace &opened, FontError *error) const {
    if (!started(opened, error)) {
        return false;
    }
    if (const FT_Error failure = opened.open(fileBytes(), faceIndex()); failure != 0) {
        return fail(error, fontError(FontFailure::cannotReopen, freeTypeErrorText(failure)));
    }
    return configured(opened.get(), *this, error);
}

bool loadFont(const std::string &path, std::string fileBytes, long faceIndex, int sizePx,
              Font *font, FontError *error) {
    // 0 passes the range check because it asks for a bitmap font's only strike, resolved below.
    if (sizePx != 0 && (sizePx < kSmallestSize || sizePx > kLargestSize)) {
        FontError refused = fontError(FontFailure::sizeOutOfRange);
        refused.sizePx = sizePx;
        refused.smallestSize = kSmallestSize;
        refused.largestSize = kLargestSize;
        return fail(error, std::move(refused));
    }
    // Declared before the face that reads it, so that on every return the face is released first.
    // Unpacking works on this buffer in place; the Font later shares it as const.
    auto bytes = std::make_shared<std::string>(std::move(fileBytes));
    if (!unpackFont(*bytes, kLargestUnpackedFont, error)) {
        return false;
    }
    if (bytes->empty()) {
        return fail(error, fontError(FontFailure::emptyFile));
    }
    FreeTypeFace opened;
    if (!started(opened, error)) {
        return false;
    }
    // Face 0 is opened first whatever was asked for, to learn how many faces the file has and to
    // tell a file that is no font from a bad index.
    if (const FT_Error failure = opened.open(*bytes, 0); failure != 0) {
        return fail(error, fontError(FontFailure::notAFont, freeTypeErrorText(failure)));
    }
    const long faceCount = opened.get()->num_faces;
    if (faceIndex < 0 || faceIndex >= faceCount) {
        FontError refused = fontError(FontFailure::noSuchFace);
        refused.faceIndex = faceIndex;
        refused.faceCount = faceCount;
        return fail(error, std::move(refused));
    }
    if (faceIndex != 0) {
        if (const FT_Error failure = opened.open(*bytes, faceIndex); failure != 0) {
            FontError refused = fontError(FontFailure::cannotOpenFace, freeTypeErrorText(failure));
            refused.faceIndex = faceIndex;
            return fail(error, std::move(refused));
        }
    }
    // Taken after the possible second open, which releases the face opened before it.
    const FT_Face face = opened.get();

    if (sizePx == 0) {
        if (FT_IS_SCALABLE(face) || face->num_fixed_sizes != 1) {
            FontError refused = fontError(FontFailure::sizeNeeded);
            refused.outlines = FT_IS_SCALABLE(face);
            refused.strikeSizes = strikeSizesOf(face);
            return fail(error, std::move(refused));
        }
        sizePx = strikePixels(face->available_sizes[0]);
    }
    const int strike = strikeOfSize(face, sizePx);
    if (strike < 0 && !FT_IS_SCALABLE(face)) {
        FontError refused = fontError(FontFailure::noStrikeOfSize);
        refused.sizePx = sizePx;
        refused.strikeSizes = strikeSizesOf(face);
        return fail(error, std::move(refused));
    }
    CharacterMap map = CharacterMap::unicode;
    if (!chooseCharacterMap(face, &map, error)) {
        return false;
    }

    // Built aside and moved into *font at the very end, so a failed load leaves the caller's font
    // as it was.
    Font chosen;
    chosen.bytes = bytes;
    chosen.face = faceIndex;
    chosen.size = sizePx;
    chosen.strike = strike;
    chosen.map = map;
    // Must come before baselineOf, which reads the selected size's metrics and looks glyphs up in
    // the selected map.
    if (!configured(face, chosen, error)) {
        return false;
    }
    chosen.baselineRow = baselineOf(face, strike, map, sizePx);
    chosen.fontInfo = infoOf(path, face, faceCount);
    *font = std::move(chosen);
    return true;
}
