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
    for (std::uint32_t value = 1; value != 0; value <<= 1) {
        for (const std::uint32_t near : {value - 1, value, value + 1, value * 3}) {
            for (std::size_t atLeast = 1; atLeast <= 8; ++atLeast) {
                char expected[16];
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

} // namespace
