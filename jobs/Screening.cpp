/*
 * Finds the characters of a text that the rules refuse and words a message for each. screenText
 * first looks every unit up in a table of passing units; only when one fails does it walk the text
 * by code points, ask consoleRefusal for the reason and add a diagnostic. The tables are filled
 * from consoleRefusal too, so the quick pass and the walk follow the same rules. screenStrings
 * does this for the texts of a parsed strings file and merges the result into its diagnostics.
 */
#include "jobs/Screening.h"

#include "conversion/CodeValue.h"
#include "conversion/TextEncoding.h"
#include "jobs/TextWalk.h"
#include "jobs/Wording.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

std::string formatted(const char *format, unsigned value) {
    // Room for the longest use here: "code 0xFFFF" takes 11 characters, and "U+" with eight digits
    // 10. snprintf cuts a longer result short rather than overrun.
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

using text_encoding::isSurrogate;

} // namespace

std::string characterName(char32_t codePoint, const std::string &code, CharacterNaming naming) {
    const std::string number = formatted("U+%04X", static_cast<unsigned>(codePoint));
    const bool quoted = naming == CharacterNaming::quoted;
    // Unquoted, a space would vanish between the others.
    const bool showable = codePoint >= (quoted ? 0x20u : 0x21u) && codePoint != 0x7F &&
                          !(codePoint >= 0x80 && codePoint < 0xA0) && !isSurrogate(codePoint);
    std::string shown;
    // Control characters and surrogates stay out of the message: the first could upset a terminal,
    // the second have no valid UTF-8.
    if (showable) {
        text_encoding::appendUtf8(shown, codePoint);
    }
    if (showable && quoted) {
        // For U+0041 with the code "GB 41" this gives 'A' (U+0041, GB 41).
        return "'" + shown + "' (" + number + (code.empty() ? "" : ", " + code) + ")";
    }
    return number + (showable ? " " + shown : "") + (code.empty() ? "" : " (" + code + ")");
}

namespace {

using PassingUnits = std::bitset<0x10000>;

PassingUnits passingUnitsOf(const ScreeningRules &rules) {
    PassingUnits passing;
    // The counter is wider than a unit: 16 bits would wrap to 0 after 0xFFFF and the loop would
    // never end.
    for (std::uint32_t unit = 0; unit < 0x10000; ++unit) {
        passing[unit] = consoleRefusal(unit, rules) == Refusal::none;
    }
    return passing;
}

// Which units pass alone under the rules, worked out once a run: the quick
// pass over a long text is then one look-up a unit.
const PassingUnits &passingUnits(const ScreeningRules &rules) {
    static const PassingUnits plain = passingUnitsOf({});
    if (!rules.gb2312Only && !rules.ascii) {
        return plain;
    }
    // All three are filled on the first call with either rule set, then kept for the life of the
    // program. They cover just these two flags: a new rule that changes consoleRefusal's answer
    // needs tables of its own, or the quick pass would let through what it refuses.
    static const PassingUnits gb2312 = passingUnitsOf({.gb2312Only = true});
    static const PassingUnits ascii = passingUnitsOf({.ascii = true});
    static const PassingUnits both = passingUnitsOf({.gb2312Only = true, .ascii = true});
    return rules.gb2312Only ? (rules.ascii ? both : gb2312) : ascii;
}

// A refused character as characterName gives it, but by its number alone
// where it would show as nothing between the quotes (U+200B, U+FEFF).
std::string refusedName(char32_t codePoint, const std::string &code = {}) {
    if (!wording::isInvisible(codePoint)) {
        return characterName(codePoint, code);
    }
    const std::string number = formatted("U+%04X", static_cast<unsigned>(codePoint));
    return number + (code.empty() ? "" : " (" + code + ")");
}

// The words of a refusal; code is the code page's code of the character's
// first unit.
std::string refusal(char32_t codePoint, Refusal kind, std::uint16_t code, ScreenedFor into) {
    const bool glyphs = into == ScreenedFor::glyphs;
    switch (kind) {
    case Refusal::nul:
        return glyphs ? "U+0000 cannot have a glyph: its code 0 ends a string of codes, and the "
                        "firmware would lose the rest"
                      : "U+0000 cannot go in a table: a NUL code would end the zero-terminated "
                        "table early, and the firmware would lose the rest";
    case Refusal::loneSurrogate:
        return refusedName(codePoint) + " is half of a surrogate pair, not in code page 936";
    case Refusal::notInCodePage:
        return refusedName(codePoint) + " is not in code page 936";
    case Refusal::showsWrongly:
        if (glyphs) {
            return refusedName(codePoint) +
                   " is a single-byte character: its glyph is drawn only with --ascii, in a "
                   "half-width cell";
        }
        return refusedName(codePoint) +
               " cannot go in a table: letters, the digits 1 to 9 and the signs "
               ":;<=>?@[\\]^_` would show wrongly on the LCD (--ascii accepts them where the "
               "module shows ASCII)";
    case Refusal::notInGb2312:
        return refusedName(codePoint, formatted("code 0x%X", code)) +
               " is not in GB2312: a GB2312 font cannot show it";
    case Refusal::none:
        break;
    }
    // Reached for Refusal::none, which screenText returns on before asking for words.
    return {};
}

} // namespace

void screenText(std::u16string_view text, std::size_t line, std::size_t column,
                const ScreeningRules &rules, DiagnosticList &diagnostics, ScreenedFor screenedFor) {
    // Nearly every text passes: one quick pass proves it, and only a text with
    // something to report is walked for lines and columns.
    const PassingUnits &passing = passingUnits(rules);
    const bool allPass =
        std::all_of(text.begin(), text.end(), [&](char16_t unit) { return passing[unit]; });
    if (allPass) {
        return;
    }
    walkCodePoints(text, line, column, [&](const CodePointAt &at) {
        if (at.lineBreak) {
            return;
        }
        const Refusal kind = consoleRefusal(at.codePoint, rules);
        if (kind == Refusal::none) {
            return;
        }
        // Asked before the message is built, so a long text full of refused characters costs only
        // a count once the list is full.
        if (diagnostics.full()) {
            diagnostics.countUnkept();
        } else {
            // The unit at the offset is the character's first, and its code shows up only in the
            // GB2312 refusal.
            diagnostics.add({at.line, at.column,
                             refusal(at.codePoint, kind, gbkCodeOf(text[at.offset]), screenedFor)});
        }
    });
}

void screenStrings(StringsFile &file, const ScreeningRules &rules, ScreenedFor screenedFor) {
    // One list serves all the strings, so its limit counts over the whole file, and it stays apart
    // from the parser's diagnostics until both are merged by line.
    DiagnosticList refused;
    for (const NamedText &named : file.strings) {
        screenText(named.text, named.line, named.textColumn, rules, refused, screenedFor);
    }
    file.diagnostics.mergeByLine(refused);
}
