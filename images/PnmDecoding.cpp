/*
 * Decodes a PNM file in one forward pass into an 8-bit RGBA picture. PnmReader holds the bytes and
 * a position; readPnmPicture pulls the header's numbers from it, settles the row size, then takes
 * the samples in order, row by row. Reads that can fail give a Read, which failRead turns into the
 * caller's error. The size is checked before the pixels are allocated, and the caller's picture is
 * written only after the last sample.
 */
#include "images/PnmDecoding.h"

#include <cstddef>
#include <string>
#include <utility>

namespace {

// Holds both sides well inside an int, and the byte count width * height * 4 to 2^50 at most.
constexpr std::uint64_t kMaxSide = std::uint64_t{1} << 24;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

enum class Read { ok, truncated, damaged };

class PnmReader {
public:
    explicit PnmReader(std::string_view bytes) : m_bytes(bytes) {}

    // White space and comments, then a decimal number.
    Read headerNumber(std::uint64_t &number) {
        for (;;) {
            if (m_at == m_bytes.size()) {
                return Read::truncated;
            }
            const char c = m_bytes[m_at];
            if (c == '#') {
                while (m_at < m_bytes.size() && m_bytes[m_at] != '\n' && m_bytes[m_at] != '\r') {
                    ++m_at;
                }
            } else if (isSpace(c)) {
                ++m_at;
            } else {
                break;
            }
        }
        return digits(number);
    }

    // White space, then a number of a plain raster.
    Read plainNumber(std::uint64_t &number) {
        skipSpace();
        return m_at == m_bytes.size() ? Read::truncated : digits(number);
    }

    // White space, then a plain PBM pixel: one character, 0 or 1.
    Read plainBit(std::uint64_t &bit) {
        skipSpace();
        if (m_at == m_bytes.size()) {
            return Read::truncated;
        }
        // Takes one character and no more, so pixels may stand without spaces: 0110 is four of
        // them.
        const char c = m_bytes[m_at++];
        if (c != '0' && c != '1') {
            return Read::damaged;
        }
        bit = c == '1' ? 1 : 0;
        return Read::ok;
    }

    // The one white space character between a raw header and its raster.
    Read rasterStart() {
        if (m_at == m_bytes.size()) {
            return Read::truncated;
        }
        // Takes exactly one character: a raster may begin with a byte such as 0x0A, which is a
        // sample there and must not be skipped.
        return isSpace(m_bytes[m_at++]) ? Read::ok : Read::damaged;
    }

    bool has(std::uint64_t count) const { return m_bytes.size() - m_at >= count; }

    // Does not look for the end: has must have answered for the row first. The cast keeps bytes
    // over 127 from turning negative where char is signed.
    std::uint8_t rawByte() { return static_cast<std::uint8_t>(m_bytes[m_at++]); }

private:
    void skipSpace() {
        while (m_at < m_bytes.size() && isSpace(m_bytes[m_at])) {
            ++m_at;
        }
    }

    // Needs a byte at m_at; both callers test for the end first. A number that runs up to the end
    // of the file is still ok, since a plain raster's last sample may end there.
    Read digits(std::uint64_t &number) {
        if (!isDigit(m_bytes[m_at])) {
            return Read::damaged;
        }
        number = 0;
        while (m_at < m_bytes.size() && isDigit(m_bytes[m_at])) {
            number = number * 10 + static_cast<std::uint64_t>(m_bytes[m_at++] - '0');
            // Tested at each digit, so number cannot overflow, and two sides of at most 2^32 - 1
            // have a product that fits 64 bits.
            if (number > 0xFFFF'FFFF) {
                return Read::damaged;
            }
        }
        return Read::ok;
    }

    std::string_view m_bytes;
    // Starts after the two bytes of the magic number, which readPnmPicture looks at itself.
    std::size_t m_at = 2;
};

bool fail(PictureError *error, PictureFailure kind, std::string reason = {}) {
    if (error != nullptr) {
        *error = pictureError(kind, PictureFormat::pnm, std::move(reason));
    }
    return false;
}

bool failRead(PictureError *error, Read read, const char *reason) {
    return fail(error,
                read == Read::truncated ? PictureFailure::truncated : PictureFailure::damaged,
                read == Read::truncated ? "" : reason);
}

} // namespace

