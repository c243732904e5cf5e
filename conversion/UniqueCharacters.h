#pragma once

#include <string>
#include <string_view>

// Each distinct character of the text once, in ascending order of its code
// read as an unsigned 16-bit value (single bytes first): the index of a
// partial font, searched by binary search. Characters with the same code
// (only '?' and what code page 936 lacks) keep the first of them.
std::u16string uniqueCharacters(std::u16string_view text);
