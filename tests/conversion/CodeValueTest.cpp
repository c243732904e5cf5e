/*
 * Checks how UTF-16 units become GBK codes, how those codes are written in hex and which of them
 * are refused. CodeOf gives a signed value and gbkCodeOf the same 16 bits unsigned; tables pin
 * chosen characters, and a loop over all 65536 units ties the two together. HexText and IsRefused
 * take the signed value, so their tests include negative codes.
 */
#include "conversion/CodeValue.h"

#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

struct CharacterCase {
    const char *name;
    char16_t character;
    // Double-byte codes come out negative: 中 is 0xD6D0, which is 54992, and 54992 - 65536 =
    // -10544. Rows that give the hex form need the cast, as the number is above the largest
    // positive CodeValue.
    CodeValue code;
    std::u16string_view hex;
    bool refused;
};

void PrintTo(const CharacterCase &row, std::ostream *out) {
    *out << row.name;
}

// Characters that the code page lacks become 63, the code of '?'. That lies within the refused
// range, so they are refused along with a real question mark. Each half of a surrogate pair is
// looked up as a unit of its own and ends the same way.
const CharacterCase kCharacterCases[] = {
    {"zhong", u'中', -10544, u"D6D0", false},
    {"wen", u'文', -12604, u"CEC4", false},
    {"fullwidth_comma", u'，', static_cast<CodeValue>(0xA3AC), u"A3AC", false},
    {"fullwidth_letter_a", u'Ａ', static_cast<CodeValue>(0xA3C1), u"A3C1", false},
    {"nul", u'\0', 0, u"0", false},
    {"tab", u'\t', 9, u"9", false},
    {"line_feed", u'\n', 10, u"A", false},
    {"carriage_return", u'\r', 13, u"D", false},
    {"space", u' ', 32, u"20", false},
    {"exclamation_mark", u'!', 33, u"21", false},
    {"slash", u'/', 47, u"2F", false},
    {"digit_zero", u'0', 48, u"30", false},
    {"digit_one", u'1', 49, u"31", true},
    {"digit_nine", u'9', 57, u"39", true},
    {"colon", u':', 58, u"3A", true},
    {"at_sign", u'@', 64, u"40", true},
    {"upper_a", u'A', 65, u"41", true},
    {"grave_accent", u'`', 96, u"60", true},
    {"lower_a", u'a', 97, u"61", true},
    {"lower_y", u'y', 121, u"79", true},
    {"lower_z", u'z', 122, u"7A", false},
    {"tilde", u'~', 126, u"7E", false},
    {"delete", u'\x7F', 127, u"7F", false},
    {"euro_sign", u'€', 128, u"80", false},
    {"private_use_f8f5_single_byte_ff", u'\xF8F5', 255, u"FF", false},
    {"user_defined_area_e000", u'\xE000', static_cast<CodeValue>(0xAAA1), u"AAA1", false},
    {"question_mark", u'?', 63, u"3F", true},
    // Nothing in the code page: all become '?'.
    {"cjk_extension_a", u'\x3400', 63, u"3F", true},
    {"emoji_high_surrogate", u'\xD83D', 63, u"3F", true},
    {"emoji_low_surrogate", u'\xDE00', 63, u"3F", true},
    {"zero_width_space", u'\x200B', 63, u"3F", true},
    {"latin1_c_cedilla_best_fit_only", u'\x00C7', 63, u"3F", true},
    {"c1_control_0080", u'\x0080', 63, u"3F", true},
};

class CharacterCode : public testing::TestWithParam<CharacterCase> {};

TEST_P(CharacterCode, hasItsCodePageCodeHexAndVerdict) {
    const CharacterCase &c = GetParam();
    // A text of one unit, so position 1 is its only character.
    const std::u16string text(1, c.character);
    EXPECT_EQ(CodeOf(text, 1), c.code);
    EXPECT_EQ(HexText(CodeOf(text, 1)), c.hex);
    EXPECT_EQ(IsRefused(CodeOf(text, 1)), c.refused);
}

INSTANTIATE_TEST_SUITE_P(Characters, CharacterCode, testing::ValuesIn(kCharacterCases), nameOfRow);

