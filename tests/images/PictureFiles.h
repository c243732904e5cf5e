#pragma once

#include "images/Picture.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Picture files the reading tests write byte by byte, from the formats' own
// descriptions, and the pictures they hold, drawn in text.

using Colour = std::array<std::uint8_t, 4>; // red, green, blue, alpha

inline constexpr Colour kRed{255, 0, 0, 255};
inline constexpr Colour kGreen{0, 255, 0, 255};
inline constexpr Colour kBlue{0, 0, 255, 255};
inline constexpr Colour kWhite{255, 255, 255, 255};
inline constexpr Colour kBlack{0, 0, 0, 255};
inline constexpr Colour kClear{0, 0, 0, 0};

// A picture drawn a string a row, each character a colour of the key.
inline RgbaPicture pictureOf(std::initializer_list<std::string_view> rows,
                             const std::map<char, Colour> &key) {
    RgbaPicture picture;
    picture.width = static_cast<int>(rows.begin()->size());
    picture.height = static_cast<int>(rows.size());
    for (const std::string_view row : rows) {
        for (const char c : row) {
            const Colour &colour = key.at(c);
            picture.pixels.insert(picture.pixels.end(), colour.begin(), colour.end());
        }
    }
    return picture;
}

inline const std::map<char, Colour> &colourKey() {
    static const std::map<char, Colour> key = {{'R', kRed},   {'G', kGreen}, {'B', kBlue},
                                               {'W', kWhite}, {'K', kBlack}, {'.', kClear}};
    return key;
}

// 13 x 7: a black border one pixel wide round white, a red pixel inside
// the top left corner and a blue one beside the right border, so that every
// turn and mirror of it differs.
inline RgbaPicture borderPicture() {
    return pictureOf({"KKKKKKKKKKKKK", "KRWWWWWWWWWWK", "KWWWWWWWWWWWK", "KWWWWWWWWWWBK",
                      "KWWWWWWWWWWWK", "KWWWWWWWWWWWK", "KKKKKKKKKKKKK"},
                     colourKey());
}

inline void putLittle16(std::string &out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

inline void putLittle32(std::string &out, std::uint32_t value) {
    putLittle16(out, value & 0xFFFF);
    putLittle16(out, value >> 16);
}

// A BMP of 24 or 32 bits a pixel, BI_RGB, the rows bottom up (or top down,
// with a negative height), each padded to 4 bytes; blue, green, red (alpha).
inline std::string bmpFile(const RgbaPicture &picture, int bitsPerPixel, bool topDown = false) {
    const std::uint32_t bytesPerPixel = static_cast<std::uint32_t>(bitsPerPixel / 8);
    const std::uint32_t stride =
        (static_cast<std::uint32_t>(picture.width) * bytesPerPixel + 3) / 4 * 4;
    const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(picture.height);
    std::string out = "BM";
    putLittle32(out, 54 + imageSize);
    putLittle32(out, 0);
    putLittle32(out, 54);
    putLittle32(out, 40);
    putLittle32(out, static_cast<std::uint32_t>(picture.width));
    putLittle32(out, static_cast<std::uint32_t>(topDown ? -picture.height : picture.height));
    putLittle16(out, 1);
    putLittle16(out, static_cast<std::uint32_t>(bitsPerPixel));
    putLittle32(out, 0);
    putLittle32(out, imageSize);
    putLittle32(out, 2835);
    putLittle32(out, 2835);
    putLittle32(out, 0);
    putLittle32(out, 0);
    for (int row = 0; row < picture.height; ++row) {
        const int y = topDown ? row : picture.height - 1 - row;
        std::string line;
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t *p =
                &picture.pixels[static_cast<std::size_t>((y * picture.width + x) * 4)];
            line += {static_cast<char>(p[2]), static_cast<char>(p[1]), static_cast<char>(p[0])};
            if (bitsPerPixel == 32) {
                line.push_back(static_cast<char>(p[3]));
            }
        }
        line.resize(stride, '\0');
        out += line;
    }
    return out;
}

