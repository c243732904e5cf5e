#include "glyphs/FreeTypeSupport.h"

#include <cstdio>

std::string freeTypeErrorText(FT_Error error) {
    // FreeType carries its own texts only when built with FT_CONFIG_OPTION_ERROR_STRINGS.
    if (const char *text = FT_Error_String(error)) {
        return text;
    }
    switch (error) {
    case FT_Err_Cannot_Open_Resource:
        return "cannot open resource";
    case FT_Err_Unknown_File_Format:
        return "unknown file format";
    case FT_Err_Invalid_File_Format:
        return "broken file";
    case FT_Err_Invalid_Argument:
        return "invalid argument";
    case FT_Err_Unimplemented_Feature:
        return "unimplemented feature";
    case FT_Err_Invalid_Table:
        return "broken table";
    case FT_Err_Invalid_Offset:
        return "broken offset within table";
    case FT_Err_Array_Too_Large:
        return "array allocation size too large";
    case FT_Err_Invalid_Glyph_Index:
        return "invalid glyph index";
    case FT_Err_Invalid_Pixel_Size:
        return "invalid pixel size";
    case FT_Err_Invalid_Outline:
        return "invalid outline";
    case FT_Err_Invalid_Composite:
        return "invalid composite glyph";
    case FT_Err_Cannot_Render_Glyph:
        return "cannot render this glyph format";
    case FT_Err_Invalid_Stream_Operation:
    case FT_Err_Invalid_Stream_Read:
    case FT_Err_Invalid_Stream_Seek:
        return "file ends early";
    case FT_Err_Out_Of_Memory:
        return "out of memory";
    case FT_Err_Syntax_Error:
        return "syntax error";
    default:
        break;
    }
    char text[32];
    std::snprintf(text, sizeof text, "FreeType error 0x%02X", static_cast<unsigned>(error));
    return text;
}

FT_Error openMemoryFace(FT_Library library, const std::string &bytes, long index,
                        FaceHandle &face) {
    FT_Face opened = nullptr;
    const FT_Error failure =
        FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte *>(bytes.data()),
                           static_cast<FT_Long>(bytes.size()), index, &opened);
    face.reset(opened);
    return failure;
}
