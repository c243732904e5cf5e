#pragma once

#include "jobs/Diagnostic.h"
#include "jobs/StringsFile.h"

#include <cstddef>
#include <string>
#include <string_view>

// Which characters the console program refuses, each with its reason: what
// the window refuses (codes 49 to 121, and whatever code page 936 lacks,
// here named precisely), NUL, which would end the zero-terminated table
// early, and on request what a GB2312 font cannot show. Line breaks are
// skipped: they never reach a table.
struct ScreeningRules {
    bool gb2312Only = false;
    // Printable ASCII, U+0020 to U+007E, for modules that show it.
    bool ascii = false;
};

// 'A' (U+0041), as messages name a character, or U+0085 alone where it
// cannot be shown; a code goes inside the brackets. Named by number first,
// as a message about a glyph names it beside its GB code: U+0041 A (GB 41),
// a space by number alone.
enum class CharacterNaming { quoted, numberFirst };
std::string characterName(char32_t codePoint, const std::string &code = {},
                          CharacterNaming naming = CharacterNaming::quoted);

// Adds a diagnostic for every refused character of the text, which starts
// at the given line and column.
void screenText(std::u16string_view text, std::size_t line, std::size_t column,
                const ScreeningRules &rules, DiagnosticList &diagnostics);

// Screens every text of the file, its refusals merged with the file's own
// diagnostics in line order.
void screenStrings(StringsFile &file, const ScreeningRules &rules);