// A BMP of 1, 4 or 8 bits a pixel with a colour table, bottom up, the first
// pixel of a byte in its high bits.
inline std::string palettedBmpFile(int width, int height, int bitsPerPixel,
                                   const std::vector<Colour> &palette,
                                   const std::vector<std::uint8_t> &indices) {
    const std::uint32_t stride = (static_cast<std::uint32_t>(width * bitsPerPixel) + 31) / 32 * 4;
    const std::uint32_t tableSize = static_cast<std::uint32_t>(palette.size()) * 4;
    const std::uint32_t offset = 54 + tableSize;
    std::string out = "BM";
    putLittle32(out, offset + stride * static_cast<std::uint32_t>(height));
    putLittle32(out, 0);
    putLittle32(out, offset);
    putLittle32(out, 40);
    putLittle32(out, static_cast<std::uint32_t>(width));
    putLittle32(out, static_cast<std::uint32_t>(height));
    putLittle16(out, 1);
    putLittle16(out, static_cast<std::uint32_t>(bitsPerPixel));
    putLittle32(out, 0);
    putLittle32(out, stride * static_cast<std::uint32_t>(height));
    putLittle32(out, 2835);
    putLittle32(out, 2835);
    putLittle32(out, static_cast<std::uint32_t>(palette.size()));
    putLittle32(out, 0);
    for (const Colour &colour : palette) {
        out += {static_cast<char>(colour[2]), static_cast<char>(colour[1]),
                static_cast<char>(colour[0]), '\0'};
    }
    for (int y = height - 1; y >= 0; --y) {
        std::string line(stride, '\0');
        for (int x = 0; x < width; ++x) {
            const unsigned index = indices[static_cast<std::size_t>(y * width + x)];
            const int bit = x * bitsPerPixel;
            const int shift = 8 - bitsPerPixel - bit % 8;
            line[static_cast<std::size_t>(bit / 8)] = static_cast<char>(
                static_cast<unsigned char>(line[static_cast<std::size_t>(bit / 8)]) |
                (index << shift));
        }
        out += line;
    }
    return out;
}

// A BMP of 16, 24 or 32 bits a pixel, bottom up, with a header of
// headerSize bytes (40, 56, 108 or 124) and the masks red, green, blue and
// alpha: after a 40-byte header (BI_BITFIELDS, or BI_ALPHABITFIELDS with an
// alpha mask), or in the header itself. Each channel is scaled to its
// field's bits, to the nearest. With BI_RGB the masks are those the format
// implies (16 bits: 5 each for red, green, blue; 32 bits: 8 each and alpha
// on top), and none are written.
inline std::string maskedBmpFile(const RgbaPicture &picture, int bitsPerPixel,
                                 std::array<std::uint32_t, 4> masks, std::uint32_t headerSize,
                                 bool bitFields = true) {
    if (!bitFields) {
        masks = bitsPerPixel == 16
                    ? std::array<std::uint32_t, 4>{0x7C00, 0x03E0, 0x001F, 0}
                    : std::array<std::uint32_t, 4>{0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    }
    const bool masksAfter = bitFields && headerSize == 40;
    const std::uint32_t maskBytes = masksAfter ? (masks[3] != 0 ? 16 : 12) : 0;
    const std::uint32_t offset = 14 + headerSize + maskBytes;
    const std::uint32_t bytesPerPixel = static_cast<std::uint32_t>(bitsPerPixel / 8);
    const std::uint32_t stride =
        (static_cast<std::uint32_t>(picture.width) * bytesPerPixel + 3) / 4 * 4;
    const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(picture.height);
    std::string out = "BM";
    putLittle32(out, offset + imageSize);
    putLittle32(out, 0);
    putLittle32(out, offset);
    putLittle32(out, headerSize);
    putLittle32(out, static_cast<std::uint32_t>(picture.width));
    putLittle32(out, static_cast<std::uint32_t>(picture.height));
    putLittle16(out, 1);
    putLittle16(out, static_cast<std::uint32_t>(bitsPerPixel));
    putLittle32(out, !bitFields ? 0 : masks[3] != 0 && masksAfter ? 6 : 3);
    putLittle32(out, imageSize);
    putLittle32(out, 2835);
    putLittle32(out, 2835);
    putLittle32(out, 0);
    putLittle32(out, 0);
    std::string rest;
    for (std::size_t i = 0; i < 4; ++i) {
        putLittle32(rest, bitFields ? masks[i] : 0);
    }
    if (masksAfter) {
        out += rest.substr(0, maskBytes);
    } else if (headerSize > 40) {
        rest.resize(headerSize - 40, '\0');
        out += rest;
    }
    for (int y = picture.height - 1; y >= 0; --y) {
        std::string line;
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t *p =
                &picture.pixels[static_cast<std::size_t>((y * picture.width + x) * 4)];
            if (bitsPerPixel == 24) {
                line += {static_cast<char>(p[2]), static_cast<char>(p[1]), static_cast<char>(p[0])};
                continue;
            }
            std::uint32_t value = 0;
            for (std::size_t c = 0; c < 4; ++c) {
                if (masks[c] == 0) {
                    continue;
                }
                int shift = 0;
                while ((masks[c] >> shift & 1u) == 0) {
                    ++shift;
                }
                const std::uint32_t most = masks[c] >> shift;
                value |= (p[c] * most + 127) / 255 << shift;
            }
            putLittle16(line, value & 0xFFFF);
            if (bitsPerPixel == 32) {
                putLittle16(line, value >> 16);
            }
        }
        line.resize(stride, '\0');
        out += line;
    }
    return out;
}

