#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Numbers of a file's bytes, in either byte order; the caller has checked
// that the bytes are there.
namespace file_bytes {

inline std::uint8_t byteAt(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint8_t>(bytes[at]);
}

inline std::uint32_t bigEndian16(std::string_view bytes, std::size_t at) {
    return std::uint32_t{byteAt(bytes, at)} << 8 | byteAt(bytes, at + 1);
}

inline std::uint32_t bigEndian32(std::string_view bytes, std::size_t at) {
    return bigEndian16(bytes, at) << 16 | bigEndian16(bytes, at + 2);
}

inline std::uint32_t littleEndian16(std::string_view bytes, std::size_t at) {
    return std::uint32_t{byteAt(bytes, at + 1)} << 8 | byteAt(bytes, at);
}

inline std::uint32_t littleEndian32(std::string_view bytes, std::size_t at) {
    return littleEndian16(bytes, at + 2) << 16 | littleEndian16(bytes, at);
}

} // namespace file_bytes
