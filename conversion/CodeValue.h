#pragma once

#include "conversion/Cp936Table.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A character's code-page-936 code as a signed 16-bit number: single bytes are
// 0 to 255, double-byte codes are negative (their lead byte is 0x81 or above).
using CodeValue = std::int16_t;

// The code of one UTF-16 unit as an unsigned 16-bit number: a single byte
// as it is, two bytes as lead << 8 | trail; '?' (0x3F) where the code page
// lacks the unit.
inline std::uint16_t gbkCodeOf(char16_t unit) {
    return cp936::kBytesOfUnit[unit];
}

// Every lead byte is 0x81 or above, so a code of two bytes is above 0xFF; the
// euro's 0x80 is one byte.
constexpr bool isDoubleByte(std::uint16_t code) {
    return code > 0xFF;
}

// Code of the character (UTF-16 code unit) at the 1-based position of the text.
inline CodeValue CodeOf(std::u16string_view text, std::size_t position) {
    assert(position >= 1 && position <= text.size());
    return static_cast<CodeValue>(gbkCodeOf(text[position - 1]));
}

namespace hex_detail {

// Both upper-case hexadecimal digits of every byte: a table run writes a
// code per character, so digits are looked up, not computed.
inline constexpr auto kPairs = [] {
    constexpr std::u16string_view digits = u"0123456789ABCDEF";
    std::array<std::array<char16_t, 2>, 256> pairs{};
    for (std::size_t byte = 0; byte < pairs.size(); ++byte) {
        pairs[byte] = {digits[byte >> 4], digits[byte & 0xF]};
    }
    return pairs;
}();

} // namespace hex_detail

// Number of digits HexText gives for the value.
inline std::size_t hexLength(CodeValue value) {
    const auto bits = static_cast<std::uint16_t>(value);
    return bits >= 0x1000 ? 4 : bits >= 0x100 ? 3 : bits >= 0x10 ? 2 : 1;
}

// Writes HexText of the value at out and returns the end of what it wrote.
inline char16_t *writeHex(char16_t *out, CodeValue value) {
    const auto bits = static_cast<std::uint16_t>(value);
    const std::array<char16_t, 2> &high = hex_detail::kPairs[bits >> 8];
    const std::array<char16_t, 2> &low = hex_detail::kPairs[bits & 0xFF];
    if (bits >= 0x1000) {
        *out++ = high[0];
    }
    if (bits >= 0x100) {
        *out++ = high[1];
    }
    if (bits >= 0x10) {
        *out++ = low[0];
    }
    *out++ = low[1];
    return out;
}

// The value's 16-bit pattern in upper-case hexadecimal without leading zeros.
std::u16string HexText(CodeValue value);

// Characters from 49 to 121 would show wrongly on the LCD; anything outside
// the code page comes here too, as '?' (63).
constexpr bool IsRefused(CodeValue value) {
    return value > 48 && value < 122;
}
