#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How messages quote what the user gave (a name, an option's value, a file
// name, a character) and count what they speak of.
namespace wording {

// Text from the user as a message quotes it: printable UTF-8 (Chinese
// included) as it is, a byte that is not UTF-8 as \xNN, and a character that
// shows nothing or moves the cursor named <U+FEFF>, as gcc's
// -fdiagnostics-escape-format=unicode names it. Plain text is unchanged, and
// so is what shown() already gave.
std::string shown(std::string_view text);

// A control, format or other default-ignorable character: between quotes it
// would look like nothing at all, or turn the line around.
bool isInvisible(char32_t codePoint);

// The pieces one after another. Messages that begin with a literal before a
// std::string are built so: MinGW's g++ 12 sees a false overlap in
// "'" + std::string at -O3, and -Werror stops its build.
std::string joined(std::initializer_list<std::string_view> pieces);

// A size as the options take it and the messages say it: "128x64".
std::string sizeText(std::int64_t width, std::int64_t height);

// "1 error", "2 errors".
std::string counted(std::size_t count, std::string_view noun);

// The parts of a text between its separators, empty ones too: "a b" by ' '
// gives a and b, "3-" by '-' gives 3 and nothing.
std::vector<std::string_view> split(std::string_view text, char separator);

// A whole number in decimal digits and nothing else (no sign, space, point
// or 0x), at most `most`; nothing for anything else.
std::optional<std::uintmax_t> decimalNumber(std::string_view text, std::uintmax_t most);

} // namespace wording
