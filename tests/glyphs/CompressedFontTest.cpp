/*
 * Checks that a font packed in gzip or LZW, once or twice, draws the same glyphs as the plain
 * font, and that nested, damaged or oversized input is refused with the right failure and text.
 * Both groups start from one installed font that unifont() reads and unpacks once, and each table
 * row holds a function that makes its packed bytes. The loading rows go through files in a scratch
 * folder, while the refused rows stay in memory and call loadFont or unpackFont directly.
 */
#include "glyphs/CompressedFont.h"
#include "glyphs/Font.h"
#include "glyphs/GlyphRendering.h"
#include "jobs/font/GlyphWords.h"

#include "tests/glyphs/CompressedFiles.h"
#include "tests/glyphs/GlyphTestSupport.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

std::string readBytes(const char *path) {
    // A file that cannot be opened reads as an empty string, because the iterator then equals the
    // end iterator at once.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Unifont's PCF as Debian ships it (gzip, deflated) and as it unpacks, by a
// stored gzip of the test's own read back through FreeType's gzip module.
struct Unifont {
    std::string gzip;
    std::string plain;
};

const Unifont &unifont() {
    static const Unifont font = [] {
        Unifont read{readBytes(kUnifontPcf.path), {}};
        FontError error;
        read.plain = read.gzip;
        // unpackFont works in place, so it gets a copy and gzip keeps the packed bytes. Clearing
        // on failure makes an empty plain the one sign of it, which the tests assert on.
        if (!unpackFont(read.plain, kLargestUnpackedFont, &error)) {
            read.plain.clear();
        }
        return read;
    }();
    return font;
}

// The characters the loaded forms are compared on: full and half cells.
const GlyphCharacter kCharacters[] = {{U'中', 0xD6D0}, {U'文', 0xCEC4}, {U'喆', 0x86B4},
                                      {U'·', 0xA1A4},  {U'A', 0x41},    {U'g', 0x67}};

// Draws kCharacters from face 0 at 16 pixels. An empty result means failure, so a caller must
// check one side for emptiness before comparing two.
std::vector<std::uint8_t> glyphsOf(const std::string &path, std::string *error) {
    Font font;
    RenderedGlyphs rendered;
    if (!loadFontFile(path, 0, 16, &font, error)) {
        return {};
    }
    if (!renderGlyphs(font, kCharacters, RenderOptions{}, &rendered)) {
        *error = renderFailureText(rendered);
        return {};
    }
    return rendered.bytes;
}

// Fonts written in the test's scratch folder, by their full names.
class FontFolder : public ScratchFolder {
protected:
    std::string write(const std::string &name, const std::string &bytes) const {
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // a loader opens the path.
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return (folder / name).string();
    }
};

struct LoadsCase {
    const char *name;
    const char *file;
    std::string (*make)(const Unifont &);
};

void PrintTo(const LoadsCase &row, std::ostream *out) {
    *out << row.name;
}

// The outermost call makes the outermost layer. font.gzip already has one layer, so a single call
// around it gives two.
const LoadsCase kLoads[] = {
    {"debian_gzip", "unifont.pcf.gz", [](const Unifont &font) { return font.gzip; }},
    {"gzip_inside_gzip", "unifont.pcf.gz.gz",
     [](const Unifont &font) { return gzipStored(font.gzip); }},
    {"lzw", "unifont.pcf.Z", [](const Unifont &font) { return lzwCompressed(font.plain); }},
    {"lzw_inside_gzip", "unifont.pcf.Z.gz",
     [](const Unifont &font) { return gzipStored(lzwCompressed(font.plain)); }},
    {"gzip_inside_lzw", "unifont.pcf.gz.Z",
     [](const Unifont &font) { return lzwCompressed(font.gzip); }},
};

class CompressedFontLoads : public FontFolder, public testing::WithParamInterface<LoadsCase> {};

TEST_P(CompressedFontLoads, withTheGlyphsOfThePlainFont) {
    ASSERT_TRUE(present(kUnifontPcf)) << missingText(kUnifontPcf);
    const LoadsCase &row = GetParam();
    ASSERT_FALSE(unifont().plain.empty());
    std::string error;
    const std::vector<std::uint8_t> plain = glyphsOf(write("unifont.pcf", unifont().plain), &error);
    // Without this check two failed loads, both empty, would compare equal.
    ASSERT_FALSE(plain.empty()) << error;
    EXPECT_EQ(glyphsOf(write(row.file, row.make(unifont())), &error), plain) << error;
}

INSTANTIATE_TEST_SUITE_P(Unifont, CompressedFontLoads, testing::ValuesIn(kLoads), nameOfRow);

struct RefusedCase {
    const char *name;
    std::string (*make)(const Unifont &);
    // 0: through loadFont and its own limit of 512 MiB.
    std::size_t largest;
    // Why, and of which layer.
    UnpackFailure failure;
    Compression compression;
    // The message after "FILE: cannot decompress: ", to its end where end is
    // empty, else from its start and up to its end.
    const char *start;
    const char *end;
};

void PrintTo(const RefusedCase &row, std::ostream *out) {
    *out << row.name;
}

constexpr std::size_t kMebibyte = std::size_t{1} << 20;

std::string truncatedClaiming529Mb(const Unifont &font) {
    std::string cut = font.gzip.substr(0, font.gzip.size() / 2);
    // A gzip trailer ends with the unpacked size, lowest byte first, so these bytes read as
    // 0x1F884E40. That is below 512 MiB (536,870,912), so the claim alone does not pass loadFont's
    // limit. The cut must keep at least four bytes, or size() - 4 would wrap.
    cut.replace(cut.size() - 4, 4, std::string("\x40\x4E\x88\x1F", 4)); // 529,026,624
    return cut;
}

// In the last row 600 << 10 is 614,400 bytes. The outer layer unpacks to slightly more than that
// and the inner one to exactly that, so together they pass 1,228,800 against a limit of 1,048,576.
const RefusedCase kRefused[] = {
    {"three_layers", [](const Unifont &font) { return gzipStored(gzipStored(font.gzip)); }, 0,
     UnpackFailure::compressedThrice, Compression::gzip, "it is compressed more than twice", ""},
    {"truncated_gzip_whose_trailer_claims_529_mb", truncatedClaiming529Mb, 0,
     UnpackFailure::gzipSizeWrong, Compression::gzip,
     "the gzip data is damaged or truncated: it unpacks to ",
     " bytes where its trailer gives 529026624"},
    {"gzip_whose_checksum_is_wrong",
     [](const Unifont &font) {
         std::string file = gzipStored(font.plain);
         // The trailer is four bytes of CRC-32 and four of size, so this flips one bit in the
         // checksum's lowest byte and leaves data and size right.
         file[file.size() - 8] = static_cast<char>(file[file.size() - 8] ^ 1);
         return file;
     },
     0, UnpackFailure::gzipChecksum, Compression::gzip,
     "the gzip data is damaged: its checksum does not match", ""},
    {"gzip_bomb_past_the_limit", [](const Unifont &) { return gzipOfZeros(4 * kMebibyte); },
     kMebibyte, UnpackFailure::tooManyBytes, Compression::gzip, "it unpacks to more than 1 MiB",
     ""},
    {"lzw_bomb_past_the_limit",
     [](const Unifont &) { return lzwCompressed(std::string(4 * kMebibyte, '\0')); }, kMebibyte,
     UnpackFailure::tooManyBytes, Compression::lzw, "it unpacks to more than 1 MiB", ""},
    {"bomb_inside_gzip_past_the_limit",
     [](const Unifont &) { return gzipStored(gzipOfZeros(2 * kMebibyte)); }, kMebibyte,
     UnpackFailure::tooManyBytes, Compression::gzip, "it unpacks to more than 1 MiB", ""},
    // Each layer within the limit, both together past it.
    {"two_layers_together_past_the_limit",
     [](const Unifont &) { return gzipStored(gzipStored(std::string(600 << 10, '\0'))); },
     kMebibyte, UnpackFailure::tooManyBytes, Compression::gzip, "it unpacks to more than 1 MiB",
     ""},
};

class CompressedFontRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(CompressedFontRefused, namingTheFileAndWhy) {
    ASSERT_TRUE(present(kUnifontPcf)) << missingText(kUnifontPcf);
    const RefusedCase &row = GetParam();
    ASSERT_FALSE(unifont().plain.empty());
    std::string bytes = row.make(unifont());
    FontError failure;
    // Only a name for the messages: no such file is written.
    const std::string path = "font.pcf.gz";
    if (row.largest == 0) {
        Font font;
        EXPECT_FALSE(loadFont(path, std::move(bytes), 0, 16, &font, &failure));
        EXPECT_FALSE(font.loaded());
    } else {
        EXPECT_FALSE(unpackFont(bytes, row.largest, &failure));
    }
    EXPECT_EQ(failure.kind, FontFailure::cannotUnpack);
    EXPECT_EQ(failure.unpackFailure, row.failure);
    EXPECT_EQ(failure.compression, row.compression);
    const std::string error = fontFailureText(path, failure);
    const std::string start = path + ": cannot decompress: " + row.start;
    // With an end given, the text between start and end is a byte count that depends on the font,
    // so the test only requires that something stands there.
    if (*row.end == '\0') {
        EXPECT_EQ(error, start);
    } else {
        EXPECT_TRUE(error.starts_with(start)) << error;
        EXPECT_TRUE(error.ends_with(row.end)) << error;
        EXPECT_GT(error.size(), start.size() + std::string_view(row.end).size()) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(Unifont, CompressedFontRefused, testing::ValuesIn(kRefused), nameOfRow);

// Bytes in neither packed form count as success and stay unchanged. One BDF line is enough, as
// unpackFont does not ask for a whole font.
TEST(UncompressedFont, isLeftAsItIs) {
    std::string bytes = "STARTFONT 2.1\n";
    FontError error;
    EXPECT_TRUE(unpackFont(bytes, kLargestUnpackedFont, &error))
        << fontFailureText("font.bdf", error);
    EXPECT_EQ(bytes, "STARTFONT 2.1\n");
}

} // namespace
