#include "images/StbDecoding.h"

#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

// stb_image reads the three formats it reads well; GIF goes to giflib and
// PNM to the reader's own code. Its functions stay private to this file.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#include <stb_image.h>

namespace {

constexpr const char *kNoPixels = "a picture of no pixels";

struct Size {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};

// How a walk of the file's structure ended: at the format's last piece, at
// the end of the file before it, or at something it leaves to the decoder.
enum class Walk { complete, truncated, unclear };

struct HeaderReading {
    std::optional<Size> size;
    Walk walk = Walk::unclear;
    std::string unsupported; // a kind of JPEG that stb_image does not decode
    std::string damage;      // what the header shows broken, if the reader sees it
};

// The cast keeps a byte of 0x80 or more from being sign-extended where char is signed. Nothing
// here or in the four readers below checks the length; callers do so first.
std::uint8_t byteAt(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint8_t>(bytes[at]);
}

std::uint32_t bigEndian16(std::string_view bytes, std::size_t at) {
    return std::uint32_t{byteAt(bytes, at)} << 8 | byteAt(bytes, at + 1);
}

std::uint32_t bigEndian32(std::string_view bytes, std::size_t at) {
    return bigEndian16(bytes, at) << 16 | bigEndian16(bytes, at + 2);
}

std::uint32_t littleEndian16(std::string_view bytes, std::size_t at) {
    return std::uint32_t{byteAt(bytes, at + 1)} << 8 | byteAt(bytes, at);
}

std::uint32_t littleEndian32(std::string_view bytes, std::size_t at) {
    return littleEndian16(bytes, at + 2) << 16 | littleEndian16(bytes, at);
}

// The signature, then chunks of length, type, data and CRC up to IEND; the
// size is IHDR's, the first chunk.
HeaderReading readPngHeader(std::string_view bytes) {
    HeaderReading reading;
    // 24 bytes reach to the end of the height: 8 of signature, 4 of length, 4 of type, then width
    // and height of 4 each.
    if (bytes.size() >= 24 && bigEndian32(bytes, 8) == 13 && bytes.substr(12, 4) == "IHDR") {
        reading.size = Size{bigEndian32(bytes, 16), bigEndian32(bytes, 20)};
    }
    std::size_t at = 8;
    for (;;) {
        if (bytes.size() - at < 8) {
            reading.walk = Walk::truncated;
            return reading;
        }
        const std::uint64_t length = bigEndian32(bytes, at);
        // PNG allows a chunk no more than 2^31 - 1 bytes, so a greater length means the walk has
        // lost its way, not that the file is short.
        if (length > 0x7FFF'FFFF) {
            return reading;
        }
        // The 8 bytes of length and type are known to be there; the data and 4 bytes of CRC must
        // follow. The sum is made in 64 bits and cannot wrap.
        if (bytes.size() - at - 8 < length + 4) {
            reading.walk = Walk::truncated;
            return reading;
        }
        const std::string_view type = bytes.substr(at + 4, 4);
        // 12 is the length, type and CRC around the data: IHDR at 8 with 13 bytes of data puts the
        // next chunk at 33. The CRC is stepped over, not checked.
        at += 12 + static_cast<std::size_t>(length);
        if (type == "IEND") {
            reading.walk = Walk::complete;
            return reading;
        }
    }
}

// SOF markers other than baseline, extended and progressive Huffman coding,
// which stb_image does not decode.
const char *unsupportedJpegKind(std::uint8_t marker) {
    switch (marker) {
    case 0xC3:
        return "lossless JPEG";
    case 0xC5:
    case 0xC6:
    case 0xC7:
        return "hierarchical JPEG";
    case 0xC9:
    case 0xCA:
        return "arithmetic-coded JPEG";
    case 0xCB:
        return "lossless arithmetic-coded JPEG";
    case 0xCD:
    case 0xCE:
    case 0xCF:
        return "hierarchical arithmetic-coded JPEG";
    default:
        return nullptr;
    }
}

// Markers from SOI to EOI: a segment's length skips it, and after a scan's
// header the coded data runs to the next marker that is neither a stuffed
// 0xFF00 nor a restart. The size is the first frame header's.
HeaderReading readJpegHeader(std::string_view bytes) {
    HeaderReading reading;
    std::size_t at = 2;
    const std::size_t end = bytes.size();
    for (;;) {
        if (at >= end) {
            reading.walk = Walk::truncated;
            return reading;
        }
        if (byteAt(bytes, at) != 0xFF) {
            return reading;
        }
        // A marker may be preceded by any number of 0xFF fill bytes; the first other byte is its
        // code.
        while (at < end && byteAt(bytes, at) == 0xFF) {
            ++at;
        }
        if (at >= end) {
            reading.walk = Walk::truncated;
            return reading;
        }
        const std::uint8_t marker = byteAt(bytes, at++);
        if (marker == 0xD9) {
            reading.walk = Walk::complete;
            return reading;
        }
        // Restart markers and 0x01 stand alone, with no length after them. Reading one would take
        // the bytes that follow as a segment's size.
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            continue;
        }
        if (marker == 0x00) {
            return reading;
        }
        if (end - at < 2) {
            reading.walk = Walk::truncated;
            return reading;
        }
        const std::size_t length = bigEndian16(bytes, at);
        // The length counts its own two bytes, so a smaller one cannot be right.
        if (length < 2) {
            return reading;
        }
        // 0xC4, 0xC8 and 0xCC lie in the same range but are not frame headers: the first holds
        // Huffman tables, for instance.
        const bool frameHeader =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        // After the length come one byte of precision, then height, then width, 7 bytes in all.
        // This is read before the check that the whole segment is there, so a file cut just after
        // these bytes still gives its size.
        if (frameHeader && length >= 8 && end - at >= 7 && !reading.size) {
            reading.size = Size{bigEndian16(bytes, at + 5), bigEndian16(bytes, at + 3)};
        }
        if (end - at < length) {
            reading.walk = Walk::truncated;
            return reading;
        }
        if (const char *kind = unsupportedJpegKind(marker); frameHeader && kind != nullptr) {
            reading.unsupported = kind;
            return reading;
        }
        // Counted from the length field itself, where at still stands.
        at += length;
        if (marker != 0xDA) {
            continue;
        }
        for (;;) {
            // Looks for the scan's end by jumping from one 0xFF to the next. In 12 FF 00 34 FF D9
            // the stuffed pair is skipped, then FF D9 ends the loop with at on its 0xFF, so the
            // outer loop reads it as the next marker. A progressive file comes through here once
            // for each scan.
            const void *found = std::memchr(bytes.data() + at, 0xFF, end - at);
            if (found == nullptr) {
                reading.walk = Walk::truncated;
                return reading;
            }
            at = static_cast<std::size_t>(static_cast<const char *>(found) - bytes.data());
            if (end - at < 2) {
                reading.walk = Walk::truncated;
                return reading;
            }
            const std::uint8_t next = byteAt(bytes, at + 1);
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
                at += 2;
            } else if (next == 0xFF) {
                // Moves by one only, since the second 0xFF may itself begin the marker.
                ++at;
            } else {
                break;
            }
        }
    }
}

