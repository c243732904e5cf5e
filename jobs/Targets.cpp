/*
 * One constant table drives everything here: lookups by value or by name hand out pointers into
 * its rows, which last as long as the program. A row's words are merged into the C file's settings
 * ahead of the user's own, and its toolchain and reading advice make up the head comment. A target
 * without a row changes no settings and gives an empty comment.
 */
#include "jobs/Targets.h"

#include "jobs/Wording.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Keil's own form puts code after the type; C51 takes it before the type
// too, where the other toolchains' words stand, so that one writer serves
// every target.
constexpr std::array kTargets{
    TargetWords{Target::c51, "c51", "Keil C51", "code", "",
                "the arrays are in code memory; read them as any array"},
    TargetWords{Target::sdcc, "sdcc", "SDCC", "__code", "",
                "the arrays are in code memory; read them as any array"},
    TargetWords{Target::iarAvr, "iar-avr", "IAR Embedded Workbench for AVR", "const __flash", "",
                "the arrays are in flash; read them as any array"},
    TargetWords{Target::iarArm, "iar-arm", "IAR Embedded Workbench for ARM", "const", "",
                "const arrays stay in flash; read them as any array"},
    TargetWords{Target::avr, "avr", "avr-gcc (AVR)", "const PROGMEM", "<avr/pgmspace.h>",
                "the arrays are in program memory; read each value with pgm_read_byte, "
                "pgm_read_word for unsigned short, pgm_read_dword for unsigned long"},
    TargetWords{Target::arduino, "arduino", "Arduino (AVR)", "const PROGMEM", "<Arduino.h>",
                "the arrays are in program memory; read each value with pgm_read_byte, "
                "pgm_read_word for unsigned short, pgm_read_dword for unsigned long"},
    TargetWords{Target::arm, "arm", "GCC for ARM", "const", "",
                "const arrays stay in flash; read them as any array"},
    TargetWords{Target::esp32, "esp32", "ESP32 (ESP-IDF, Arduino)", "const", "",
                "const arrays stay in flash; read them as any array"},
};

// Gives nullptr for a target without a row, which both callers below test before they use the
// words.
const TargetWords *wordsOf(Target target) {
    const auto found = std::find_if(kTargets.begin(), kTargets.end(),
                                    [target](const TargetWords &t) { return t.target == target; });
    return found == kTargets.end() ? nullptr : &*found;
}

} // namespace

std::span<const TargetWords> targets() {
    return kTargets;
}

// The match is exact and minds case: "avr" finds its row, "AVR" gives nullptr.
const TargetWords *targetNamed(std::string_view name) {
    const auto found = std::find_if(kTargets.begin(), kTargets.end(),
                                    [name](const TargetWords &t) { return t.name == name; });
    return found == kTargets.end() ? nullptr : &*found;
}

void applyTarget(CFileSettings &settings) {
    const TargetWords *words = wordsOf(settings.target);
    if (words == nullptr) {
        return;
    }
    std::vector<std::string_view> prefix = wording::split(words->prefix, ' ');
    // The words collected below are views into this copy. Views into settings.prefix itself would
    // be left pointing at text that the clearing and rebuilding below overwrites.
    const std::string given = settings.prefix;
    for (const std::string_view word : wording::split(given, ' ')) {
        // Splitting gives empty parts for an empty prefix or doubled spaces, and they are dropped
        // here. With the avr row, a given "static const" ends as "const PROGMEM static": const is
        // already there, and static follows the target's words. A word repeated within the given
        // prefix is also kept once.
        if (!word.empty() && std::find(prefix.begin(), prefix.end(), word) == prefix.end()) {
            prefix.push_back(word);
        }
    }
    settings.prefix.clear();
    for (const std::string_view word : prefix) {
        settings.prefix += settings.prefix.empty() ? "" : " ";
        settings.prefix += word;
    }
    const std::string include(words->include);
    // Compared as exact text, brackets included. A header the user already gave stays at its place
    // in the list instead of moving to the front.
    if (!include.empty() && std::find(settings.includes.begin(), settings.includes.end(),
                                      include) == settings.includes.end()) {
        settings.includes.insert(settings.includes.begin(), include);
    }
}

std::string targetComment(Target target) {
    // For sdcc the result is "// Made for SDCC: the arrays are in code memory; read them as any
    // array."
    const TargetWords *words = wordsOf(target);
    return words == nullptr ? std::string()
                            : wording::joined({"// Made for ", std::string(words->toolchain), ": ",
                                               std::string(words->reading), "."});
}
