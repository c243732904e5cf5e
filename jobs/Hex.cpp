/*
 * Writes a number in upper-case hexadecimal, padded with zeros to the width asked for.
 */
#include "jobs/Hex.h"

#include <algorithm>

std::string hexDigits(std::uint32_t value, std::size_t atLeast) {
    std::size_t count = 1;
    // Testing the count first keeps the shift below 32 bits, where it is defined.
    while (count < 8 && value >> (4 * count) != 0) {
        ++count;
    }
    count = std::clamp(atLeast, count, std::size_t{8});
    std::string digits(count, '0');
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t nibble = value >> (4 * (count - 1 - i)) & 0xF;
        digits[i] = static_cast<char>(hex_detail::kPairs[nibble][1]);
    }
    return digits;
}
