/*
 * Looks a code up in the GB2312 bitmap: 0xA1A4 is bit 36 of word 646.
 */
#include "conversion/Gb2312.h"

#include "conversion/Gb2312Table.h"

#include <cstdint>

bool isShownByGb2312Font(CodeValue code) {
    const auto bits = static_cast<std::uint16_t>(code);
    return bits < 0x80 || (gb2312::kCells[bits / 64] >> (bits % 64) & 1) != 0;
}