// The file header, then the bitmap header (OS/2's of 12 bytes, or Windows'
// of 40 or more); an uncompressed or bit-field bitmap's rows start at the
// file header's offset, each padded to 4 bytes, the last one's padding not
// required.
HeaderReading readBmpHeader(std::string_view bytes) {
    HeaderReading reading;
    if (bytes.size() < 18) {
        reading.walk = Walk::truncated;
        return reading;
    }
    const std::uint32_t headerSize = littleEndian32(bytes, 14);
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t compression = 0;
    if (headerSize == 12) {
        if (bytes.size() < 26) {
            reading.walk = Walk::truncated;
            return reading;
        }
        width = littleEndian16(bytes, 18);
        height = littleEndian16(bytes, 20);
        bitsPerPixel = littleEndian16(bytes, 24);
    } else if (headerSize >= 40) {
        if (bytes.size() < 34) {
            reading.walk = Walk::truncated;
            return reading;
        }
        width = static_cast<std::int32_t>(littleEndian32(bytes, 18));
        height = static_cast<std::int32_t>(littleEndian32(bytes, 22));
        bitsPerPixel = littleEndian16(bytes, 28);
        compression = littleEndian32(bytes, 30);
    } else {
        return reading;
    }
    // A negative height is a bitmap stored top down; a negative width is
    // only damage.
    if (width < 0) {
        reading.damage = "a negative width";
        return reading;
    }
    height = height < 0 ? -height : height;
    reading.size = Size{static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height)};
    const bool rows = compression == 0 || compression == 3 || compression == 6;
    const bool depth = bitsPerPixel == 1 || bitsPerPixel == 2 || bitsPerPixel == 4 ||
                       bitsPerPixel == 8 || bitsPerPixel == 16 || bitsPerPixel == 24 ||
                       bitsPerPixel == 32;
    if (!rows || !depth || width == 0 || height == 0) {
        return reading;
    }
    const std::uint64_t bits = static_cast<std::uint64_t>(width) * bitsPerPixel;
    const std::uint64_t stride = (bits + 31) / 32 * 4;
    const std::uint64_t needed = littleEndian32(bytes, 10) +
                                 stride * static_cast<std::uint64_t>(height - 1) + (bits + 7) / 8;
    reading.walk = bytes.size() < needed ? Walk::truncated : Walk::complete;
    return reading;
}

