/*
 * Packs grids of pixels into bytes and unpacks them again, for one-bit glyphs and for pictures of
 * several formats. A layout is first reduced to a RunCode; the walk of forEachByteRun then says
 * which pixels share a run, so packing and unpacking meet the same pixels in the same order. Mono
 * in rows, and the packing of pixels that take whole bytes, use direct loops instead, which must
 * give the same bytes as the walk. Callers provide buffers of the exact size: asserts compare the
 * sizes, and the loops index without looking again.
 */
#include "bitmap/Packing.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

namespace {

// How one format's values sit in the runs of the walk: several pixels a
// byte, or several bytes a pixel. Glyphs are mono's code.
struct RunCode {
    Scan scan = Scan::rows;
    BitOrder bitOrder = BitOrder::msbFirst;
    ByteOrder byteOrder = ByteOrder::highFirst;
    int bits = 1;
    // Below 8 bits a pixel a run is one byte; from 8 on it is one pixel of bits / 8 bytes, so 16
    // bits give 2.
    int bytesPerRun = 1;
    std::uint32_t mask = 1;
    std::uint32_t flip = 0; // XORed into every value: mono's and grey's invert
};

// Bits, bytes a run and mask keep their defaults, which are those of mono.
RunCode codeOf(const Layout &layout) {
    RunCode code;
    code.scan = layout.scan;
    code.bitOrder = layout.bitOrder;
    code.flip = layout.invert ? 1 : 0;
    return code;
}

// For formats other than mono the scan keeps its default, rows, whatever layout.layout.scan says.
RunCode codeOf(const PixelLayout &layout) {
    if (layout.format == PixelFormat::mono) {
        return codeOf(layout.layout);
    }
    RunCode code;
    code.bitOrder = layout.layout.bitOrder;
    code.byteOrder = layout.byteOrder;
    code.bits = bitsPerPixel(layout.format);
    code.bytesPerRun = code.bits >= 8 ? code.bits / 8 : 1;
    // Formed in 32 bits, so bits must stay below 32: 16 bits give 0xFFFF, while a shift by 32
    // would be undefined.
    code.mask = (std::uint32_t{1} << code.bits) - 1;
    // A grey level v is written L - 1 - v, all its bits flipped.
    if (layout.layout.invert && greyLevels(layout.format) > 0) {
        // With 2 bits, level 1 becomes 1 ^ 3 = 2, which is 4 - 1 - 1. A format without grey levels
        // keeps flip at 0, so invert does not change it.
        code.flip = code.mask;
    }
    return code;
}

// Where byte j of a run's word goes among the run's bytes, j = 0 the most
// significant.
int slotOf(const RunCode &code, int j) {
    return code.byteOrder == ByteOrder::highFirst ? j : code.bytesPerRun - 1 - j;
}

// How far right the word moves to bring byte j to its low end: in a run of 3 bytes 16, 8 and 0 for
// j = 0, 1 and 2.
int shiftOfByte(const RunCode &code, int j) {
    return 8 * (code.bytesPerRun - 1 - j);
}

// Gathers a run's values into one word, then writes the word's bytes, so one loop serves both
// several pixels a byte and several bytes a pixel. A short run at the grid's edge still takes its
// full bytesPerRun in out.
template <typename ValueAt>
void packRuns(const RunCode &code, int width, int height, ValueAt valueAt,
              std::span<std::uint8_t> out) {
    std::size_t next = 0;
    forEachByteRun(code.scan, width, height, pixelsPerByte(code.bits), [&](const ByteRun &run) {
        // Only real pixels are flipped and put in, so the places a short run leaves free stay 0
        // when inverted too.
        std::uint32_t word = 0;
        for (int k = 0; k < run.count; ++k) {
            // Without the mask, the high bits of a value too large for its format would spill into
            // the neighbouring pixels of the word.
            const std::uint32_t value = (valueAt(run.xAt(k), run.yAt(k)) ^ code.flip) & code.mask;
            word |= value << bitOf(code.bitOrder, k, code.bits);
        }
        for (int j = 0; j < code.bytesPerRun; ++j) {
            out[next + static_cast<std::size_t>(slotOf(code, j))] =
                static_cast<std::uint8_t>(word >> shiftOfByte(code, j));
        }
        next += static_cast<std::size_t>(code.bytesPerRun);
    });
}

// Mono in rows: each row's pixels eight to a byte in order, the row padded
// to a whole byte, as the walk gives them, without the walk's per-pixel
// steps. lit(i) is pixel i of the grid, row by row.
template <bool kMsbFirst, typename Lit>
void packMonoRows(std::uint32_t flip, int width, int height, Lit lit, std::uint8_t *to) {
    // Counts on across row ends, since the grid has no padding, while each row starts a new byte
    // in to. At width 10 the second row starts at i = 10 but at byte 2.
    std::size_t i = 0;
    for (int y = 0; y < height; ++y) {
        int x = 0;
        for (; x + kPixelsPerByte <= width; x += kPixelsPerByte, i += kPixelsPerByte) {
            std::uint32_t word = 0;
            for (int k = 0; k < kPixelsPerByte; ++k) {
                word |= ((lit(i + static_cast<std::size_t>(k)) ^ flip) & 1u)
                        << (kMsbFirst ? 7 - k : k);
            }
            *to++ = static_cast<std::uint8_t>(word);
        }
        // Width 10 leaves 2 pixels: with the most significant bit first they go to bits 7 and 6,
        // and bits 5 to 0 stay 0.
        if (x < width) {
            std::uint32_t word = 0;
            for (int k = 0; x + k < width; ++k, ++i) {
                word |= ((lit(i) ^ flip) & 1u) << (kMsbFirst ? 7 - k : k);
            }
            *to++ = static_cast<std::uint8_t>(word);
        }
    }
}

// Each row's bytes in order, eight pixels a byte but the last.
template <bool kMsbFirst>
void unpackMonoRows(std::uint32_t flip, int width, int height, const std::uint8_t *from,
                    std::uint8_t *to) {
    // Writes one byte of 0 or 1 for each pixel, rows back to back, so to needs width * height
    // bytes.
    for (int y = 0; y < height; ++y) {
        int x = 0;
        for (; x + kPixelsPerByte <= width; x += kPixelsPerByte, ++from) {
            for (int k = 0; k < kPixelsPerByte; ++k) {
                *to++ = static_cast<std::uint8_t>(((*from >> (kMsbFirst ? 7 - k : k)) & 1u) ^ flip);
            }
        }
        // The last pixels share one byte, so from moves on once, after the loop; the byte's other
        // bits are passed over.
        if (x < width) {
            for (int k = 0; x + k < width; ++k) {
                *to++ = static_cast<std::uint8_t>(((*from >> (kMsbFirst ? 7 - k : k)) & 1u) ^ flip);
            }
            ++from;
        }
    }
}

// Chooses the bit order once, as a template argument, so that the loops over pixels do not test it
// again.
template <typename Lit>
void packMonoRows(const RunCode &code, int width, int height, Lit lit,
                  std::span<std::uint8_t> out) {
    if (code.bitOrder == BitOrder::msbFirst) {
        packMonoRows<true>(code.flip, width, height, lit, out.data());
    } else {
        packMonoRows<false>(code.flip, width, height, lit, out.data());
    }
}

// The reverse of packRuns, with the same slots, shifts and bit positions; a change to one needs
// the same change in the other. The flip comes after the mask here, which keeps values in range
// because flip has no bits outside mask.
template <typename SetValue>
void unpackRuns(const RunCode &code, int width, int height, std::span<const std::uint8_t> bytes,
                SetValue setValue) {
    std::size_t next = 0;
    forEachByteRun(code.scan, width, height, pixelsPerByte(code.bits), [&](const ByteRun &run) {
        std::uint32_t word = 0;
        for (int j = 0; j < code.bytesPerRun; ++j) {
            const std::uint32_t byte = bytes[next + static_cast<std::size_t>(slotOf(code, j))];
            word |= byte << shiftOfByte(code, j);
        }
        for (int k = 0; k < run.count; ++k) {
            const std::uint32_t value = (word >> bitOf(code.bitOrder, k, code.bits)) & code.mask;
            setValue(run.xAt(k), run.yAt(k), value ^ code.flip);
        }
        next += static_cast<std::size_t>(code.bytesPerRun);
    });
}

} // namespace

