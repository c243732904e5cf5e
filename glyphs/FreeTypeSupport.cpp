/*
 * Starts FreeType, opens faces over fonts in memory, and puts its error codes into words.
 * FreeTypeFace takes each raw handle into its owner as soon as FreeType returns it and passes the
 * error code back for the caller to word. freeTypeErrorText is the wording for users: it tries BDF
 * faults, then damage in general, then FreeType's texts or the same few phrases written here.
 * freeTypeOwnText gives FreeType's words alone and ends with the bare code, so every error has
 * some text.
 */
#include "glyphs/FreeTypeSupport.h"

#include <cstdio>

namespace {

// What FreeType's BDF reader found wrong; it names no line.
const char *bdfDamage(FT_Error error) {
    switch (error) {
    case FT_Err_Missing_Font_Field:
        return "it has no FONT line";
    case FT_Err_Missing_Size_Field:
        return "it has no SIZE line";
    case FT_Err_Missing_Fontboundingbox_Field:
        return "it has no FONTBOUNDINGBOX line";
    case FT_Err_Missing_Chars_Field:
        return "it has no CHARS line";
    case FT_Err_Missing_Startchar_Field:
        return "a character does not begin with STARTCHAR";
    case FT_Err_Missing_Encoding_Field:
        return "a character has no ENCODING line";
    case FT_Err_Missing_Bbx_Field:
        return "a character has no BBX line";
    case FT_Err_Bbx_Too_Big:
        return "a character's BBX is larger than the font's FONTBOUNDINGBOX";
    case FT_Err_Corrupted_Font_Header:
        return "its header is damaged or lacks a line";
    case FT_Err_Corrupted_Font_Glyphs:
        return "its characters are damaged or lack a line";
    // Null means the code is not one of the BDF reader's, and freeTypeErrorText goes on to its
    // next test.
    default:
        return nullptr;
    }
}

// Errors of a file that breaks its own format: tables, offsets, outlines or
// data that end early or point nowhere.
bool isDamage(FT_Error error) {
    switch (error) {
    case FT_Err_Invalid_File_Format:
    case FT_Err_Invalid_Table:
    case FT_Err_Invalid_Offset:
    case FT_Err_Invalid_Outline:
    case FT_Err_Invalid_Composite:
    case FT_Err_Syntax_Error:
    case FT_Err_Stack_Underflow:
        return true;
    default:
        break;
    }
    // The two ranges, stream and frame errors and then TrueType table errors, rely on FreeType
    // numbering its codes in this order.
    return (error >= FT_Err_Cannot_Open_Stream && error <= FT_Err_Invalid_Frame_Read) ||
           (error >= FT_Err_Table_Missing && error <= FT_Err_Invalid_Post_Table);
}

// FreeType's texts, from its own list of errors, for a build that keeps none.
const char *listedText(FT_Error error) {
#undef FTERRORS_H_
// Including FreeType's error list again, with its include guard undefined, expands it through
// these macros into the body of this function: the start opens a switch, each entry becomes a case
// returning its text, and the end adds the default and closes the brace.
#define FT_ERROR_START_LIST switch (error) {
#define FT_ERRORDEF(e, v, s)                                                                       \
    case v:                                                                                        \
        return s;
#define FT_ERROR_END_LIST                                                                          \
    default:                                                                                       \
        return nullptr;                                                                            \
        }
#include FT_ERRORS_H
}

} // namespace

// Comes before open(), which needs the library, and while no face is held, because the reset
// releases any earlier library.
FT_Error FreeTypeFace::start() {
    FT_Library opened = nullptr;
    const FT_Error failure = FT_Init_FreeType(&opened);
    library.reset(opened);
    return failure;
}

FT_Error FreeTypeFace::open(const std::string &bytes, long index) {
    // The old face goes before the new one is opened, so after a failed open get() does not return
    // the former face.
    face.reset();
    FT_Face opened = nullptr;
    const FT_Error failure =
        FT_New_Memory_Face(library.get(), reinterpret_cast<const FT_Byte *>(bytes.data()),
                           static_cast<FT_Long>(bytes.size()), index, &opened);
    face.reset(opened);
    return failure;
}

std::string freeTypeOwnText(FT_Error error) {
    if (const char *text = FT_Error_String(error)) {
        return text;
    }
    if (const char *text = listedText(error)) {
        return text;
    }
    // 17 characters of text, at most 8 hexadecimal digits of a 32-bit code and the final zero make
    // 26, within the 32. Code 2 reads "FreeType error 0x02".
    char text[32];
    std::snprintf(text, sizeof text, "FreeType error 0x%02X", static_cast<unsigned>(error));
    return text;
}

std::string freeTypeErrorText(FT_Error error) {
    if (const char *what = bdfDamage(error)) {
        return std::string("a damaged BDF file: ") + what;
    }
    if (isDamage(error)) {
        return "the font is damaged or truncated (FreeType: " + freeTypeOwnText(error) + ")";
    }
    // FreeType carries its own texts only when built with FT_CONFIG_OPTION_ERROR_STRINGS.
    if (const char *text = FT_Error_String(error)) {
        return text;
    }
    // Reached when FreeType was built without texts; these common errors then read the same on
    // every such build, and the rest fall through to the listed text or the number.
    switch (error) {
    case FT_Err_Cannot_Open_Resource:
        return "cannot open resource";
    case FT_Err_Unknown_File_Format:
        return "unknown file format";
    case FT_Err_Invalid_Argument:
        return "invalid argument";
    case FT_Err_Unimplemented_Feature:
        return "unimplemented feature";
    case FT_Err_Array_Too_Large:
        return "array allocation size too large";
    case FT_Err_Invalid_Glyph_Index:
        return "invalid glyph index";
    case FT_Err_Invalid_Pixel_Size:
        return "invalid pixel size";
    case FT_Err_Cannot_Render_Glyph:
        return "cannot render this glyph format";
    case FT_Err_Out_Of_Memory:
        return "out of memory";
    default:
        break;
    }
    return freeTypeOwnText(error);
}
