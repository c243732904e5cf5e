#pragma once

#include "conversion/CodeValue.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// Hexadecimal as the console programs write it, upper-case digits looked up
// in the table the code tables are written with, and read it, in either case.

// Appends the byte's two digits, or "0x" and them. Inline: a whole GB2312
// font is a million of them.
inline void appendHexDigits(std::string &text, std::uint8_t byte) {
    const std::array<char16_t, 2> &digits = hex_detail::kPairs[byte];
    text += static_cast<char>(digits[0]);
    text += static_cast<char>(digits[1]);
}
inline void appendHexByte(std::string &text, std::uint8_t byte) {
    text += "0x";
    appendHexDigits(text, byte);
}

// The value's digits, at least `atLeast` of them and at most eight, as
// printf's %X and %0NX give them: 0xD6D0 gives D6D0, 0xA at least 2 gives 0A.
std::string hexDigits(std::uint32_t value, std::size_t atLeast = 1);

// The value of a hexadecimal digit of either case, or -1 for any other
// character: one of an option's value or of a file's text.
constexpr int hexDigit(char16_t c) {
    return c >= u'0' && c <= u'9'   ? c - u'0'
           : c >= u'A' && c <= u'F' ? c - u'A' + 10
           : c >= u'a' && c <= u'f' ? c - u'a' + 10
                                    : -1;
}
constexpr int hexDigit(char c) {
    return hexDigit(static_cast<char16_t>(static_cast<unsigned char>(c)));
}
