#include "conversion/Gb2312.h"
#include "tests/conversion/GlibcDecoder.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

TEST(Gb2312Font, showsExactlyTheCodesGlibcsEucCnDecodes) {
    // glibc's EUC-CN converter, a second reading of GB 2312: a code is shown
    // when its bytes decode to exactly one character.
    GlibcDecoder decoder("UTF-32LE", "EUC-CN");
    ASSERT_TRUE(decoder.opened()) << "glibc has no EUC-CN converter";
    int shown = 0;
    int mismatches = 0;
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
        const auto bits = static_cast<std::uint16_t>(code);
        const std::optional<std::string> decoded = decoder.decode(bits);
        const bool expected = decoded && decoded->size() == 4;
        const bool actual = isShownByGb2312Font(static_cast<CodeValue>(bits));
        shown += actual ? 1 : 0;
        if (expected != actual && ++mismatches <= 20) {
            ADD_FAILURE() << std::hex << "code 0x" << code << ": EUC-CN " << expected << ", table "
                          << actual;
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(shown, 128 + 7445);
}

struct CellCase {
    const char *name;
    std::uint16_t code;
    bool shown;
};

void PrintTo(const CellCase &row, std::ostream *out) {
    *out << row.name;
}

// GB2312 converters map A1A4 to U+30FB and A1AA to U+2015, GBK to U+00B7 and
// U+2014; GBK puts U+2015 at A844, outside GB2312.
const CellCase kDisagreeingCells[] = {
    {"middle_dot_A1A4", 0xA1A4, true},
    {"em_dash_A1AA", 0xA1AA, true},
    {"gbk_horizontal_bar_A844", 0xA844, false},
    {"euro_single_byte_80", 0x80, false},
};

class Gb2312Cell : public testing::TestWithParam<CellCase> {};

TEST_P(Gb2312Cell, isShownByCodeNotByMapping) {
    EXPECT_EQ(isShownByGb2312Font(static_cast<CodeValue>(GetParam().code)), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(ConvertersDisagree, Gb2312Cell, testing::ValuesIn(kDisagreeingCells),
                         nameOfRow);

} // namespace
