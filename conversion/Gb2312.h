#pragma once

#include "conversion/CodeValue.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Many LCD modules draw Chinese from a GB2312 font only: a controller's
// built-in font or a GB2312 font ROM, whose glyph address exists only for
// GB2312's cells. Such a font shows ASCII (codes below 0x80) and the 7,445
// cells of GB 2312-80; it shows no other single byte, nothing of GBK's
// extension and no user-defined code. Membership is by code, not by Unicode
// mapping: · (A1A4) and — (A1AA) are cells although GB2312 converters map
// those cells to other characters.
bool isShownByGb2312Font(CodeValue code);

// GB 2312's 94 zones of 94 positions: a font image holds every cell, the
// double-byte code A1A1 first, row by row. The cell of a code of GB2312.
inline constexpr std::size_t kGb2312Cells = 94 * 94;
inline std::size_t gb2312CellOf(std::uint16_t code) {
    const std::size_t zone = (code >> 8) - 0xA0u;
    const std::size_t position = (code & 0xFFu) - 0xA0u;
    return (zone - 1) * 94 + (position - 1);
}

// GB2312's 7,445 characters, in the order of their codes.
std::u16string gb2312Characters();