inline std::string bitFieldsBmpFile(const RgbaPicture &picture, int bitsPerPixel,
                                    std::array<std::uint32_t, 4> masks) {
    return maskedBmpFile(picture, bitsPerPixel, masks, 40);
}

// OS/2's BMP of 8 bits a pixel: a 12-byte header, sides of 16 bits, colours
// of three bytes, bottom up.
inline std::string coreBmpFile(int width, int height, const std::vector<Colour> &palette,
                               const std::vector<std::uint8_t> &indices) {
    const std::uint32_t stride = (static_cast<std::uint32_t>(width) + 3) / 4 * 4;
    const std::uint32_t offset = 26 + static_cast<std::uint32_t>(palette.size()) * 3;
    std::string out = "BM";
    putLittle32(out, offset + stride * static_cast<std::uint32_t>(height));
    putLittle32(out, 0);
    putLittle32(out, offset);
    putLittle32(out, 12);
    putLittle16(out, static_cast<std::uint32_t>(width));
    putLittle16(out, static_cast<std::uint32_t>(height));
    putLittle16(out, 1);
    putLittle16(out, 8);
    for (const Colour &colour : palette) {
        out += {static_cast<char>(colour[2]), static_cast<char>(colour[1]),
                static_cast<char>(colour[0])};
    }
    for (int y = height - 1; y >= 0; --y) {
        std::string line(stride, '\0');
        for (int x = 0; x < width; ++x) {
            line[static_cast<std::size_t>(x)] =
                static_cast<char>(indices[static_cast<std::size_t>(y * width + x)]);
        }
        out += line;
    }
    return out;
}

// One frame of a GIF: its rectangle on the screen, its colour indices row
// by row from the top, and its graphic control block.
struct GifFrame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indices = {};
    int disposal = 0;
    int transparent = -1; // none
    int delay = 0;        // hundredths of a second
    bool control = true;  // a graphic control block before the frame
    bool interlaced = false;
    std::vector<Colour> localColours = {}; // none: the global table
};

// A table's size is a power of two: the entries past the colours given are
// black.
inline void putColourTable(std::string &out, const std::vector<Colour> &colours, int bits) {
    for (int i = 0; i < (1 << bits); ++i) {
        const Colour colour = static_cast<std::size_t>(i) < colours.size()
                                  ? colours[static_cast<std::size_t>(i)]
                                  : kBlack;
        out += {static_cast<char>(colour[0]), static_cast<char>(colour[1]),
                static_cast<char>(colour[2])};
    }
}

