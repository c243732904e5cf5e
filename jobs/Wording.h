#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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

// "1 error", "2 errors".
std::string counted(std::size_t count, std::string_view noun);

} // namespace wording
