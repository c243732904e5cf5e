/*
 * Tests how the window and the console programs treat a text before it is converted: which line
 * breaks they drop and which characters they refuse. A row of expected results serves both front
 * ends, so their differences stand side by side. Two sweeps over all 65536 UTF-16 units then chain
 * the verdicts: windowRefusal is held to IsRefused of the unit's code, and consoleRefusal to
 * windowRefusal.
 */
#include "conversion/InputRules.h"

#include "conversion/TextEncoding.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

// A verdict by its name in a failure's message; beside Refusal, where the
// printer looks for it.
static void PrintTo(Refusal refusal, std::ostream *out) {
    // A value without a case here leaves the switch and is printed as its number, so a verdict
    // added to Refusal still shows up in a failure, though without its name.
    switch (refusal) {
    case Refusal::none:
        *out << "none";
        return;
    case Refusal::showsWrongly:
        *out << "showsWrongly";
        return;
    case Refusal::notInCodePage:
        *out << "notInCodePage";
        return;
    case Refusal::nul:
        *out << "nul";
        return;
    case Refusal::loneSurrogate:
        *out << "loneSurrogate";
        return;
    case Refusal::notInGb2312:
        *out << "notInGb2312";
        return;
    }
    *out << "Refusal " << static_cast<int>(refusal);
}

