/*
 * Runs removeLineBreaks over a table of inputs and results: CR LF pairs go, while a CR or LF
 * without its partner stays.
 */
#include "conversion/LineBreaks.h"

#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LineBreakCase {
    const char *name;
    std::u16string_view input;
    std::u16string_view expected;
};

void PrintTo(const LineBreakCase &row, std::ostream *out) {
    *out << row.name;
}

// In 中\r\r\n\n文 only the inner pair goes. The outer CR and LF then stand side by side and must
// stay, because a second pass would remove them too.
const LineBreakCase kLineBreakCases[] = {
    {"empty", u"", u""},
    {"no_breaks", u"中文", u"中文"},
    {"pairs_between_lines", u"中\r\n文\r\n", u"中文"},
    {"only_pairs", u"\r\n\r\n\r\n", u""},
    {"lone_line_feed_stays", u"中\n文", u"中\n文"},
    {"lone_carriage_return_stays", u"中\r文", u"中\r文"},
    {"reversed_pair_stays", u"\n\r", u"\n\r"},
    {"joined_by_removal_not_rescanned", u"中\r\r\n\n文", u"中\r\n文"},
    {"carriage_returns_before_pair", u"\r\r\r\n", u"\r\r"},
    {"trailing_carriage_return", u"中\r", u"中\r"},
};

class LineBreakRemoval : public testing::TestWithParam<LineBreakCase> {};

TEST_P(LineBreakRemoval, dropsEachCrLfPairInOnePass) {
    EXPECT_EQ(removeLineBreaks(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, LineBreakRemoval, testing::ValuesIn(kLineBreakCases), nameOfRow);

} // namespace
