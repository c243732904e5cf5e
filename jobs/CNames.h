#pragma once

#include <string>
#include <string_view>

// What the console programs accept as the C names and words they write.
namespace c_names {

// [A-Za-z_][A-Za-z0-9_]*.
bool isIdentifier(std::string_view name);

// A keyword of C (C23 included) or C++ (C++20): no array may be called so,
// as the table must compile in either.
bool isKeyword(std::string_view name);

// A word that names a type: before the table's own type it would make
// another type ("int unsigned short"), or none.
bool isTypeWord(std::string_view word);

// A text as the characters of a C name: A-Z, a-z, 0-9 and _ as they
// are, any other character _, one a character and not a byte of its UTF-8
// (boot-logo gives boot_logo, 图标 gives __). It may still be empty or start
// with a digit.
std::string underscored(std::string_view text);

} // namespace c_names
