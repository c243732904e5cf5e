#pragma once

#include "conversion/InputRules.h"
#include "jobs/Diagnostic.h"
#include "jobs/StringsFile.h"

#include <cstddef>
#include <string>
#include <string_view>

// 'A' (U+0041), as messages name a character, or U+0085 alone where it
// cannot be shown; a code goes inside the brackets. Named by number first,
// as a message about a glyph names it beside its GB code: U+0041 A (GB 41),
// a space by number alone.
enum class CharacterNaming { quoted, numberFirst };
std::string characterName(char32_t codePoint, const std::string &code = {},
                          CharacterNaming naming = CharacterNaming::quoted);

// What the screened characters become, which the refusals speak of: a
// table's codes (quelmar-table), or glyphs drawn by their codes
// (quelmar-font).
enum class ScreenedFor { table, glyphs };

// Adds a diagnostic for every character of the text that consoleRefusal
// refuses, at its line and column (the text starts at the given ones), in
// words that say why. Line breaks are skipped: they never reach a table.
void screenText(std::u16string_view text, std::size_t line, std::size_t column,
                const ScreeningRules &rules, DiagnosticList &diagnostics,
                ScreenedFor screenedFor = ScreenedFor::table);

// Screens every text of the file, its refusals merged with the file's own
// diagnostics in line order.
void screenStrings(StringsFile &file, const ScreeningRules &rules,
                   ScreenedFor screenedFor = ScreenedFor::table);
