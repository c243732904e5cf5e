/*
 * Checks how a target's own words and header join those the user gave, and how targets are found
 * and described. One test runs applyTarget on a settings object and compares prefix and includes
 * afterwards. The other walks the list of targets and asks for each by name.
 */
#include "jobs/Targets.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TargetRow {
    const char *name;
    Target target;
    std::string prefix;
    std::vector<std::string> includes;
    std::string expectedPrefix;
    std::vector<std::string> expectedIncludes;
};

// A word or header given twice stands once. "const" given for Arduino adds nothing to "const
// PROGMEM", and a target's header that was already given keeps its place after config.h and is not
// moved to the front.
const TargetRow kTargetRows[] = {
    {"none_leaves_the_words_given", Target::none, "static const", {"a.h"}, "static const", {"a.h"}},
    {"avr_alone", Target::avr, "", {}, "const PROGMEM", {"<avr/pgmspace.h>"}},
    {"prefix_words_follow_the_targets",
     Target::avr,
     "volatile",
     {"config.h"},
     "const PROGMEM volatile",
     {"<avr/pgmspace.h>", "config.h"}},
    {"a_word_given_twice_stands_once",
     Target::arduino,
     "const",
     {},
     "const PROGMEM",
     {"<Arduino.h>"}},
    {"the_targets_header_given_too_stands_once",
     Target::avr,
     "",
     {"config.h", "<avr/pgmspace.h>"},
     "const PROGMEM",
     {"config.h", "<avr/pgmspace.h>"}},
    {"sdcc_has_no_header", Target::sdcc, "", {"lcd.h"}, "__code", {"lcd.h"}},
    {"c51_before_const", Target::c51, "const", {}, "code const", {}},
    {"iar_avr", Target::iarAvr, "", {}, "const __flash", {}},
};

class TargetWordsOf : public testing::TestWithParam<TargetRow> {};

TEST_P(TargetWordsOf, comeBeforeTheWordsGivenOnce) {
    const TargetRow &row = GetParam();
    CFileSettings settings;
    settings.target = row.target;
    settings.prefix = row.prefix;
    settings.includes = row.includes;
    // Changes the settings in place, so prefix and includes must be filled in before the call.
    applyTarget(settings);
    EXPECT_EQ(settings.prefix, row.expectedPrefix);
    EXPECT_EQ(settings.includes, row.expectedIncludes);
}

INSTANTIATE_TEST_SUITE_P(Targets, TargetWordsOf, testing::ValuesIn(kTargetRows), nameOfRow);

TEST(TargetComment, namesTheToolchainAndHowAValueIsRead) {
    // No target means no comment at all. As the loop below expects a comment from each listed
    // target, none cannot be in that list.
    EXPECT_EQ(targetComment(Target::none), "");
    EXPECT_EQ(targetComment(Target::avr),
              "// Made for avr-gcc (AVR): the arrays are in program memory; read each value with "
              "pgm_read_byte, pgm_read_word for unsigned short, pgm_read_dword for unsigned "
              "long.");
    for (const TargetWords &target : targets()) {
        // Compares addresses: the lookup must return the entry of the list itself, so targets()
        // has to give the same objects at each call.
        EXPECT_EQ(targetNamed(target.name), &target) << target.name;
        EXPECT_TRUE(targetComment(target.target).starts_with("// Made for ")) << target.name;
    }
    // The toolchain's name as the comment writes it is not a target's name, and an unknown name
    // gives null.
    EXPECT_EQ(targetNamed("avr-gcc"), nullptr);
}

} // namespace
