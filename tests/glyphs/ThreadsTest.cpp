/*
 * Checks that the number of threads does not show in what renderGlyphs returns. Two suites render
 * the same characters with one thread and then with the row's count, and compare bytes, offsets,
 * pictures, errors and counts; the second suite adds cropping and, in some rows, a half font.
 * Neither run is required to succeed, only to agree with the other, so a font that lacks
 * characters serves as well. The last test checks which errors are kept when there are more of
 * them than errorsKept allows.
 */
#include "glyphs/GlyphRendering.h"

#include "tests/glyphs/CellFonts.h"
#include "tests/glyphs/GlyphTestSupport.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

namespace {

struct ThreadCase {
    const char *name;
    const TestFont *font;
    int sizePx;
    unsigned threads;
};

void PrintTo(const ThreadCase &row, std::ostream *out) {
    *out << row.name;
}

// Three threads share 7,445 glyphs unevenly; Droid Sans Fallback lacks some of
// GB 2312's symbols, so errors come from every thread's share.
const ThreadCase kThreadCases[] = {
    {"unifont_bitmaps_2_threads", &kUnifontPcf, 16, 2},
    {"unifont_bitmaps_3_threads", &kUnifontPcf, 16, 3},
    {"unifont_bitmaps_8_threads", &kUnifontPcf, 16, 8},
    {"droid_outlines_3_threads", &kDroidFallback, 16, 3},
    {"droid_outlines_8_threads", &kDroidFallback, 24, 8},
    {"droid_outlines_every_core", &kDroidFallback, 16, 0},
};

class ThreadsTest : public testing::TestWithParam<ThreadCase> {};

TEST_P(ThreadsTest, manyThreadsGiveWhatOneGives) {
    const ThreadCase &row = GetParam();
    ASSERT_TRUE(present(*row.font)) << missingText(*row.font);
    Font font;
    std::string error;
    ASSERT_TRUE(loadFontFile(row.font->path, 0, row.sizePx, &font, &error)) << error;
    const std::vector<GlyphCharacter> characters = gb2312Characters();
    // None of the fixed counts 2, 3 and 8 divides 7,445; the remainders are 1, 2 and 5, so the
    // shares cannot all be equal.
    ASSERT_EQ(characters.size(), 7445u);

    RenderOptions options;
    options.layout = {Scan::pages, BitOrder::lsbFirst, false};
    options.keepPictures = true;
    // Room for an error per character, so that neither list is cut short and the whole lists can
    // be compared.
    options.errorsKept = characters.size();
    options.threads = 1;
    RenderedGlyphs alone;
    // The result is kept and not asserted: where the font lacks symbols, both runs return false,
    // and that has to match too.
    const bool aloneSucceeded = renderGlyphs(font, characters, options, &alone);
    options.threads = row.threads;
    RenderedGlyphs shared;
    const bool sharedSucceeded = renderGlyphs(font, characters, options, &shared);

    EXPECT_EQ(sharedSucceeded, aloneSucceeded);
    // Threads finish in no fixed order, so equal bytes and offsets show that each glyph still
    // landed in its own place.
    EXPECT_EQ(shared.bytes, alone.bytes);
    EXPECT_EQ(shared.offsets, alone.offsets);
    // This has to be fatal, because the loop below indexes both lists by the length of one. The
    // same goes for the errors further down.
    ASSERT_EQ(shared.pictures.size(), alone.pictures.size());
    for (std::size_t i = 0; i < alone.pictures.size(); ++i) {
        ASSERT_EQ(shared.pictures[i].pixels, alone.pictures[i].pixels) << "glyph " << i;
    }
    EXPECT_EQ(shared.outlineGlyphs, alone.outlineGlyphs);
    EXPECT_EQ(shared.errorCount, alone.errorCount);
    ASSERT_EQ(shared.errors.size(), alone.errors.size());
    for (std::size_t i = 0; i < alone.errors.size(); ++i) {
        // Index and text come before the comparison of the whole error, so that a failure tells
        // what differs.
        EXPECT_EQ(shared.errors[i].index, alone.errors[i].index);
        EXPECT_EQ(glyphErrorText(shared.errors[i]), glyphErrorText(alone.errors[i]));
        EXPECT_TRUE(shared.errors[i] == alone.errors[i]) << glyphErrorText(shared.errors[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(Gb2312, ThreadsTest, testing::ValuesIn(kThreadCases), nameOfRow);

struct HalfFontThreadCase {
    const char *name;
    const TestFont *halfFont; // null: the hanzi's font draws the ASCII too
    unsigned threads;
};

void PrintTo(const HalfFontThreadCase &row, std::ostream *out) {
    *out << row.name;
}

// WenQuanYi's wide ASCII is cut in every run; the fixed font's fits.
const HalfFontThreadCase kHalfFontThreadCases[] = {
    {"fixed_half_font_3_threads", &kFixed8x16, 3},
    {"fixed_half_font_8_threads", &kFixed8x16, 8},
    {"cropped_ascii_5_threads", nullptr, 5},
};

class HalfFontThreadsTest : public testing::TestWithParam<HalfFontThreadCase> {};

TEST_P(HalfFontThreadsTest, manyThreadsGiveWhatOneGivesWithTwoFonts) {
    const HalfFontThreadCase &row = GetParam();
    ASSERT_TRUE(present(kWenQuanYi16)) << missingText(kWenQuanYi16);
    Font font;
    // Declared outside the branch below because options.halfFont points to it during both runs.
    Font halfFont;
    std::string error;
    ASSERT_TRUE(loadFontFile(kWenQuanYi16.path, 0, 16, &font, &error)) << error;
    RenderOptions options;
    if (row.halfFont != nullptr) {
        ASSERT_TRUE(present(*row.halfFont)) << missingText(*row.halfFont);
        ASSERT_TRUE(loadFontFile(row.halfFont->path, 0, 16, &halfFont, &error)) << error;
        options.halfFont = &halfFont;
    }
    // Printable ASCII among GB 2312's cells, a character after every 50th.
    std::vector<GlyphCharacter> characters;
    char32_t ascii = 0x21;
    for (const GlyphCharacter &character : gb2312Characters()) {
        characters.push_back(character);
        // The size also counts the characters put in, so the first ASCII character follows 50 of
        // GB 2312's and each later one follows 49 more. That makes 151 of them, which run from '!'
        // to '~' and then start again.
        if (characters.size() % 50 == 0) {
            characters.push_back({ascii, static_cast<std::uint16_t>(ascii)});
            ascii = ascii == 0x7E ? 0x21 : ascii + 1;
        }
    }
    // With crop set, a glyph too large for its cell is cut and listed in cuts instead of being
    // reported as an error.
    options.crop = true;
    options.keepPictures = true;
    options.errorsKept = characters.size();
    options.threads = 1;
    RenderedGlyphs alone;
    const bool aloneSucceeded = renderGlyphs(font, characters, options, &alone);
    options.threads = row.threads;
    RenderedGlyphs shared;
    const bool sharedSucceeded = renderGlyphs(font, characters, options, &shared);

    EXPECT_EQ(sharedSucceeded, aloneSucceeded);
    EXPECT_EQ(shared.bytes, alone.bytes);
    EXPECT_EQ(shared.offsets, alone.offsets);
    ASSERT_EQ(shared.pictures.size(), alone.pictures.size());
    for (std::size_t i = 0; i < alone.pictures.size(); ++i) {
        ASSERT_EQ(shared.pictures[i].pixels, alone.pictures[i].pixels) << "glyph " << i;
    }
    EXPECT_EQ(shared.errorCount, alone.errorCount);
    EXPECT_TRUE(shared.errors == alone.errors);
    EXPECT_EQ(shared.croppedGlyphs, alone.croppedGlyphs);
    EXPECT_TRUE(shared.cuts == alone.cuts);
    // cropped.index points into characters, whose code tells ASCII from hanzi. The count checks
    // the rows themselves: without a half font there must be real cuts, or the comparison of cuts
    // above could be one of two empty lists.
    std::size_t asciiCut = 0;
    for (const CroppedGlyph &cropped : alone.cuts) {
        asciiCut += characters[cropped.index].gbCode <= 0xFF ? 1u : 0u;
    }
    if (row.halfFont != nullptr) {
        EXPECT_EQ(asciiCut, 0u);
    } else {
        EXPECT_GT(asciiCut, 20u);
    }
}

INSTANTIATE_TEST_SUITE_P(Gb2312, HalfFontThreadsTest, testing::ValuesIn(kHalfFontThreadCases),
                         nameOfRow);

// Every thread keeps its own first errors; what is returned are the first of all.
TEST(GlyphErrors, keptAreTheFirstInIndexOrderAndAllAreCounted) {
    ASSERT_TRUE(present(kDroidFallback)) << missingText(kDroidFallback);
    Font font;
    std::string error;
    ASSERT_TRUE(loadFontFile(kDroidFallback.path, 0, 16, &font, &error)) << error;
    std::vector<GlyphCharacter> characters = gb2312Characters();
    // Printable ASCII, which the font lacks, after the hanzi and before them.
    std::vector<GlyphCharacter> ascii;
    for (char32_t c = 0x21; c < 0x7F; ++c) {
        ascii.push_back({c, static_cast<std::uint16_t>(c)});
    }
    // The ASCII goes in at the end first and then at the front, so indices 0 to 93 are U+0021 to
    // U+007E and the same 94 fail again at the end. Whichever thread draws the end finds more than
    // five errors too, yet those returned must be indices 0 to 4.
    characters.insert(characters.end(), ascii.begin(), ascii.end());
    characters.insert(characters.begin(), ascii.begin(), ascii.end());

    RenderOptions options;
    options.threads = 6;
    options.errorsKept = 5;
    RenderedGlyphs rendered;
    ASSERT_FALSE(renderGlyphs(font, characters, options, &rendered));
    ASSERT_EQ(rendered.errors.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(rendered.errors[i].index, i);
    }
    EXPECT_EQ(rendered.failure, RenderFailure::glyphs);
    // At least 2 * 94 = 188; the GB 2312 symbols that the font lacks come on top, hence no exact
    // number.
    EXPECT_GE(rendered.errorCount, 2 * ascii.size()) << "each error is counted, kept or not";
    EXPECT_EQ(glyphErrorText(rendered.errors[0]),
              std::string(kDroidFallback.path) + ": no glyph for U+0021 ! (GB 21)");

    // The second run has room for every error. The count must be the same as with five kept, and
    // here the list must be as long as the count.
    options.errorsKept = characters.size();
    RenderedGlyphs everyError;
    ASSERT_FALSE(renderGlyphs(font, characters, options, &everyError));
    EXPECT_EQ(rendered.errorCount, everyError.errorCount);
    EXPECT_EQ(everyError.errors.size(), everyError.errorCount);
    EXPECT_GE(everyError.errorCount, 2 * ascii.size());
}

} // namespace
