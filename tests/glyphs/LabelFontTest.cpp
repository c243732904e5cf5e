#include "bitmap/LabelFont.h"

#include "tests/glyphs/PlainStrike.h"
#include "tests/support/TestFonts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The committed label font against the font of Debian's xfonts-base, read by
// FreeType: the generator reads the PCF by its own description, so the two
// readings must agree on every printable ASCII character.
TEST(LabelFont, isTheMiscFixedFiveBySevenOfXfontsBase) {
    ASSERT_TRUE(present(kFixed5x7)) << missingText(kFixed5x7);
    std::u32string printable;
    for (char32_t c = 0x20; c <= 0x7E; ++c) {
        printable += c;
    }
    const PlainStrike strike = readPlainStrike(kFixed5x7.path, printable);
    ASSERT_TRUE(strike.error.empty()) << strike.error;
    ASSERT_EQ(strike.ascent + strike.descent, kLabelCellHeight);
    for (const char32_t c : printable) {
        const auto found = strike.glyphs.find(c);
        ASSERT_NE(found, strike.glyphs.end()) << "U+" << std::hex << static_cast<unsigned>(c);
        ASSERT_EQ(found->second.advance, kLabelCellWidth) << static_cast<char>(c);
        const PixelGrid cell = ownCell(strike, found->second);
        const LabelGlyph glyph = labelGlyphOf(c);
        for (int y = 0; y < kLabelCellHeight; ++y) {
            for (int x = 0; x < kLabelCellWidth; ++x) {
                const bool committed =
                    (glyph[static_cast<std::size_t>(y)] >> (kLabelCellWidth - 1 - x) & 1) != 0;
                EXPECT_EQ(committed, cell.lit(x, y))
                    << "'" << static_cast<char>(c) << "' x " << x << " y " << y;
            }
        }
    }
}

} // namespace