void packGlyph(const PixelGrid &grid, const Layout &layout, std::span<std::uint8_t> out) {
    assert(out.size() == bytesPerGlyph(layout.scan, grid.width, grid.height));
    // The short way reads grid.pixels by a flat index, so it needs the rows stored one after
    // another without gaps. Any non-zero pixel is turned into 1 first, as the packer looks at the
    // lowest bit alone and would take 2 for dark.
    if (layout.scan == Scan::rows) {
        packMonoRows(
            codeOf(layout), grid.width, grid.height,
            [&](std::size_t i) { return grid.pixels[i] != 0 ? 1u : 0u; }, out);
        return;
    }
    packRuns(
        codeOf(layout), grid.width, grid.height,
        [&](int x, int y) { return grid.lit(x, y) ? std::uint32_t{1} : std::uint32_t{0}; }, out);
}

PixelGrid unpackGlyph(std::span<const std::uint8_t> bytes, const Layout &layout, int width,
                      int height) {
    assert(bytes.size() == bytesPerGlyph(layout.scan, width, height));
    PixelGrid grid(width, height);
    if (layout.scan == Scan::rows) {
        const RunCode code = codeOf(layout);
        if (code.bitOrder == BitOrder::msbFirst) {
            unpackMonoRows<true>(code.flip, width, height, bytes.data(), grid.pixels.data());
        } else {
            unpackMonoRows<false>(code.flip, width, height, bytes.data(), grid.pixels.data());
        }
        return grid;
    }
    // Only lit pixels are written, so this way relies on a new grid being dark; the way for rows
    // above writes every pixel.
    unpackRuns(codeOf(layout), width, height, bytes, [&](int x, int y, std::uint32_t value) {
        if (value != 0) {
            grid.light(x, y);
        }
    });
    return grid;
}

