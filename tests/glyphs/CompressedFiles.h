#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Compressed files written by the tests themselves, each format from its own
// description: gzip from RFC 1952 with the stored and fixed-code blocks of
// RFC 1951, LZW as compress(1) writes .Z files. No tool of the system makes
// them, so that they come out the same on every platform.

// The CRC-32 of RFC 1952.
std::uint32_t crc32Of(std::string_view bytes);

// The bytes in a gzip member of stored (uncompressed) blocks.
std::string gzipStored(std::string_view bytes);

// A gzip member that unpacks to `zeros` zero bytes from a few bytes each
// 258 of them: one literal, then copies of it.
std::string gzipOfZeros(std::size_t zeros);

// The bytes as a .Z file: LZW codes of 9 bits up to 16, growing as the
// dictionary does, in block mode without clearing it.
std::string lzwCompressed(std::string_view bytes);