HeaderReading readHeader(std::string_view bytes, PictureFormat format) {
    switch (format) {
    case PictureFormat::png:
        return readPngHeader(bytes);
    case PictureFormat::jpeg:
        return readJpegHeader(bytes);
    default:
        // Anything but PNG and JPEG is read as BMP, so callers must pass one of the three formats.
        return readBmpHeader(bytes);
    }
}

bool fail(PictureError *error, PictureError failure) {
    if (error != nullptr) {
        *error = std::move(failure);
    }
    return false;
}

// stb_image tries its decoders in turn and keeps the last one's reason, so a
// JPEG its JPEG decoder refuses can end with "bad png sig" or "unknown image
// type". The format's own decoder, asked alone for the header, says its own
// reason; past the header, the last decoder stb_image tried was the
// format's own.
std::string ownReason(const stbi_uc *data, int length, PictureFormat format) {
    const char *last = stbi_failure_reason();
    const std::string loaded = last != nullptr ? last : "";
    stbi__context context;
    stbi__start_mem(&context, data, length);
    stbi__g_failure_reason = nullptr;
    int width = 0;
    int height = 0;
    int channels = 0;
    const int header =
        format == PictureFormat::jpeg  ? stbi__jpeg_info(&context, &width, &height, &channels)
        : format == PictureFormat::png ? stbi__png_info(&context, &width, &height, &channels)
                                       : stbi__bmp_info(&context, &width, &height, &channels);
    if (header != 0) {
        return loaded == "unknown image type" ? std::string() : loaded;
    }
    const char *own = stbi_failure_reason();
    return own != nullptr ? own : "";
}

// stb_image's reason, in its short words, sorted into a kind.
PictureError stbFailure(const stbi_uc *data, int length, PictureFormat format) {
    const std::string text = ownReason(data, length, format);
    PictureError failure = pictureError(PictureFailure::damaged, format, text);
    const bool unsupported = text == "only 8-bit" || text == "no header height" ||
                             text == "BMP JPEG/PNG" || text == "BMP RLE" || text == "unknown BMP" ||
                             text == "too large" || text.ends_with("PNG chunk not known");
    if (text == "outofmem") {
        failure.kind = PictureFailure::outOfMemory;
        failure.decoderReason.clear();
    } else if (text == "0-pixel image" || text == "0 width") {
        failure.decoderReason = kNoPixels;
    } else if (unsupported) {
        failure.kind = PictureFailure::unsupported;
    }
    return failure;
}