void packPicture(const ValueGrid &grid, const PixelLayout &layout, std::span<std::uint8_t> out) {
    assert(out.size() == bytesPerPicture(layout, grid.width, grid.height));
    const RunCode code = codeOf(layout);
    if (code.bits >= 8) {
        // A byte or more a pixel, row by row: every run one value, so the
        // walk is the values in order, each its bytes in the byte order.
        std::uint8_t *to = out.data();
        const auto bytes = static_cast<std::size_t>(code.bytesPerRun);
        for (const std::uint32_t value : grid.values) {
            const std::uint32_t word = (value ^ code.flip) & code.mask;
            for (std::size_t j = 0; j < bytes; ++j) {
                // The same places as slotOf and shiftOfByte give: 0x1234 becomes the bytes 12 34
                // with the high byte first, else 34 12.
                const std::size_t slot = code.byteOrder == ByteOrder::highFirst ? j : bytes - 1 - j;
                to[slot] = static_cast<std::uint8_t>(word >> (8 * (bytes - 1 - j)));
            }
            to += bytes;
        }
        return;
    }
    // Values go in untested, as the packer keeps their lowest bit: 3 counts as 1 and 2 as 0, just
    // as the mask in packRuns would have it.
    if (layout.format == PixelFormat::mono && code.scan == Scan::rows) {
        packMonoRows(
            code, grid.width, grid.height, [&](std::size_t i) { return grid.values[i]; }, out);
        return;
    }
    packRuns(
        code, grid.width, grid.height, [&](int x, int y) { return grid.at(x, y); }, out);
}

ValueGrid unpackPicture(std::span<const std::uint8_t> bytes, const PixelLayout &layout, int width,
                        int height) {
    assert(bytes.size() == bytesPerPicture(layout, width, height));
    ValueGrid grid(width, height);
    // Every format takes the walk here, so this must go on reading what the direct loops of
    // packPicture write.
    unpackRuns(codeOf(layout), width, height, bytes,
               [&](int x, int y, std::uint32_t value) { grid.set(x, y, value); });
    return grid;
}
