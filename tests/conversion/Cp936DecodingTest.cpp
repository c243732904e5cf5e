/*
 * Checks Cp936Decoding against two other readings of the code page, the published table and
 * glibc's converter, and then checks its decode method on short byte strings. Both comparisons
 * walk through the codes, count the mismatches and report at most twenty of them. Each is skipped
 * when its reference is absent on the machine, so a run without failures may have compared
 * nothing. The lead byte range and the decode cases need no outside reference.
 */
#include "conversion/Cp936Decoding.h"
#include "tests/conversion/BestFitTable.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#if __has_include(<iconv.h>)
#include "tests/conversion/GlibcDecoder.h"
#endif

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string codeText(std::uint32_t code) {
    // Room for 0x, four digits and the terminating null, seven characters in all, as long as the
    // code fits in 16 bits.
    char text[8];
    std::snprintf(text, sizeof text, code > 0xFF ? "0x%04X" : "0x%02X", code);
    return text;
}

std::string unitText(std::optional<char16_t> unit) {
    if (!unit) {
        return "no code";
    }
    char text[8];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(*unit));
    return text;
}

TEST(Cp936Decoding, decodesEveryCodeAsMicrosoftsPublishedTable) {
    std::ifstream reference(QUELMAR_REFERENCE_TABLE, std::ios::binary);
    if (!reference) {
        GTEST_SKIP() << "reference table not found at " << QUELMAR_REFERENCE_TABLE
                     << "; the full comparison did not run";
    }
    // Turns unit to bytes around into code to unit. No two units can share a code here, since a
    // round-trip mapping requires the code to decode to that very unit.
    std::map<std::uint32_t, char16_t> unitOfCode;
    for (const auto &[unit, bytes] : roundTripMappings(reference)) {
        unitOfCode[bytes] = static_cast<char16_t>(unit);
    }
    // Stops at a badly read file, which would otherwise show up as thousands of decoding
    // mismatches.
    ASSERT_GT(unitOfCode.size(), 24000u) << "reference table did not parse";
    const Cp936Decoding &decoding = Cp936Decoding::instance();
    int mismatches = 0;
    // The counter is wider than 16 bits because a 16-bit one would wrap at 0xFFFF and never end
    // the loop.
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
        const auto found = unitOfCode.find(code);
        const std::optional<char16_t> expected =
            found == unitOfCode.end() ? std::nullopt : std::optional(found->second);
        const std::optional<char16_t> actual = decoding.unitOf(static_cast<std::uint16_t>(code));
        // The count rises only on a mismatch, and goes on past the twenty that are reported.
        if (actual != expected && ++mismatches <= 20) {
            ADD_FAILURE() << codeText(code) << ": decoded " << unitText(actual) << ", reference "
                          << unitText(expected);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(Cp936Decoding, leadBytesAreThePublishedRange) {
    // bestfit936.txt: DBCSRANGE, lead bytes 0x81 to 0xFE.
    const Cp936Decoding &decoding = Cp936Decoding::instance();
    for (unsigned byte = 0; byte <= 0xFF; ++byte) {
        EXPECT_EQ(decoding.isLeadByte(static_cast<unsigned char>(byte)),
                  byte >= 0x81 && byte <= 0xFE)
            << codeText(byte);
    }
}

#if __has_include(<iconv.h>)
// glibc's CP936 converter, a second reading of the code page: the unit the
// code's bytes decode to, when they decode to exactly one.
class GlibcCp936 {
public:
    bool opened() const { return decoder.opened(); }

    std::optional<char16_t> unitOf(std::uint16_t code) {
        const std::optional<std::string> decoded = decoder.decode(code);
        // Two bytes are one UTF-16 unit; a surrogate pair or several characters take four or more
        // and count as no unit.
        if (!decoded || decoded->size() != 2) {
            return std::nullopt;
        }
        // Little-endian, so the bytes 2D 4E make 0x4E2D. The casts keep bytes from 0x80 up from
        // being sign-extended into the other half.
        return static_cast<char16_t>(static_cast<unsigned char>((*decoded)[1]) << 8 |
                                     static_cast<unsigned char>((*decoded)[0]));
    }

private:
    GlibcDecoder decoder{"UTF-16LE", "CP936"};
};
#else
// No iconv in this C library (MinGW): the comparison cannot run.
class GlibcCp936 {
public:
    // Makes the comparison skip itself; unitOf is there so that the test compiles.
    bool opened() const { return false; }
    std::optional<char16_t> unitOf(std::uint16_t) { return std::nullopt; }
};
#endif

// Where Windows and glibc read the code page differently: in every case
// Windows decodes the code to a private use character and glibc refuses it.
struct GlibcDifference {
    const char *reason;
    char16_t firstUnit; // the differences are exactly the units from first to last
    char16_t lastUnit;
    std::uint16_t firstCode; // and these codes decode to the first and last unit
    std::uint16_t lastCode;
};

const GlibcDifference kGlibcDifferences[] = {
    {"Windows reads the single byte 0xFF as U+F8F5", 0xF8F5, 0xF8F5, 0xFF, 0xFF},
    {"user-defined area AAA1-AFFE", 0xE000, 0xE233, 0xAAA1, 0xAFFE},
    {"user-defined area F8A1-FEFE", 0xE234, 0xE4C5, 0xF8A1, 0xFEFE},
    {"user-defined area A140-A7A0", 0xE4C6, 0xE765, 0xA140, 0xA7A0},
    {"cells GBK leaves empty in rows A2-A9, D7FA-D7FE and FE50-FEA0", 0xE766, 0xE864, 0xA2AB,
     0xFEA0},
};

TEST(Cp936Decoding, agreesWithGlibcsCp936ApartFromItsKnownDifferences) {
    GlibcCp936 glibc;
    if (!glibc.opened()) {
        GTEST_SKIP() << "iconv has no CP936 converter here; the comparison did not run";
    }
    const Cp936Decoding &decoding = Cp936Decoding::instance();
    std::vector<std::size_t> differencesFound(std::size(kGlibcDifferences));
    int unexplained = 0;
    const auto compare = [&](std::uint32_t code) {
        const auto bits = static_cast<std::uint16_t>(code);
        const std::optional<char16_t> ours = decoding.unitOf(bits);
        const std::optional<char16_t> theirs = glibc.unitOf(bits);
        if (ours == theirs) {
            return;
        }
        for (std::size_t row = 0; row < std::size(kGlibcDifferences); ++row) {
            const GlibcDifference &known = kGlibcDifferences[row];
            // A row excuses a code only when glibc refuses it and our unit lies in the row's
            // range; two different units are never excused.
            if (!theirs && ours && *ours >= known.firstUnit && *ours <= known.lastUnit) {
                ++differencesFound[row];
                return;
            }
        }
        if (++unexplained <= 20) {
            ADD_FAILURE() << codeText(code) << ": decoded " << unitText(ours) << ", glibc "
                          << unitText(theirs);
        }
    };
    for (std::uint32_t code = 0; code <= 0xFF; ++code) {
        compare(code);
    }
    // 0x0100 to 0x80FF and 0xFF00 to 0xFFFF are left out, since their high byte is not a lead
    // byte.
    for (std::uint32_t code = 0x8100; code <= 0xFEFF; ++code) {
        compare(code);
    }
    EXPECT_EQ(unexplained, 0);
    for (std::size_t row = 0; row < std::size(kGlibcDifferences); ++row) {
        const GlibcDifference &known = kGlibcDifferences[row];
        // The count must match exactly: AAA1-AFFE covers U+E000 to U+E233, so 0xE233 - 0xE000 + 1
        // = 564 codes, six rows of 94. A known difference that disappears fails the test too.
        EXPECT_EQ(differencesFound[row], std::size_t{known.lastUnit} - known.firstUnit + 1u)
            << known.reason;
        // The count alone would not notice codes swapped within the range, so both ends are
        // pinned.
        EXPECT_EQ(decoding.unitOf(known.firstCode), known.firstUnit) << known.reason;
        EXPECT_EQ(decoding.unitOf(known.lastCode), known.lastUnit) << known.reason;
    }
}

struct DecodeCase {
    const char *name;
    std::string_view bytes;
    std::u16string decoded;
    std::size_t read; // where the first sequence that is no code starts
};

void PrintTo(const DecodeCase &row, std::ostream *out) {
    *out << row.name;
}

// Codes from Microsoft's published table of the code page.
const DecodeCase kDecodeCases[] = {
    {"ascii_and_ideographs", "LCD\xD6\xD0\xCE\xC4", u"LCD中文", 7},
    {"euro_and_extension", "\x80\x86\xB4", u"€喆", 3},
    {"trail_byte_backslash", "\xDF\x5C\\", u"運\\", 3},
    {"lowest_and_highest_double_byte_codes", "\x81\x40\xFE\xFE", u"丂\uE4C5", 4},
    {"stops_at_lead_byte_before_space", "\xD6\xD0\x81 x", u"中", 2},
    {"stops_at_lead_byte_before_0x7F", "a\xB0\x7F", u"a", 1},
    {"stops_at_lead_byte_before_0xFF", "a\xB0\xFF", u"a", 1},
    {"stops_at_lead_byte_before_digit", "\xB0\x39", u"", 0},
    {"stops_at_lead_byte_at_the_end", "\xD6\xD0\xD6", u"中", 2},
    {"empty", "", u"", 0},
};

class Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, writesOneUnitACodeUpToTheFirstSequenceThatIsNoCode) {
    const DecodeCase &row = GetParam();
    // One unit of room past the bytes' count, which must stay as it was.
    std::u16string out(row.bytes.size() + 1, u'#');
    // decode writes through a bare pointer into a buffer the caller has sized; a code takes at
    // least one byte, so as many units as bytes are enough.
    const Cp936Decoding::Progress progress =
        Cp936Decoding::instance().decode(row.bytes, out.data());
    EXPECT_EQ(out.substr(0, progress.written), row.decoded);
    EXPECT_EQ(progress.read, row.read);
    EXPECT_EQ(out.back(), u'#');
}

INSTANTIATE_TEST_SUITE_P(Bytes, Decode, testing::ValuesIn(kDecodeCases), nameOfRow);

} // namespace
