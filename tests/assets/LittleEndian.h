#pragma once

#include <cstdint>
#include <vector>

// Icon and resource files store their numbers little-endian.

using Bytes = std::vector<std::uint8_t>;

inline unsigned read16(const Bytes &bytes, std::size_t at) {
    return static_cast<unsigned>(bytes.at(at) | bytes.at(at + 1) << 8);
}

inline std::uint32_t read32(const Bytes &bytes, std::size_t at) {
    return read16(bytes, at) | static_cast<std::uint32_t>(read16(bytes, at + 2)) << 16;
}