inline int tableBits(const std::vector<Colour> &colours) {
    int bits = 1;
    while ((std::size_t{1} << bits) < colours.size()) {
        ++bits;
    }
    return bits;
}

// LZW codes with no compression: a minimum code size of 8, so every code
// is 9 bits, each index a code of its own, and a clear code well before the
// table would grow to 10 bits (after 255 codes), packed from the low bit up
// and cut into sub-blocks of up to 255 bytes.
inline std::string uncompressedLzw(const std::vector<std::uint8_t> &indices) {
    constexpr std::uint32_t kClearCode = 256;
    constexpr std::uint32_t kEndCode = 257;
    std::vector<std::uint32_t> codes{kClearCode};
    std::size_t sinceClear = 0;
    for (const std::uint8_t index : indices) {
        if (sinceClear == 250) {
            codes.push_back(kClearCode);
            sinceClear = 0;
        }
        codes.push_back(index);
        ++sinceClear;
    }
    codes.push_back(kEndCode);
    std::string data;
    std::uint32_t bits = 0;
    int count = 0;
    for (const std::uint32_t code : codes) {
        bits |= code << count;
        count += 9;
        while (count >= 8) {
            data.push_back(static_cast<char>(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    }
    if (count > 0) {
        data.push_back(static_cast<char>(bits & 0xFF));
    }
    std::string blocks(1, '\x08');
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::string_view block = std::string_view(data).substr(at, 255);
        blocks.push_back(static_cast<char>(block.size()));
        blocks += block;
    }
    blocks.push_back('\0');
    return blocks;
}

// The rows of an interlaced frame in the order they are stored.
inline std::vector<std::uint8_t> interlacedOrder(const GifFrame &frame) {
    std::vector<std::uint8_t> stored;
    const int starts[] = {0, 4, 2, 1};
    const int steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = starts[pass]; y < frame.height; y += steps[pass]) {
            const auto row = frame.indices.begin() + y * frame.width;
            stored.insert(stored.end(), row, row + frame.width);
        }
    }
    return stored;
}

inline std::string gifFile(int width, int height, const std::vector<Colour> &globalColours,
                           const std::vector<GifFrame> &frames, bool trailer = true) {
    std::string out = "GIF89a";
    putLittle16(out, static_cast<std::uint32_t>(width));
    putLittle16(out, static_cast<std::uint32_t>(height));
    if (globalColours.empty()) {
        out += {'\0', '\0', '\0'};
    } else {
        const int bits = tableBits(globalColours);
        out += {static_cast<char>(0x80 | 0x70 | (bits - 1)), '\0', '\0'};
        putColourTable(out, globalColours, bits);
    }
    for (const GifFrame &frame : frames) {
        if (frame.control) {
            const int flags = frame.disposal << 2 | (frame.transparent >= 0 ? 1 : 0);
            out += {'\x21', '\xF9', '\x04', static_cast<char>(flags)};
            putLittle16(out, static_cast<std::uint32_t>(frame.delay));
            out += {static_cast<char>(frame.transparent >= 0 ? frame.transparent : 0), '\0'};
        }
        out.push_back('\x2C');
        putLittle16(out, static_cast<std::uint32_t>(frame.left));
        putLittle16(out, static_cast<std::uint32_t>(frame.top));
        putLittle16(out, static_cast<std::uint32_t>(frame.width));
        putLittle16(out, static_cast<std::uint32_t>(frame.height));
        int flags = frame.interlaced ? 0x40 : 0;
        const int bits = frame.localColours.empty() ? 0 : tableBits(frame.localColours);
        if (!frame.localColours.empty()) {
            flags |= 0x80 | (bits - 1);
        }
        out.push_back(static_cast<char>(flags));
        if (!frame.localColours.empty()) {
            putColourTable(out, frame.localColours, bits);
        }
        out += uncompressedLzw(frame.interlaced ? interlacedOrder(frame) : frame.indices);
    }
    if (trailer) {
        out.push_back('\x3B');
    }
    return out;
}