namespace {

// Each text as the window and as the console programs shape it.
struct LineBreakCase {
    const char *name;
    std::u16string_view input;
    std::u16string_view window;
    std::u16string_view console;
};

void PrintTo(const LineBreakCase &row, std::ostream *out) {
    *out << row.name;
}

// The row with a NUL states its length of 4 because a view made from the bare literal would stop
// at the NUL and test 中 alone.
const LineBreakCase kLineBreakCases[] = {
    {"empty", u"", u"", u""},
    {"no_breaks", u"中文", u"中文", u"中文"},
    {"pairs_between_lines", u"中\r\n文\r\n", u"中文", u"中文"},
    {"only_pairs", u"\r\n\r\n\r\n", u"", u""},
    {"lone_line_feed", u"中\n文", u"中\n文", u"中文"},
    {"lone_carriage_return", u"中\r文", u"中\r文", u"中文"},
    {"line_feed_then_carriage_return", u"\n\r", u"\n\r", u""},
    {"cr_cr_lf_lf_joined_by_removal_not_rescanned", u"中\r\r\n\n文", u"中\r\n文", u"中文"},
    {"carriage_returns_before_pair", u"\r\r\r\n", u"\r\r", u""},
    {"trailing_carriage_return", u"中\r", u"中\r", u"中"},
    {"nul_and_tab_are_characters", std::u16string_view(u"中\0\t文", 4),
     std::u16string_view(u"中\0\t文", 4), std::u16string_view(u"中\0\t文", 4)},
    {"next_line_and_unicode_separators_are_characters", u"中\u0085\u2028\u2029文",
     u"中\u0085\u2028\u2029文", u"中\u0085\u2028\u2029文"},
};

class LineBreakShaping : public testing::TestWithParam<LineBreakCase> {};

// One pass means that a pair formed by a removal stays: in 中 CR CR LF LF 文 the middle CR LF goes,
// the outer CR and LF meet, and the result still holds a CR LF. LF CR is no pair and is kept.
TEST_P(LineBreakShaping, windowDropsEachCrLfPairInOnePass) {
    EXPECT_EQ(removeLineBreaks(GetParam().input), GetParam().window);
}

// Order and pairing do not matter here, so the same LF CR row comes out empty, and no row's
// console text holds a CR or LF.
TEST_P(LineBreakShaping, consoleDropsEveryCrAndEveryLf) {
    EXPECT_EQ(removeEveryLineBreak(GetParam().input), GetParam().console);
}

INSTANTIATE_TEST_SUITE_P(Texts, LineBreakShaping, testing::ValuesIn(kLineBreakCases), nameOfRow);

// One character's verdicts: the window's for each of its UTF-16 units, the
// console's for the code point with no option, --gb2312, --ascii and both.
struct ScreeningCase {
    const char *name;
    char32_t codePoint;
    // One verdict serves both units of a pair: 😀 is D83D DE00, and each half must give
    // notInCodePage.
    Refusal window;
    Refusal console;
    Refusal gb2312Only;
    Refusal ascii;
    // The options act independently: --ascii lifts showsWrongly from the digit 1, while 喆 stays
    // notInGb2312 because --gb2312 still applies.
    Refusal gb2312OnlyAndAscii;
};

void PrintTo(const ScreeningCase &row, std::ostream *out) {
    *out << row.name;
}

using enum Refusal;

// 喆 86B4 is GBK's own, E000 is AAA1 of the user-defined area, · is GB2312's
// A1A4 cell; ・, the no-break space and Extension A are not in code page 936.
const ScreeningCase kScreeningCases[] = {
    {"chinese_zhong", U'中', none, none, none, none, none},
    {"fullwidth_exclamation_mark", U'！', none, none, none, none, none},
    {"middle_dot_gb2312_cell", U'·', none, none, none, none, none},
    {"space", U' ', none, none, none, none, none},
    {"tab", U'\t', none, none, none, none, none},
    {"lone_carriage_return", U'\r', none, none, none, none, none},
    {"lone_line_feed", U'\n', none, none, none, none, none},
    {"digit_zero", U'0', none, none, none, none, none},
    {"lower_z", U'z', none, none, none, none, none},
    {"tilde", U'~', none, none, none, none, none},
    {"delete", U'\x7F', none, none, none, none, none},
    {"digit_one", U'1', showsWrongly, showsWrongly, showsWrongly, none, none},
    {"upper_a", U'A', showsWrongly, showsWrongly, showsWrongly, none, none},
    {"lower_y", U'y', showsWrongly, showsWrongly, showsWrongly, none, none},
    {"question_mark", U'?', showsWrongly, showsWrongly, showsWrongly, none, none},
    {"nul", U'\0', none, nul, nul, nul, nul},
    {"lone_high_surrogate", 0xD800, notInCodePage, loneSurrogate, loneSurrogate, loneSurrogate,
     loneSurrogate},
    {"lone_low_surrogate", 0xDC00, notInCodePage, loneSurrogate, loneSurrogate, loneSurrogate,
     loneSurrogate},
    {"surrogate_pair_emoji", U'😀', notInCodePage, notInCodePage, notInCodePage, notInCodePage,
     notInCodePage},
    {"katakana_middle_dot", U'・', notInCodePage, notInCodePage, notInCodePage, notInCodePage,
     notInCodePage},
    {"no_break_space", U'\xA0', notInCodePage, notInCodePage, notInCodePage, notInCodePage,
     notInCodePage},
    {"cjk_extension_a", U'\x3400', notInCodePage, notInCodePage, notInCodePage, notInCodePage,
     notInCodePage},
    {"gbk_extension_zhe", U'喆', none, none, notInGb2312, none, notInGb2312},
    {"user_defined_area_e000", 0xE000, none, none, notInGb2312, none, notInGb2312},
    {"euro_sign", U'€', none, none, notInGb2312, none, notInGb2312},
};

class CharacterScreening : public testing::TestWithParam<ScreeningCase> {};

TEST_P(CharacterScreening, windowJudgesEachUnitByItsCodeValue) {
    // Two units are the most one code point takes in UTF-16. A character up to U+FFFF fills one,
    // so the loop must stop at the returned end and not read the other.
    char16_t units[2];
    const char16_t *end = text_encoding::putUtf16(units, GetParam().codePoint);
    for (const char16_t *unit = units; unit != end; ++unit) {
        EXPECT_EQ(windowRefusal(*unit), GetParam().window);
    }
}

TEST_P(CharacterScreening, consoleJudgesTheCodePointUnderItsOptions) {
    const char32_t codePoint = GetParam().codePoint;
    EXPECT_EQ(consoleRefusal(codePoint, {}), GetParam().console);
    EXPECT_EQ(consoleRefusal(codePoint, {.gb2312Only = true}), GetParam().gb2312Only);
    EXPECT_EQ(consoleRefusal(codePoint, {.ascii = true}), GetParam().ascii);
    EXPECT_EQ(consoleRefusal(codePoint, {.gb2312Only = true, .ascii = true}),
              GetParam().gb2312OnlyAndAscii);
}

INSTANTIATE_TEST_SUITE_P(Characters, CharacterScreening, testing::ValuesIn(kScreeningCases),
                         nameOfRow);

// Takes no row: gtest registers the row tests as Characters/CharacterScreening, so a plain TEST
// may share the name. Only refused or not is compared here; the reasons are held by the table
// above.
TEST(CharacterScreening, windowRefusesExactlyWhatIsRefusedRefuses) {
    // The counter is wider than a unit: a char16_t would wrap from FFFF to 0 and the loop would
    // not end.
    for (std::uint32_t value = 0; value <= 0xFFFF; ++value) {
        const auto unit = static_cast<char16_t>(value);
        ASSERT_EQ(windowRefusal(unit) != none, IsRefused(CodeOf(std::u16string_view(&unit, 1), 1)))
            << "unit " << value;
    }
}

TEST(CharacterScreening, consoleRefusesWhatTheWindowRefusesAndNulAndLoneHalvesBesides) {
    for (std::uint32_t value = 0; value <= 0xFFFF; ++value) {
        const auto unit = static_cast<char16_t>(value);
        // NUL and the surrogates must be taken out first, since the window answers none for NUL
        // and notInCodePage for a lone half, while the console has its own verdict for both.
        const Refusal expected = value == 0                          ? nul
                                 : text_encoding::isSurrogate(value) ? loneSurrogate
                                                                     : windowRefusal(unit);
        ASSERT_EQ(consoleRefusal(value, {}), expected) << "unit " << value;
    }
}

} // namespace