// Takes void so that it serves both the 8-bit and the 16-bit samples.
struct StbFree {
    void operator()(void *pixels) const { stbi_image_free(pixels); }
};

} // namespace

bool readStbPicture(std::string_view bytes, PictureFormat format, std::uint64_t maxPixels,
                    RgbaPicture *picture, PictureError *error) {
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        return fail(error,
                    pictureError(PictureFailure::unsupported, format, "a file of 2 GiB or more"));
    }
    const auto *data = reinterpret_cast<const stbi_uc *>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    HeaderReading reading = readHeader(bytes, format);
    if (!reading.damage.empty()) {
        return fail(error, pictureError(PictureFailure::damaged, format, reading.damage));
    }
    if (!reading.size) {
        // A header the reader does not follow: stb_image may, and its size
        // is then held to the limit all the same.
        int width = 0;
        int height = 0;
        int channels = 0;
        if (stbi_info_from_memory(data, length, &width, &height, &channels) == 0) {
            if (reading.walk == Walk::truncated) {
                return fail(error, pictureError(PictureFailure::truncated, format));
            }
            return fail(error, stbFailure(data, length, format));
        }
        if (width <= 0 || height <= 0) {
            return fail(error, pictureError(PictureFailure::damaged, format, kNoPixels));
        }
        reading.size = Size{static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height)};
    }
    const Size size = *reading.size;
    // A side of 0 is no picture in any of the three formats: said as such,
    // before the decoder has its own words or none for it.
    if (size.width == 0 || size.height == 0) {
        return fail(error, pictureError(PictureFailure::damaged, format, kNoPixels));
    }
    if (size.width * size.height > maxPixels) {
        PictureError failure = pictureError(PictureFailure::tooManyPixels, format);
        failure.width = size.width;
        failure.height = size.height;
        failure.limit = maxPixels;
        return fail(error, std::move(failure));
    }
    if (!reading.unsupported.empty()) {
        return fail(error, pictureError(PictureFailure::unsupported, format, reading.unsupported));
    }
    if (reading.walk == Walk::truncated) {
        return fail(error, pictureError(PictureFailure::truncated, format));
    }

    int width = 0;
    int height = 0;
    int channels = 0;
    RgbaPicture decoded;
    if (format == PictureFormat::png && stbi_is_16_bit_from_memory(data, length) != 0) {
        const std::unique_ptr<stbi_us, StbFree> samples(
            stbi_load_16_from_memory(data, length, &width, &height, &channels, 4));
        if (!samples) {
            return fail(error, stbFailure(data, length, format));
        }
        const std::size_t count =
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
        decoded.pixels.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            // To the nearest of 255 steps; stb_image's own conversion keeps
            // the high byte, which is up to one step darker.
            decoded.pixels[i] =
                static_cast<std::uint8_t>((samples.get()[i] * 255u + 32767u) / 65535u);
        }
    } else {
        const std::unique_ptr<stbi_uc, StbFree> samples(
            stbi_load_from_memory(data, length, &width, &height, &channels, 4));
        if (!samples) {
            return fail(error, stbFailure(data, length, format));
        }
        const std::size_t count =
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
        decoded.pixels.assign(samples.get(), samples.get() + count);
    }
    if (width <= 0 || height <= 0) {
        return fail(error, pictureError(PictureFailure::damaged, format, kNoPixels));
    }
    if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > maxPixels) {
        PictureError failure = pictureError(PictureFailure::tooManyPixels, format);
        failure.width = static_cast<std::uint64_t>(width);
        failure.height = static_cast<std::uint64_t>(height);
        failure.limit = maxPixels;
        return fail(error, std::move(failure));
    }
    decoded.width = width;
    decoded.height = height;
    *picture = std::move(decoded);
    return true;
}