bool readPnmPicture(std::string_view bytes, std::uint64_t maxPixels, RgbaPicture *picture,
                    PictureError *error) {
    const char kind = bytes.size() >= 2 ? bytes[1] : '0';
    const bool bitmap = kind == '1' || kind == '4';
    const bool colour = kind == '3' || kind == '6';
    const bool plain = kind == '1' || kind == '2' || kind == '3';
    PnmReader reader(bytes);
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    std::uint64_t maxValue = 1;
    if (const Read read = reader.headerNumber(width); read != Read::ok) {
        return failRead(error, read, "a header that is not numbers");
    }
    if (const Read read = reader.headerNumber(height); read != Read::ok) {
        return failRead(error, read, "a header that is not numbers");
    }
    // A side of 0 makes the product 0 and passes on to the next test.
    if (width * height > maxPixels) {
        if (error != nullptr) {
            *error = tooManyPixelsError(PictureFormat::pnm, width, height, maxPixels);
        }
        return false;
    }
    if (width == 0 || height == 0) {
        return fail(error, PictureFailure::damaged, "a picture of no pixels");
    }
    if (width > kMaxSide || height > kMaxSide) {
        return fail(error, PictureFailure::unsupported, "a side of more than 16777216 pixels");
    }
    if (!bitmap) {
        if (const Read read = reader.headerNumber(maxValue); read != Read::ok) {
            return failRead(error, read, "a header that is not numbers");
        }
        if (maxValue == 0 || maxValue > 65535) {
            return fail(error, PictureFailure::damaged, "a maximum value outside 1 to 65535");
        }
    }
    if (!plain) {
        if (const Read read = reader.rasterStart(); read != Read::ok) {
            return failRead(error, read, "no white space before the raster");
        }
    }

    RgbaPicture decoded;
    decoded.width = static_cast<int>(width);
    decoded.height = static_cast<int>(height);
    // Filling with 255 settles the alpha: the loop below writes only the first three bytes of a
    // pixel.
    decoded.pixels.assign(static_cast<std::size_t>(width * height * 4), 255);
    const std::uint64_t channels = colour ? 3 : 1;
    const std::uint64_t sampleBytes = maxValue > 255 ? 2 : 1;
    // A P4 row of 10 pixels takes 2 bytes; a P6 row of 5 pixels with a maximum over 255 takes 5 *
    // 3 * 2 = 30.
    const std::uint64_t rowBytes = bitmap ? (width + 7) / 8 : width * channels * sampleBytes;
    std::uint8_t *pixel = decoded.pixels.data();
    for (std::uint64_t y = 0; y < height; ++y) {
        // Asked once a row, this covers each rawByte of that row; plain rasters find the end in
        // their own reads.
        if (!plain && !reader.has(rowBytes)) {
            return fail(error, PictureFailure::truncated);
        }
        std::uint8_t bits = 0;
        for (std::uint64_t x = 0; x < width; ++x, pixel += 4) {
            std::uint64_t samples[3] = {};
            for (std::uint64_t c = 0; c < (bitmap ? 1 : channels); ++c) {
                std::uint64_t &sample = samples[c];
                if (bitmap && plain) {
                    if (const Read read = reader.plainBit(sample); read != Read::ok) {
                        return failRead(error, read, "a PBM pixel that is neither 0 nor 1");
                    }
                } else if (bitmap) {
                    // True at x = 0 too, so spare low bits at the end of the row before are
                    // dropped. Pixel 10 is bit 5 of its row's second byte.
                    if (x % 8 == 0) {
                        bits = reader.rawByte();
                    }
                    sample = (bits >> (7 - x % 8)) & 1u;
                } else if (plain) {
                    if (const Read read = reader.plainNumber(sample); read != Read::ok) {
                        return failRead(error, read, "a sample that is not a number");
                    }
                } else {
                    sample = reader.rawByte();
                    if (sampleBytes == 2) {
                        sample = sample << 8 | reader.rawByte();
                    }
                }
                // Without this a sample over the maximum would scale past 255 and wrap in the cast
                // below.
                if (sample > maxValue) {
                    return fail(error, PictureFailure::damaged, "a sample over the maximum value");
                }
            }
            if (bitmap) {
                const std::uint8_t level = samples[0] == 1 ? 0 : 255;
                pixel[0] = pixel[1] = pixel[2] = level;
                continue;
            }
            for (std::uint64_t c = 0; c < 3; ++c) {
                const std::uint64_t sample = samples[colour ? c : 0];
                // Adding half the divisor rounds halves up: 1 of 2 gives (510 + 2) / 4 = 128, and
                // the maximum itself gives 255.
                pixel[c] =
                    static_cast<std::uint8_t>((2 * sample * 255 + maxValue) / (2 * maxValue));
            }
        }
    }
    *picture = std::move(decoded);
    return true;
}
