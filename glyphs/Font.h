#pragma once

#include "glyphs/FontError.h"

#include <memory>
#include <string>
#include <vector>

// Where a font keeps a character's glyph.
enum class CharacterMap {
    unicode,  // the font's Unicode charmap, by code point
    gb2312Gl, // a GB2312 bitmap font (CHARSET_ENCODING "0"): GB code minus 0x8080
    gb2312Gr, // a GB2312 bitmap font of encoding "1": the GB code as it is
    gbk,      // a GBK or GB18030 bitmap font: the GB code as it is
};

// What the caller may print about a font: its name and its terms.
struct FontInfo {
    std::string fileName; // as given to loadFont
    std::string familyName;
    std::string styleName;
    std::string copyright;  // TrueType/OpenType name 0, BDF/PCF COPYRIGHT
    std::string license;    // name 13 (licence description), BDF/PCF NOTICE
    std::string licenseUrl; // name 14
    long faceCount = 0;     // faces in the file (a TTC/OTC holds several)
};

class FreeTypeFace;

// A font file read into memory, one face of it and a pixel size. Copies
// share the one copy of the file, so each thread opens its own FreeType face
// over it.
class Font {
public:
    Font() = default;

    bool loaded() const { return bytes != nullptr; }
    const FontInfo &info() const { return fontInfo; }
    // The cell height.
    int sizePx() const { return size; }
    // True when the face has no bitmap strike of this size and its outlines
    // are rendered instead.
    bool fromOutlines() const { return strike < 0; }
    // Rows from a cell's top to the baseline every glyph of the font sits on.
    int baseline() const { return baselineRow; }

    // For the renderer's FreeType faces.
    const std::string &fileBytes() const { return *bytes; }
    long faceIndex() const { return face; }
    int strikeIndex() const { return strike; } // -1: outlines
    CharacterMap characterMap() const { return map; }
    // Starts a thread's FreeType and opens its face of the font, at the size
    // and with the character map loadFont chose. On failure says why.
    bool openFace(FreeTypeFace &opened, FontError *error) const;

private:
    friend bool loadFont(const std::string &path, std::string fileBytes, long faceIndex, int sizePx,
                         Font *font, FontError *error);

    std::shared_ptr<const std::string> bytes;
    FontInfo fontInfo;
    long face = 0;
    int size = 0;
    int strike = -1;
    int baselineRow = 0;
    CharacterMap map = CharacterMap::unicode;
};

// Loads a BDF, PCF, TrueType or OpenType font from the bytes of its file,
// which the caller has read (a TTC/OTC with the face index; a compressed one
// unpacked first, as unpackFont does), and chooses the face's bitmap strike
// of sizePx pixels, else its outlines at that size. A size of 0 takes a
// bitmap font's only strike. The path only names the file, in the font's
// info and its glyphs' errors. Fails with the error's kind and data.
bool loadFont(const std::string &path, std::string fileBytes, long faceIndex, int sizePx,
              Font *font, FontError *error);
