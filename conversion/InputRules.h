#pragma once

#include "conversion/CodeValue.h"

#include <string>
#include <string_view>

// What a text loses and what it may hold before its table is made, for the
// two kinds of caller side by side. The window takes what a user typed or
// pasted into its input box: only CR LF pairs go, and every refused character
// gets the same one notice. The console programs take files for a firmware
// build: a line ends in CR LF, LF or CR, and each refused character is told
// apart, so that its message can say why and where. The core gives the
// kinds; the callers word them.

// Why a character cannot go in a table.
enum class Refusal {
    none,
    // Codes 49 to 121, the digits 1 to 9, the letters and the signs between:
    // they would show wrongly on the LCD (IsRefused).
    showsWrongly,
    // Code page 936 lacks it: the window sees '?' (63), a code it refuses.
    notInCodePage,
    // A NUL code would end a zero-terminated table early.
    nul,
    // Half of a surrogate pair without its other half.
    loneSurrogate,
    // In code page 936, but not among the cells a GB2312 font holds.
    notInGb2312,
};

// The window.

// Drops every CR LF pair in one pass from the start; the result is not scanned
// again, so CR CR LF LF leaves CR LF, and lone CRs and LFs stay.
std::u16string removeLineBreaks(std::u16string_view text);

// A UTF-16 unit judged by its CodeValue alone, as IsRefused judges it: a
// supplementary character is two units the code page lacks, and NUL, a lone
// CR or LF and the euro sign pass.
inline Refusal windowRefusal(char16_t unit) {
    const auto code = static_cast<CodeValue>(gbkCodeOf(unit));
    if (!IsRefused(code)) {
        return Refusal::none;
    }
    return code == u'?' && unit != u'?' ? Refusal::notInCodePage : Refusal::showsWrongly;
}

// The console programs.

// What the console programs' screening takes from their options.
struct ScreeningRules {
    // Refuse what a GB2312 font cannot show (GBK's extension, the euro sign).
    bool gb2312Only = false;
    // Printable ASCII, U+0020 to U+007E, for modules that show it.
    bool ascii = false;
};

// Drops every CR and every LF, paired or not: a file's lines are one text
// whichever way its editor ended them.
std::u16string removeEveryLineBreak(std::u16string_view text);

// A code point judged (a surrogate pair is one, a lone half stands for
// itself): what the window refuses, told apart, and NUL; with gb2312Only also
// what a GB2312 font cannot show, and with ascii printable ASCII passes. CR
// and LF pass: removeEveryLineBreak takes them out.
Refusal consoleRefusal(char32_t codePoint, const ScreeningRules &rules);
