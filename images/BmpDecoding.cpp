/*
 * Turns the bytes of a BMP, palette, 24-bit or bit-field, into rows of red, green, blue and alpha
 * from the top down. The headers are read and checked first, then the channel masks or the colour
 * table, and then the file's length is held against what the pixels need, all before the output is
 * allocated. From there the pixel loop reads without further length checks, and only a colour
 * index can still fail. The headers' end is carried along as masks and table are passed, because
 * each starts where the last ended.
 */
#include "images/BmpDecoding.h"

#include "images/FileBytes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace {

using file_bytes::byteAt;
using file_bytes::littleEndian16;
using file_bytes::littleEndian32;

constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kJpeg = 4;
constexpr std::uint32_t kPng = 5;
constexpr std::uint32_t kAlphaBitFields = 6;

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;

// One channel of a 16- or 32-bit pixel: its mask's run of bits.
struct Field {
    std::uint32_t mask = 0;
    int shift = 0;
    // Held in 64 bits so that the scaling in valueOf cannot overflow, even for a mask of all 32
    // bits.
    std::uint64_t most = 0; // 2^bits - 1; 0 for a channel the pixel lacks
};

std::uint8_t valueOf(std::uint32_t pixel, const Field &field) {
    // A channel without a mask has no range to scale from, and dividing by it would be a division
    // by zero.
    if (field.most == 0) {
        return 0;
    }
    const std::uint64_t value = (pixel & field.mask) >> field.shift;
    // Scales to 0..255, rounded to nearest by adding half the divisor. For a 5-bit channel, 16
    // gives (2 * 16 * 255 + 31) / 62 = 132, and 31 gives 255.
    return static_cast<std::uint8_t>((2 * value * 255 + field.most) / (2 * field.most));
}

// A mask's bits must be one run: 0x07E0 is a field, 0x0505 is not.
bool fieldOf(std::uint32_t mask, Field &field) {
    field = Field{};
    // An absent channel is valid and keeps the empty field. It must leave here, as shifting a
    // 32-bit zero by its 32 trailing zeros is undefined.
    if (mask == 0) {
        return true;
    }
    const int shift = std::countr_zero(mask);
    const std::uint64_t run = mask >> shift;
    // A run of ones plus one shares no bit with itself: 0x07E0 shifts down to 0x3F, and 0x3F &
    // 0x40 is 0. For 0x0505 the result is 0x0504, so it is refused.
    if ((run & (run + 1)) != 0) {
        return false;
    }
    field = Field{mask, shift, run};
    return true;
}

// The sizes are wider than the file's 32-bit fields, so a negative height can be negated freely.
// The defaults of compression and colours stand for the 12-byte header, which has neither field.
struct Header {
    std::uint32_t headerSize = 0;
    std::uint32_t offset = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t colours = 0;
};

// Returns false in every case, so that a caller can report and leave in one statement; a null
// error drops the report.
bool fail(PictureError *error, PictureFailure kind, std::string reason = {}) {
    if (error != nullptr) {
        *error = pictureError(kind, PictureFormat::bmp, std::move(reason));
    }
    return false;
}

// Asked only about compressions the reader has already turned down, so the plain and bit-field
// ones need no case here.
const char *compressionRefusal(std::uint32_t compression) {
    switch (compression) {
    case kRle8:
        return "a run-length coded BMP (RLE8)";
    case kRle4:
        return "a run-length coded BMP (RLE4)";
    case kJpeg:
    case kPng:
        return "a BMP holding a JPEG or PNG";
    default:
        return "a BMP of an unknown compression";
    }
}

// The colour table: blue, green, red and (but for OS/2's) one byte unused.
struct Palette {
    // Kept as red, green, blue, the reverse of the file's order, so that an entry is copied to a
    // pixel as it stands.
    std::vector<std::array<std::uint8_t, 3>> colours;
};

// Maps a row's place in the file to its place in the picture. Bottom up with 4 rows, stored row 0
// is written at y = 3. It refers to the picture it is given, whose size and pixels must be set
// before a row is asked for.
class RowWriter {
public:
    RowWriter(RgbaPicture &picture, bool topDown) : m_picture(picture), m_topDown(topDown) {}

    std::uint8_t *row(std::uint64_t stored) {
        const std::uint64_t height = static_cast<std::uint64_t>(m_picture.height);
        const std::uint64_t y = m_topDown ? stored : height - 1 - stored;
        return m_picture.pixels.data() + y * static_cast<std::uint64_t>(m_picture.width) * 4;
    }

private:
    RgbaPicture &m_picture;
    bool m_topDown;
};

} // namespace

