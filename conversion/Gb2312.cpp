/*
 * Looks 16-bit codes up in a bitmap, one bit a code, and lists the bitmap's characters in code
 * order.
 */
#include "conversion/Gb2312.h"

#include "conversion/Cp936Decoding.h"
#include "conversion/Gb2312Table.h"

#include <cstdint>

bool isShownByGb2312Font(CodeValue code) {
    // Double-byte codes are negative; unsigned, they can index the table: 0xB0A1 is bit 33 of word
    // 706.
    const auto bits = static_cast<std::uint16_t>(code);
    return bits < 0x80 || (gb2312::kCells[bits / 64] >> (bits % 64) & 1) != 0;
}

std::u16string gb2312Characters() {
    std::u16string characters;
    const Cp936Decoding &decoding = Cp936Decoding::instance();
    // Wider than 16 bits, or the counter would wrap before reaching 0x10000.
    for (std::uint32_t code = 0; code < 0x10000; ++code) {
        if ((gb2312::kCells[code / 64] >> (code % 64) & 1) != 0) {
            if (const std::optional<char16_t> unit =
                    decoding.unitOf(static_cast<std::uint16_t>(code))) {
                characters.push_back(*unit);
            }
        }
    }
    return characters;
}