TEST(CharacterCode, positionIsOneBased) {
    const std::u16string text = u"中文 ";
    EXPECT_EQ(CodeOf(text, 1), -10544);
    EXPECT_EQ(CodeOf(text, 2), -12604);
    EXPECT_EQ(CodeOf(text, 3), 32);
}

struct UnitCodeCase {
    const char *name;
    char16_t unit;
    std::uint16_t code;
    // True for codes above 0xFF. The euro sign at 0x80 and the unit at 0xFF are therefore still
    // single bytes.
    bool doubleByte;
};

void PrintTo(const UnitCodeCase &row, std::ostream *out) {
    *out << row.name;
}

// The highest single bytes (0x80, 0xFF) and the lowest double byte (0x8140)
// stand either side of the line between them.
const UnitCodeCase kUnitCodeCases[] = {
    {"zhong_d6d0", u'中', 0xD6D0, true},
    {"lowest_double_byte_8140", u'\x4E02', 0x8140, true},
    {"gbk_extension_zhe_86b4", u'喆', 0x86B4, true},
    {"user_defined_area_e000_aaa1", u'\xE000', 0xAAA1, true},
    {"nul_00", u'\0', 0x00, false},
    {"upper_a_41", u'A', 0x41, false},
    {"euro_sign_single_byte_80", u'€', 0x80, false},
    {"private_use_f8f5_single_byte_ff", u'\xF8F5', 0xFF, false},
    {"lone_high_surrogate_question_mark", u'\xD800', 0x3F, false},
};

class UnitCode : public testing::TestWithParam<UnitCodeCase> {};

TEST_P(UnitCode, isItsBytesHighToLowAndDoubleByteAboveFf) {
    EXPECT_EQ(gbkCodeOf(GetParam().unit), GetParam().code);
    EXPECT_EQ(isDoubleByte(gbkCodeOf(GetParam().unit)), GetParam().doubleByte);
}

INSTANTIATE_TEST_SUITE_P(Units, UnitCode, testing::ValuesIn(kUnitCodeCases), nameOfRow);

TEST(UnitCode, isTheCodeValuesPatternAndDoubleByteExactlyWhereItIsNegative) {
    // The counter is wider than 16 bits, because a 16-bit one would wrap from 0xFFFF to 0 and the
    // loop would not end.
    for (std::uint32_t value = 0; value <= 0xFFFF; ++value) {
        const auto unit = static_cast<char16_t>(value);
        const CodeValue code = CodeOf(std::u16string_view(&unit, 1), 1);
        // ASSERT ends the test at the first unit that differs, where EXPECT could report
        // thousands.
        ASSERT_EQ(gbkCodeOf(unit), static_cast<std::uint16_t>(code)) << "unit " << value;
        // The two agree because single-byte codes stop at 0xFF, while double-byte ones start at
        // 0x8140 and so have the top bit set, which is the sign bit of a CodeValue.
        ASSERT_EQ(isDoubleByte(gbkCodeOf(unit)), code < 0) << "unit " << value;
    }
}

// Negative values print as their 16-bit pattern, so -1 gives FFFF and not a minus sign or more
// digits.
TEST(HexText, writesTheSixteenBitPatternWithoutLeadingZeros) {
    EXPECT_EQ(HexText(-1), u"FFFF");
    EXPECT_EQ(HexText(-32768), u"8000");
    EXPECT_EQ(HexText(0x100), u"100");
    EXPECT_EQ(HexText(0x0FFF), u"FFF");
    EXPECT_EQ(HexText(32767), u"7FFF");
    EXPECT_EQ(HexText(15), u"F");
}

// Refused are 49 to 121, from '1' to 'y'. The bounds 48 and 122 are outside, so '0' and 'z' pass,
// and so do the negative codes of double-byte characters.
TEST(IsRefused, boundsAreStrictAndSigned) {
    EXPECT_FALSE(IsRefused(48));
    EXPECT_TRUE(IsRefused(49));
    EXPECT_TRUE(IsRefused(121));
    EXPECT_FALSE(IsRefused(122));
    EXPECT_FALSE(IsRefused(-32768));
    EXPECT_FALSE(IsRefused(-1));
}

} // namespace