bool readBmpPicture(std::string_view bytes, std::uint64_t maxPixels, RgbaPicture *picture,
                    PictureError *error) {
    // The four bytes past the file header hold the size of the next header, the last thing read
    // before the length is checked again.
    if (bytes.size() < kFileHeaderSize + 4) {
        return fail(error, PictureFailure::truncated);
    }
    Header header;
    header.offset = littleEndian32(bytes, 10);
    header.headerSize = littleEndian32(bytes, 14);
    const std::uint32_t size = header.headerSize;
    const bool core = size == kCoreHeaderSize;
    // Limiting the size to these values also keeps the sums made from it small, so the length
    // check that follows cannot wrap.
    if (!core && size != kInfoHeaderSize && size != 52 && size != 56 && size != 108 &&
        size != 124) {
        return fail(error, PictureFailure::unsupported,
                    "a bitmap header of " + std::to_string(size) + " bytes");
    }
    if (bytes.size() < kFileHeaderSize + size) {
        return fail(error, PictureFailure::truncated);
    }
    if (core) {
        // These fields are unsigned 16-bit numbers, so a picture with this header is always read
        // bottom up.
        header.width = littleEndian16(bytes, 18);
        header.height = littleEndian16(bytes, 20);
        header.bitsPerPixel = littleEndian16(bytes, 24);
    } else {
        header.width = static_cast<std::int32_t>(littleEndian32(bytes, 18));
        header.height = static_cast<std::int32_t>(littleEndian32(bytes, 22));
        header.bitsPerPixel = littleEndian16(bytes, 28);
        header.compression = littleEndian32(bytes, 30);
        header.colours = littleEndian32(bytes, 46);
    }

    // A negative height is a bitmap stored top down; a negative width, and
    // a height whose negation a 32-bit number cannot hold, are only damage.
    if (header.width < 0) {
        return fail(error, PictureFailure::damaged, "a negative width");
    }
    if (header.height == INT32_MIN) {
        return fail(error, PictureFailure::damaged, "a height of -2147483648");
    }
    const bool topDown = header.height < 0;
    const std::uint64_t width = static_cast<std::uint64_t>(header.width);
    const std::uint64_t height =
        static_cast<std::uint64_t>(topDown ? -header.height : header.height);
    if (width == 0 || height == 0) {
        return fail(error, PictureFailure::damaged, "a picture of no pixels");
    }
    // Both sides are below 2^31 here, so the product fits in 64 bits. Passing this bounds the
    // memory the decoded picture takes.
    if (width * height > maxPixels) {
        if (error != nullptr) {
            *error = tooManyPixelsError(PictureFormat::bmp, width, height, maxPixels);
        }
        return false;
    }

    const std::uint32_t bits = header.bitsPerPixel;
    const std::uint32_t compression = header.compression;
    if (compression != kRgb && compression != kBitFields && compression != kAlphaBitFields) {
        return fail(error, PictureFailure::unsupported, compressionRefusal(compression));
    }
    // The depths up to 8 all divide a byte, which the index extraction relies on: no pixel
    // straddles two bytes.
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 &&
        bits != 32) {
        return fail(error, PictureFailure::unsupported,
                    "a BMP of " + std::to_string(bits) + " bits a pixel");
    }
    const bool masked = compression != kRgb;
    if (masked && bits != 16 && bits != 32) {
        return fail(error, PictureFailure::damaged,
                    "bit-field masks on " + std::to_string(bits) + " bits a pixel");
    }

    // The masks follow a 40-byte header, or are its own fields in the longer
    // ones; the colour table comes after both.
    std::uint64_t headersEnd = kFileHeaderSize + std::uint64_t{size};
    // Without masks in the file these defaults apply: 5 bits a channel at 16 bits a pixel, and a
    // byte a channel at 32, the top one as alpha. Other depths leave them zero and do not use
    // them.
    std::array<std::uint32_t, 4> masks{};
    if (bits == 16) {
        masks = {0x7C00, 0x03E0, 0x001F, 0};
    } else if (bits == 32) {
        masks = {0x00FF'0000, 0x0000'FF00, 0x0000'00FF, 0xFF00'0000};
    }
    if (masked) {
        // After a 40-byte header the compression decides whether a fourth, alpha mask follows. In
        // a longer header its size decides: 52 bytes have room for three masks past the first 40,
        // 56 for four.
        const std::size_t maskCount = size == kInfoHeaderSize
                                          ? (compression == kAlphaBitFields ? 4 : 3)
                                          : (size >= 56 ? 4 : 3);
        const std::size_t masksAt = kFileHeaderSize + kInfoHeaderSize;
        // Only here do the masks lie outside the header and move its end, from 54 to 66 or 70. In
        // a longer header they are within the size already checked.
        if (size == kInfoHeaderSize) {
            headersEnd += 4 * maskCount;
            if (bytes.size() < headersEnd) {
                return fail(error, PictureFailure::truncated);
            }
        }
        // Clears the defaults, so that with three masks read the alpha stays absent and the
        // picture opaque.
        masks = {};
        for (std::size_t i = 0; i < maskCount; ++i) {
            masks[i] = littleEndian32(bytes, masksAt + 4 * i);
        }
    }
    std::array<Field, 4> fields;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // A 16-bit pixel has no bits above the low 16, so a mask reaching there is refused.
        const std::uint32_t beyond = bits == 16 ? 0xFFFF'0000u : 0u;
        if (!fieldOf(masks[i], fields[i]) || (masks[i] & beyond) != 0) {
            return fail(error, PictureFailure::damaged,
                        "a bit-field mask that is not one run of "
                        "the pixel's bits");
        }
        for (std::size_t j = 0; j < i; ++j) {
            if ((masks[i] & masks[j]) != 0) {
                return fail(error, PictureFailure::damaged, "bit-field masks that overlap");
            }
        }
    }

    Palette palette;
    if (bits <= 8) {
        // As many entries as the header says (2^bits for 0), and no more
        // than fit before the pixels: OS/2's header says nothing.
        const std::uint64_t most = std::uint64_t{1} << bits;
        const std::uint64_t entrySize = core ? 3 : 4;
        std::uint64_t entries =
            header.colours == 0 || header.colours > most ? most : header.colours;
        // A 12-byte header with 8-bit pixels starting at 74 leaves (74 - 26) / 3 = 16 entries, not
        // 256. The condition keeps the subtraction from wrapping when the offset lies inside the
        // headers, a file refused further down.
        if (header.offset >= headersEnd) {
            entries = std::min(entries, (header.offset - headersEnd) / entrySize);
        }
        const std::uint64_t tableEnd = headersEnd + entries * entrySize;
        if (bytes.size() < tableEnd) {
            return fail(error, PictureFailure::truncated);
        }
        for (std::uint64_t i = 0; i < entries; ++i) {
            const std::size_t at = static_cast<std::size_t>(headersEnd + i * entrySize);
            palette.colours.push_back(
                {byteAt(bytes, at + 2), byteAt(bytes, at + 1), byteAt(bytes, at)});
        }
        headersEnd = tableEnd;
    }
    // A gap between the headers and the pixels is allowed; only an overlap is damage.
    if (header.offset < headersEnd) {
        return fail(error, PictureFailure::damaged, "pixels that start inside the headers");
    }
    const std::uint64_t rowBits = width * bits;
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, 15 bytes, and
    // take 16.
    const std::uint64_t stride = (rowBits + 31) / 32 * 4;
    // The last row may lack its padding. Two such rows at offset 54 need 54 + 16 + 15 = 85 bytes,
    // not 86.
    const std::uint64_t needed = header.offset + stride * (height - 1) + (rowBits + 7) / 8;
    if (bytes.size() < needed) {
        return fail(error, PictureFailure::truncated);
    }

    RgbaPicture decoded;
    decoded.width = static_cast<int>(width);
    decoded.height = static_cast<int>(height);
    // Starting at 255 makes every pixel opaque, which the palette and 24-bit branches rely on, as
    // they write only the colours.
    decoded.pixels.assign(static_cast<std::size_t>(width * height * 4), 255);
    RowWriter rows(decoded, topDown);
    bool alphaSeen = false;
    for (std::uint64_t stored = 0; stored < height; ++stored) {
        const std::size_t at = static_cast<std::size_t>(header.offset + stored * stride);
        std::uint8_t *pixel = rows.row(stored);
        for (std::uint64_t x = 0; x < width; ++x, pixel += 4) {
            if (bits <= 8) {
                const std::size_t bit = static_cast<std::size_t>(x * bits);
                // The leftmost pixel is in a byte's high bits. At 4 bits a pixel, x = 2 starts at
                // bit 8 and shifts by 4, and x = 3 at bit 12 shifts by 0, both within the row's
                // second byte.
                const unsigned shift = 8 - bits - static_cast<unsigned>(bit % 8);
                const unsigned index = (byteAt(bytes, at + bit / 8) >> shift) & ((1u << bits) - 1);
                // The table may hold fewer than 2^bits entries, so an index that fits the depth
                // can still lie past its end.
                if (index >= palette.colours.size()) {
                    return fail(error, PictureFailure::damaged,
                                "a colour index past the colour table");
                }
                const auto &colour = palette.colours[index];
                pixel[0] = colour[0];
                pixel[1] = colour[1];
                pixel[2] = colour[2];
            } else if (bits == 24) {
                const std::size_t from = at + static_cast<std::size_t>(x * 3);
                pixel[0] = byteAt(bytes, from + 2);
                pixel[1] = byteAt(bytes, from + 1);
                pixel[2] = byteAt(bytes, from);
            } else {
                const std::uint32_t value =
                    bits == 16 ? littleEndian16(bytes, at + static_cast<std::size_t>(x * 2))
                               : littleEndian32(bytes, at + static_cast<std::size_t>(x * 4));
                pixel[0] = valueOf(value, fields[0]);
                pixel[1] = valueOf(value, fields[1]);
                pixel[2] = valueOf(value, fields[2]);
                if (fields[3].most != 0) {
                    pixel[3] = valueOf(value, fields[3]);
                    // One pixel with some alpha is enough for the whole channel to be kept as
                    // stored.
                    alphaSeen = alphaSeen || pixel[3] != 0;
                }
            }
        }
    }
    // Every alpha 0 is a writer that left the byte unused.
    if (fields[3].most != 0 && !alphaSeen) {
        for (std::size_t i = 3; i < decoded.pixels.size(); i += 4) {
            decoded.pixels[i] = 255;
        }
    }
    *picture = std::move(decoded);
    return true;
}
