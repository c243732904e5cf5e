#pragma once

#include "Cp936Table.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A character's code-page-936 code as a signed 16-bit number: single bytes are
// 0 to 255, double-byte codes are negative (their lead byte is 0x81 or above).
using CodeValue = std::int16_t;

// Code of the character (UTF-16 code unit) at the 1-based position of the text.
inline CodeValue CodeOf(std::u16string_view text, std::size_t position) {
    return static_cast<CodeValue>(cp936::kBytesOfUnit[text[position - 1]]);
}

// Number of digits HexText gives for the value.
std::size_t hexLength(CodeValue value);

// Writes HexText of the value at out and returns the end of what it wrote.
char16_t *writeHex(char16_t *out, CodeValue value);

// The value's 16-bit pattern in upper-case hexadecimal without leading zeros.
std::u16string HexText(CodeValue value);

// Characters from 49 to 121 would show wrongly on the LCD; anything outside
// the code page comes here too, as '?' (63).
constexpr bool IsRefused(CodeValue value) {
    return value > 48 && value < 122;
}
