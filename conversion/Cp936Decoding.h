#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// Code page 936 bytes back to UTF-16: the inverse of cp936::kBytesOfUnit over
// its round-trip mappings, so that what it decodes encodes back to the same
// bytes, and a code the encoder never writes is no code here.
class Cp936Decoding {
public:
    // Built from the table on first use; safe to call from several threads.
    static const Cp936Decoding &instance();

    // The unit of a single-byte code (0 to 0xFF) or of a double-byte code
    // (lead << 8 | trail), or nothing when the table has no such code.
    std::optional<char16_t> unitOf(std::uint16_t code) const { return units[code]; }
    // Whether the byte starts double-byte codes.
    bool isLeadByte(unsigned char byte) const { return leads[byte]; }

    struct Progress {
        std::size_t read;    // bytes.size() when all of them were codes
        std::size_t written; // never more than read
    };
    // Decodes the bytes up to the first sequence that is no code, writing one
    // unit a code at out, which needs room for bytes.size() units.
    Progress decode(std::string_view bytes, char16_t *out) const;

private:
    Cp936Decoding();

    std::array<std::optional<char16_t>, 65536> units{};
    std::array<bool, 256> leads{};
};
