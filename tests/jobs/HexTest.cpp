/*
 * Checks hexadecimal writing and reading against tables and against printf. The writing tests
 * cover padding, upper case and the 0x prefix; the reading test covers digits of both cases and
 * the characters right beside their ranges. A table row goes through one call, while the printf
 * comparison walks the whole width of a 32-bit value.
 */
#include "jobs/Hex.h"

#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

// The digits the C files and the messages are written with, beside
// printf's %X, which they replace.
namespace {

struct DigitsCase {
    const char *name;
    std::uint32_t value;
    // The least number of digits: a longer value is not cut, and padding ends at eight, so 12
    // still gives "00000001".
    std::size_t atLeast;
    const char *digits;
};

void PrintTo(const DigitsCase &row, std::ostream *out) {
    *out << row.name;
}

const DigitsCase kDigits[] = {
    {"zero_is_one_digit", 0, 1, "0"},
    {"no_leading_zeros", 0x0FFF, 1, "FFF"},
    {"double_byte_code", 0xD6D0, 1, "D6D0"},
    {"upper_case", 0xabcdef, 1, "ABCDEF"},
    {"padded_to_a_byte", 0xA, 2, "0A"},
    {"padded_to_a_code_point", 0x41, 4, "0041"},
    {"longer_than_its_padding", 0x1F600, 4, "1F600"},
    {"all_eight", 0xFFFFFFFF, 1, "FFFFFFFF"},
    {"padding_stops_at_eight", 0x1, 12, "00000001"},
};

class Digits : public testing::TestWithParam<DigitsCase> {};

TEST_P(Digits, WrittenInUpperCaseToTheirPadding) {
    EXPECT_EQ(hexDigits(GetParam().value, GetParam().atLeast), GetParam().digits);
}

INSTANTIATE_TEST_SUITE_P(Values, Digits, testing::ValuesIn(kDigits), nameOfRow);

TEST(Digits, SameAsPrintfForEveryWidthOfValue) {
    // The one bit moves left until it falls off the top, which leaves 0 and ends the loop after 32
    // values.
    for (std::uint32_t value = 1; value != 0; value <<= 1) {
        // The numbers on both sides of a power of two are where the count of digits changes: 0xF
        // has one, 0x10 two. Unsigned arithmetic wraps, so the products at the top are still valid
        // values.
        for (const std::uint32_t near : {value - 1, value, value + 1, value * 3}) {
            // Ends at 8 because printf would go on padding past it where hexDigits stops.
            for (std::size_t atLeast = 1; atLeast <= 8; ++atLeast) {
                char expected[16];
                // The star takes its width as an int and %X an unsigned int, hence the casts.
                std::snprintf(expected, sizeof expected, "%0*X", static_cast<int>(atLeast),
                              static_cast<unsigned>(near));
                EXPECT_EQ(hexDigits(near, atLeast), expected) << near << " " << atLeast;
            }
        }
    }
}

TEST(Bytes, AppendedWithAndWithoutTheirPrefix) {
    std::string text = "{";
    appendHexByte(text, 0x00);
    text += ',';
    appendHexByte(text, 0xD6);
    text += ',';
    appendHexDigits(text, 0x0F);
    EXPECT_EQ(text, "{0x00,0xD6,0F");
}

struct DigitCase {
    const char *name;
    char16_t character;
    int value;
};

void PrintTo(const DigitCase &row, std::ostream *out) {
    *out << row.name;
}

// The last rows catch a character cut to its low byte: U+0131 ends in 0x31, which is '1', and must
// still give -1.
const DigitCase kReadDigits[] = {
    {"zero", u'0', 0},
    {"nine", u'9', 9},
    {"upper_a", u'A', 10},
    {"upper_f", u'F', 15},
    {"lower_a", u'a', 10},
    {"lower_f", u'f', 15},
    {"past_nine", u':', -1},
    {"before_zero", u'/', -1},
    {"past_upper_f", u'G', -1},
    {"past_lower_f", u'g', -1},
    {"before_upper_a", u'@', -1},
    {"before_lower_a", u'`', -1},
    {"full_width_one", u'１', -1},
    {"latin_1_byte", u'\u00C1', -1},
    {"low_byte_a_digit", u'\u0131', -1},
};

class ReadDigits : public testing::TestWithParam<DigitCase> {};

TEST_P(ReadDigits, ValueOfEitherCaseAndNoneForAnythingElse) {
    EXPECT_EQ(hexDigit(GetParam().character), GetParam().value);
    // Characters from 0x100 up do not fit in a byte, so they have no char form to try.
    if (GetParam().character < 0x100) {
        // A byte of an option's value, negative as a char past 0x7F, gives the same.
        const auto byte = static_cast<unsigned char>(GetParam().character);
        EXPECT_EQ(hexDigit(static_cast<char>(byte)), GetParam().value);
    }
}

INSTANTIATE_TEST_SUITE_P(Characters, ReadDigits, testing::ValuesIn(kReadDigits), nameOfRow);

} // namespace
