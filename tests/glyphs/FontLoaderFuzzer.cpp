// Any bytes as a font file: as they are, spliced into or cut from a small
// BDF font, and wrapped in the compressed forms the loader unpacks. Loading
// must not crash: it fails with an error of the file, which quelmar-font
// words naming it, or gives a font whose glyphs draw or fail each with its
// error.

#include "glyphs/Font.h"
#include "glyphs/GlyphRendering.h"
#include "jobs/font/GlyphWords.h"
#include "tests/glyphs/CompressedFiles.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// A and 中 at their Unicode ENCODING, in a charset FreeType maps to Unicode.
constexpr std::string_view kBdf =
    "STARTFONT 2.1\n"
    "FONT -quelmar-fuzz-medium-r-normal--16-160-75-75-c-80-ISO10646-1\n"
    "SIZE 16 75 75\n"
    "FONTBOUNDINGBOX 16 16 0 -2\n"
    "STARTPROPERTIES 4\n"
    "CHARSET_REGISTRY \"ISO10646\"\n"
    "CHARSET_ENCODING \"1\"\n"
    "FONT_ASCENT 14\n"
    "FONT_DESCENT 2\n"
    "ENDPROPERTIES\n"
    "CHARS 2\n"
    "STARTCHAR A\n"
    "ENCODING 65\n"
    "SWIDTH 500 0\n"
    "DWIDTH 8 0\n"
    "BBX 8 4 0 0\n"
    "BITMAP\n18\n24\n7E\n42\n"
    "ENDCHAR\n"
    "STARTCHAR uni4E2D\n"
    "ENCODING 20013\n"
    "SWIDTH 1000 0\n"
    "DWIDTH 16 0\n"
    "BBX 16 3 0 4\n"
    "BITMAP\n0180\n3FFC\n0180\n"
    "ENDCHAR\n"
    "ENDFONT\n";

std::string fontBytes(unsigned base, const std::string &data) {
    const std::size_t at =
        data.empty() ? 0 : static_cast<unsigned char>(data[0]) * kBdf.size() / 256;
    switch (base) {
    case 1:
        return std::string(kBdf.substr(0, at)) + data + std::string(kBdf.substr(at));
    case 2:
        return std::string(kBdf.substr(0, at));
    default:
        return data;
    }
}

std::string wrapped(unsigned form, std::string bytes) {
    switch (form) {
    case 1:
        return gzipStored(bytes);
    case 2:
        return gzipStored(gzipStored(bytes));
    case 3:
        return gzipStored(gzipStored(gzipStored(bytes)));
    case 4:
        return lzwCompressed(bytes);
    case 5:
        return gzipStored(lzwCompressed(bytes));
    default:
        return bytes;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const unsigned choice = data[0];
    const std::string rest(reinterpret_cast<const char *>(data + 1), size - 1);
    std::string bytes = wrapped((choice >> 2) & 7, fontBytes(choice & 3, rest));
    const int sizePx = (choice & 0x20) != 0 ? 0 : 16;
    const long face = (choice & 0x40) != 0 ? 1 : 0;
    Font font;
    FontError error;
    const bool loaded = loadFont("fuzz.font", std::move(bytes), face, sizePx, &font, &error);
    require(loaded == font.loaded());
    require(loaded == (error == FontError{}));
    if (!loaded) {
        require(fontFailureText("fuzz.font", error).starts_with("fuzz.font: "));
        return 0;
    }
    const GlyphCharacter characters[] = {
        {U'中', 0xD6D0}, {U'A', 0x41}, {U' ', 0x20}, {U'喆', 0x86B4}};
    RenderOptions options;
    options.threads = 1;
    options.keepPictures = true;
    options.crop = (choice & 0x80) != 0;
    RenderedGlyphs rendered;
    const bool drawn = renderGlyphs(font, characters, options, &rendered);
    require(drawn == (rendered.failure == RenderFailure::none));
    require(rendered.failure == RenderFailure::none || rendered.failure == RenderFailure::glyphs);
    require(rendered.errors.size() == rendered.errorCount);
    require(rendered.pictures.size() == std::size(characters));
    for (const GlyphError &glyphError : rendered.errors) {
        require(glyphError.index < std::size(characters));
        require(glyphError.fontFile == "fuzz.font");
    }
    return 0;
}
