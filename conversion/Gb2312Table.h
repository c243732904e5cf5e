#pragma once

#include <array>
#include <cstdint>

namespace gb2312 {

// One bit per 16-bit code, bit (code % 64) of word (code / 64): set for the
// 7,445 assigned cells of GB 2312-80 as GBK writes them (lead and trail bytes
// 0xA1 to 0xFE).
extern const std::array<std::uint64_t, 1024> kCells;

} // namespace gb2312
