#pragma once

#include <array>
#include <cstdint>

namespace cp936 {

// Windows code page 936 bytes of every UTF-16 code unit, lead byte high for
// double-byte codes; units the code page does not map hold 0x3F, '?'.
extern const std::array<std::uint16_t, 65536> kBytesOfUnit;

} // namespace cp936
