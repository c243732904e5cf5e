#pragma once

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

} // namespace c_names
