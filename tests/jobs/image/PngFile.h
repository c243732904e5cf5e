/*
 * Turns an RgbaPicture into the bytes of a PNG held in one string. pngFile lays the pixels out as
 * rows, storedZlib wraps them in a zlib stream without shrinking them, and putChunk frames each
 * part with its length and a checksum from crc32Of. The functions append to the string they are
 * given, so the order of calls is the order of the bytes.
 */
#pragma once

#include "images/Picture.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A PNG written byte by byte from the PNG and zlib descriptions (RFC 2083,
// RFC 1950 and 1951): RGBA, 8 bits a channel, no filter, its deflate in
// stored blocks, so that no library of the program's writes it.

inline std::uint32_t crc32Of(std::string_view bytes) {
    // Built on the first call and shared by later ones: entry n is what eight shifts make of the
    // byte n, so the loop below takes a whole byte a step.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            entries[n] = c;
        }
        return entries;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc = table[(crc ^ static_cast<std::uint8_t>(byte)) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

inline void putBig32(std::string &out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

inline void putChunk(std::string &out, std::string_view type, std::string_view data) {
    putBig32(out, static_cast<std::uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length before them.
    const std::string typed = std::string(type) + std::string(data);
    out += typed;
    putBig32(out, crc32Of(typed));
}

// A zlib stream that holds the bytes as they are.
inline std::string storedZlib(std::string_view bytes) {
    std::string out = {'\x78', '\x01'};
    std::size_t at = 0;
    // Runs once even for empty input, as the stream needs a last block.
    do {
        // A block's length has 16 bits: 70000 bytes become blocks of 65535 and 4465.
        const std::size_t size = std::min<std::size_t>(bytes.size() - at, 0xFFFF);
        const bool last = at + size == bytes.size();
        out.push_back(last ? '\x01' : '\x00');
        for (const std::uint32_t value :
             {static_cast<std::uint32_t>(size), static_cast<std::uint32_t>(~size & 0xFFFF)}) {
            out.push_back(static_cast<char>(value & 0xFF));
            out.push_back(static_cast<char>(value >> 8));
        }
        out += bytes.substr(at, size);
        at += size;
    } while (at < bytes.size());
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const char byte : bytes) {
        a = (a + static_cast<std::uint8_t>(byte)) % 65521;
        b = (b + a) % 65521;
    }
    putBig32(out, b << 16 | a);
    return out;
}

inline std::string pngFile(const RgbaPicture &picture) {
    std::string out = "\x89PNG\r\n\x1A\n";
    std::string header;
    putBig32(header, static_cast<std::uint32_t>(picture.width));
    putBig32(header, static_cast<std::uint32_t>(picture.height));
    // A list of characters, since a literal read as a C string would end at its first zero.
    header += {'\x08', '\x06', '\x00', '\x00', '\x00'};
    putChunk(out, "IHDR", header);
    std::string rows;
    const auto stride = static_cast<std::size_t>(picture.width) * 4;
    for (std::size_t y = 0; y < static_cast<std::size_t>(picture.height); ++y) {
        rows.push_back('\0');
        rows.append(reinterpret_cast<const char *>(picture.pixels.data() + y * stride), stride);
    }
    putChunk(out, "IDAT", storedZlib(rows));
    putChunk(out, "IEND", "");
    return out;
}