inline std::string bytesOfValues(std::initializer_list<int> values) {
    std::string bytes;
    for (const int value : values) {
        bytes.push_back(static_cast<char>(value));
    }
    return bytes;
}

// The coded data of an AC scan that ends the band of every one of blocks
// blocks: EOB14's code 0, then 14 one bits (a run of 32,767 blocks), as many
// times as it takes, padded with one bits, each 0xFF byte stuffed.
inline std::string endOfBandRuns(std::size_t blocks) {
    std::string data;
    unsigned byte = 0;
    int bits = 0;
    const auto put = [&](unsigned bit) {
        byte = byte << 1 | bit;
        if (++bits == 8) {
            data.push_back(static_cast<char>(byte));
            if (byte == 0xFF) {
                data.push_back('\0');
            }
            byte = 0;
            bits = 0;
        }
    };
    for (std::size_t left = blocks; left > 0; left -= left < 32767 ? left : 32767) {
        put(0);
        for (int i = 0; i < 14; ++i) {
            put(1);
        }
    }
    while (bits != 0) {
        put(1);
    }
    return data;
}

// A grey progressive JPEG of width x height (multiples of 8), every pixel 128:
// a quantisation table of ones, Huffman tables of a single 1-bit code each
// (DC difference 0; EOB14, an end-of-band run), the DC scan, then the same
// AC scan over coefficients 1 to 63 acScans times, each ending every block's
// band. libjpeg finds nothing wrong in an AC scan repeated with the same
// bits, so each one only costs a walk of every block.
inline std::string repeatedScansJpeg(int width, int height, int acScans) {
    std::string out = bytesOfValues({0xFF, 0xD8, 0xFF, 0xDB, 0, 67, 0}) + std::string(64, '\x01');
    out += bytesOfValues({0xFF, 0xC2, 0, 11, 8, height >> 8, height & 0xFF, width >> 8,
                          width & 0xFF, 1, 1, 0x11, 0});
    out += bytesOfValues({0xFF, 0xC4, 0, 20, 0x00, 1}) + std::string(15, '\0') + '\0';
    out += bytesOfValues({0xFF, 0xC4, 0, 20, 0x10, 1}) + std::string(15, '\0') + '\xE0';
    const std::size_t blocks = static_cast<std::size_t>(width / 8 * (height / 8));
    std::string dcBits((blocks + 7) / 8, '\0');
    if (blocks % 8 != 0) {
        dcBits.back() = static_cast<char>(0xFF >> (blocks % 8));
    }
    out += bytesOfValues({0xFF, 0xDA, 0, 8, 1, 1, 0x00, 0, 0, 0x00}) + dcBits;
    const std::string acBits = endOfBandRuns(blocks);
    for (int scan = 0; scan < acScans; ++scan) {
        out += bytesOfValues({0xFF, 0xDA, 0, 8, 1, 1, 0x00, 1, 63, 0x00}) + acBits;
    }
    return out + bytesOfValues({0xFF, 0xD9});
}

// A grey baseline JPEG of 8 x 8 whose DC Huffman table has the code counts
// given (for the code lengths 1 to 16) and as many symbols, all 0; its AC
// table is EOB's alone, and its one scan is DC 0 then EOB.
inline std::string jpegWithDcCodeCounts(const std::array<int, 16> &counts) {
    std::string out = bytesOfValues({0xFF, 0xD8, 0xFF, 0xDB, 0, 67, 0}) + std::string(64, '\x01');
    out += bytesOfValues({0xFF, 0xC0, 0, 11, 8, 0, 8, 0, 8, 1, 1, 0x11, 0});
    int symbols = 0;
    std::string lengths;
    for (const int count : counts) {
        symbols += count;
        lengths.push_back(static_cast<char>(count));
    }
    const int length = 2 + 1 + 16 + symbols;
    out += bytesOfValues({0xFF, 0xC4, length >> 8, length & 0xFF, 0x00}) + lengths +
           std::string(static_cast<std::size_t>(symbols), '\0');
    out += bytesOfValues({0xFF, 0xC4, 0, 20, 0x10, 1}) + std::string(15, '\0') + '\0';
    // DC 0 is code 0 and EOB code 0: two bits, padded with ones.
    out += bytesOfValues({0xFF, 0xDA, 0, 8, 1, 1, 0x00, 0, 63, 0x00, 0x3F});
    return out + bytesOfValues({0xFF, 0xD9});
}

