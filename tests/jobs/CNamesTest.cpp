/*
 * Turns file names into C names and include guards, each row going once through underscored and
 * once through includeGuardOf.
 */
#include "jobs/CNames.h"
#include "jobs/Declarations.h"

#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

// What file names become in the C names and include guards the programs
// write.
namespace {

struct NameCase {
    const char *name;
    std::string_view text;
    std::string_view underscored;
    std::string_view guard; // of the text as a header's path
};

void PrintTo(const NameCase &row, std::ostream *out) {
    *out << row.name;
}

// Bytes above ASCII count by character: the two characters of "图标.h" and its dot give three
// underscores. A literal is split after \xFF because the b would be read as another hex digit.
const NameCase kNames[] = {
    {"name_characters_kept", "lcd_Strings9", "lcd_Strings9", "LCD_STRINGS9"},
    {"dash_and_dot", "lcd-strings.h", "lcd_strings_h", "LCD_STRINGS_H"},
    {"digit_first_guard_gets_a_letter", "2.h", "2_h", "HEADER_2_H"},
    {"underscore_first_guard_gets_a_letter", "_x.h", "_x_h", "HEADER__X_H"},
    {"chinese_one_a_character", "图标.h", "___h", "HEADER____H"},
    {"four_byte_character_one", "\xF0\x9F\x98\x80.h", "__h", "HEADER___H"},
    {"byte_that_is_not_utf8_one",
     "a\xFF"
     "b",
     "a_b", "A_B"},
    {"stray_continuation_byte_none",
     "a\x80"
     "b",
     "ab", "AB"},
    {"folders_left_off_the_guard", "include/v1.2/lcd.h", "include_v1_2_lcd_h", "LCD_H"},
    {"nothing", "", "", "HEADER_"},
};

class Names : public testing::TestWithParam<NameCase> {};

TEST_P(Names, EveryOtherCharacterOneUnderscore) {
    EXPECT_EQ(c_names::underscored(GetParam().text), GetParam().underscored);
}

// The guard takes the last part of the path, and HEADER_ goes in front where no letter would come
// first: "2.h" becomes HEADER_2_H, and an empty text HEADER_ alone.
TEST_P(Names, IncludeGuardInCapitalsStartingWithALetter) {
    EXPECT_EQ(includeGuardOf(GetParam().text), GetParam().guard);
}

INSTANTIATE_TEST_SUITE_P(Texts, Names, testing::ValuesIn(kNames), nameOfRow);

} // namespace
