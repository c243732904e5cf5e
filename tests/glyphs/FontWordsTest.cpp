// quelmar-font's words for each of the glyph core's font failures, from the
// kind and its data alone: those no test font can bring about are here too.

#include "jobs/font/GlyphWords.h"

#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct WordsCase {
    const char *name;
    std::function<FontError()> make;
    const char *message;
};

void PrintTo(const WordsCase &row, std::ostream *out) {
    *out << row.name;
}

FontError withReason(FontFailure kind) {
    return fontError(kind, "invalid argument");
}

FontError unpacking(UnpackFailure failure, Compression compression) {
    FontError error = fontError(FontFailure::cannotUnpack);
    error.unpackFailure = failure;
    error.compression = compression;
    return error;
}

const WordsCase kWords[] = {
    {"size_out_of_range",
     [] {
         FontError error = fontError(FontFailure::sizeOutOfRange);
         error.sizePx = 300;
         error.smallestSize = 4;
         error.largestSize = 256;
         return error;
     },
     "font.ttf: a size of 300 px is outside 4 to 256"},
    {"empty_file", [] { return fontError(FontFailure::emptyFile); }, "font.ttf: the file is empty"},
    {"freetype_does_not_start", [] { return withReason(FontFailure::cannotStart); },
     "font.ttf: cannot start FreeType: invalid argument"},
    {"not_a_font", [] { return withReason(FontFailure::notAFont); },
     "font.ttf: not a font FreeType reads: invalid argument"},
    {"no_such_face_of_one",
     [] {
         FontError error = fontError(FontFailure::noSuchFace);
         error.faceIndex = 1;
         error.faceCount = 1;
         return error;
     },
     "font.ttf: no face 1: the file holds 1 face (index 0)"},
    {"no_such_face_of_several",
     [] {
         FontError error = fontError(FontFailure::noSuchFace);
         error.faceIndex = 5;
         error.faceCount = 3;
         return error;
     },
     "font.ttf: no face 5: the file holds 3 faces (0 to 2)"},
    {"face_does_not_open",
     [] {
         FontError error = withReason(FontFailure::cannotOpenFace);
         error.faceIndex = 2;
         return error;
     },
     "font.ttf: cannot open face 2: invalid argument"},
    {"size_needed_for_outlines",
     [] {
         FontError error = fontError(FontFailure::sizeNeeded);
         error.outlines = true;
         return error;
     },
     "font.ttf: give a size: the font has outlines"},
    {"size_needed_among_strikes",
     [] {
         FontError error = fontError(FontFailure::sizeNeeded);
         error.strikeSizes = {12, 14, 16};
         return error;
     },
     "font.ttf: give a size: the font has bitmaps of 12, 14, 16 px"},
    {"no_strike_of_the_size",
     [] {
         FontError error = fontError(FontFailure::noStrikeOfSize);
         error.sizePx = 24;
         error.strikeSizes = {12, 16};
         return error;
     },
     "font.ttf: no 24 px bitmaps: the font's sizes are 12, 16 px"},
    {"no_unicode_map", [] { return fontError(FontFailure::noUnicodeMap); },
     "font.ttf: the font has no Unicode character map"},
    {"charset_bytes_escaped",
     [] {
         FontError error = fontError(FontFailure::charsetNotGb);
         error.charsetRegistry = "BIG5\x7F";
         error.charsetEncoding = "\xE4\xB8\xAD";
         return error;
     },
     R"(font.ttf: the font has no Unicode character map, and its charset BIG5\x7F-\xE4\xB8\xAD )"
     "is not GB2312, GBK or GB18030"},
    {"no_character_map", [] { return fontError(FontFailure::noCharacterMap); },
     "font.ttf: the font has no character map"},
    {"size_not_taken",
     [] {
         FontError error = withReason(FontFailure::cannotSetSize);
         error.sizePx = 16;
         return error;
     },
     "font.ttf: cannot set the size to 16 px: invalid argument"},
    {"face_of_a_loaded_font_does_not_open", [] { return withReason(FontFailure::cannotReopen); },
     "font.ttf: cannot open the font: invalid argument"},
    {"font_not_loaded", [] { return fontError(FontFailure::notLoaded); }, "no font loaded"},
    {"half_font_not_loaded",
     [] {
         FontError error = fontError(FontFailure::notLoaded);
         error.fromHalfFont = true;
         return error;
     },
     "no half font loaded"},
    {"cell_of_no_pixels",
     [] {
         FontError error = fontError(FontFailure::unusableCell);
         error.cellWidth = 0;
         error.cellHeight = 12;
         return error;
     },
     "a cell of 0x12 pixels cannot be drawn"},
    {"compressed_file_too_large",
     [] { return unpacking(UnpackFailure::tooLarge, Compression::gzip); },
     "font.ttf: cannot decompress: the file is too large"},
    {"bzip2_not_in_this_freetype",
     [] { return unpacking(UnpackFailure::unreadable, Compression::bzip2); },
     "font.ttf: cannot decompress: this build of FreeType reads no bzip2"},
    {"lzw_header_damaged", [] { return unpacking(UnpackFailure::damagedHeader, Compression::lzw); },
     "font.ttf: cannot decompress: the LZW (.Z) header is damaged"},
    {"unpacks_past_512_mib",
     [] {
         FontError error = unpacking(UnpackFailure::tooManyBytes, Compression::gzip);
         error.limit = std::uint64_t{512} << 20;
         return error;
     },
     "font.ttf: cannot decompress: it unpacks to more than 512 MiB"},
    {"unpacks_past_a_limit_in_bytes",
     [] {
         FontError error = unpacking(UnpackFailure::tooManyBytes, Compression::lzw);
         error.limit = 1000;
         return error;
     },
     "font.ttf: cannot decompress: it unpacks to more than 1000 bytes"},
    {"gzip_truncated", [] { return unpacking(UnpackFailure::gzipTruncated, Compression::gzip); },
     "font.ttf: cannot decompress: the gzip data is truncated"},
    {"gzip_size_wrong",
     [] {
         FontError error = unpacking(UnpackFailure::gzipSizeWrong, Compression::gzip);
         error.unpackedSize = 70;
         error.trailerSize = 100;
         return error;
     },
     "font.ttf: cannot decompress: the gzip data is damaged or truncated: it unpacks to 70 bytes "
     "where its trailer gives 100"},
    {"gzip_checksum", [] { return unpacking(UnpackFailure::gzipChecksum, Compression::gzip); },
     "font.ttf: cannot decompress: the gzip data is damaged: its checksum does not match"},
    {"bzip2_empty", [] { return unpacking(UnpackFailure::damagedOrEmpty, Compression::bzip2); },
     "font.ttf: cannot decompress: the bzip2 data is damaged or empty"},
    {"compressed_thrice",
     [] { return unpacking(UnpackFailure::compressedThrice, Compression::gzip); },
     "font.ttf: cannot decompress: it is compressed more than twice"},
};

class FontFailureWordsTest : public testing::TestWithParam<WordsCase> {};

TEST_P(FontFailureWordsTest, sayWhatFailedAfterTheFile) {
    const WordsCase &row = GetParam();
    EXPECT_EQ(fontFailureText("font.ttf", row.make()), row.message);
}

INSTANTIATE_TEST_SUITE_P(Fonts, FontFailureWordsTest, testing::ValuesIn(kWords), nameOfRow);

} // namespace