// LZW codes, a minimum code size of 8, for `count` pixels of one index: the
// codes a GIF encoder gives a run, each string one longer than the last
// (every code the entry it makes), the table filled to 4095 and then left
// as it is, its longest string over and over and a shorter one for the
// rest. Their widths grow as a decoder reads them: one code late, up to 12
// bits. A run of 16.7 million pixels takes some 9 KB.
inline std::string lzwRun(std::uint8_t index, std::uint64_t count) {
    constexpr std::uint32_t kClearCode = 256;
    constexpr std::uint32_t kEndCode = 257;
    std::string data;
    std::uint64_t bits = 0;
    int held = 0;
    int width = 9;
    std::uint32_t next = kEndCode + 1; // the decoder's next code, as it counts them
    const auto put = [&](std::uint32_t code) {
        bits |= std::uint64_t{code} << held;
        held += width;
        while (held >= 8) {
            data.push_back(static_cast<char>(bits & 0xFF));
            bits >>= 8;
            held -= 8;
        }
        if (next < 4097 && ++next > (1u << width) && width < 12) {
            ++width;
        }
    };
    put(kClearCode);
    next = kEndCode + 1;
    width = 9;
    // Entry 258 + k is k + 2 pixels long.
    std::uint64_t longest = 1;
    std::uint32_t longestCode = index;
    while (count > 0) {
        const std::uint64_t length = std::min<std::uint64_t>(count, longest);
        put(length == 1 ? index : static_cast<std::uint32_t>(kEndCode + length - 1));
        count -= length;
        if (length == longest && longestCode < 4095) {
            longestCode = static_cast<std::uint32_t>(kEndCode + longest);
            ++longest;
        }
    }
    put(kEndCode);
    if (held > 0) {
        data.push_back(static_cast<char>(bits & 0xFF));
    }
    std::string blocks(1, '\x08');
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::string_view block = std::string_view(data).substr(at, 255);
        blocks.push_back(static_cast<char>(block.size()));
        blocks += block;
    }
    blocks.push_back('\0');
    return blocks;
}

// A frame of one index, its data an LZW run, however large it claims to be.
struct RunFrame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::uint8_t index = 0;
};

// A GIF of run frames on a width x height screen, each kept (disposal 1),
// of the global table's colours.
inline std::string runFramesGif(int width, int height, const std::vector<Colour> &colours,
                                const std::vector<RunFrame> &frames) {
    std::string out = "GIF89a";
    putLittle16(out, static_cast<std::uint32_t>(width));
    putLittle16(out, static_cast<std::uint32_t>(height));
    const int bits = tableBits(colours);
    out += {static_cast<char>(0x80 | 0x70 | (bits - 1)), '\0', '\0'};
    putColourTable(out, colours, bits);
    for (const RunFrame &frame : frames) {
        out += {'\x21', '\xF9', '\x04', '\x04', '\0', '\0', '\0', '\0'};
        out.push_back('\x2C');
        putLittle16(out, static_cast<std::uint32_t>(frame.left));
        putLittle16(out, static_cast<std::uint32_t>(frame.top));
        putLittle16(out, static_cast<std::uint32_t>(frame.width));
        putLittle16(out, static_cast<std::uint32_t>(frame.height));
        out.push_back('\0');
        out += lzwRun(frame.index, static_cast<std::uint64_t>(frame.width) *
                                       static_cast<std::uint64_t>(frame.height));
    }
    out.push_back('\x3B');
    return out;
}
