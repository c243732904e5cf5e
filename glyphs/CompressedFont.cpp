#include "glyphs/CompressedFont.h"

#include "glyphs/FreeTypeSupport.h"

#include FT_BZIP2_H
#include FT_GZIP_H
#include FT_LZW_H

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Read from a layer at a time: small beside a font, large beside FreeType's
// 4 KiB buffers.
constexpr std::size_t kChunk = std::size_t{64} << 10;

Compression compressionOf(const std::string &bytes) {
    if (bytes.starts_with("\x1F\x8B")) {
        return Compression::gzip;
    }
    if (bytes.starts_with("\x1F\x9D")) {
        return Compression::lzw;
    }
    // The fourth byte must be a digit from 1 to 9, so that data merely starting with BZh is not
    // taken for bzip2.
    if (bytes.size() >= 4 && bytes.starts_with("BZh") && bytes[3] >= '1' && bytes[3] <= '9') {
        return Compression::bzip2;
    }
    return Compression::none;
}

bool fail(FontError *error, Compression compression, UnpackFailure failure) {
    *error = fontError(FontFailure::cannotUnpack);
    error->compression = compression;
    error->unpackFailure = failure;
    return false;
}

// FreeType's streams need an allocator of their own outside a library.
void *allocate(FT_Memory, long size) {
    return std::malloc(static_cast<std::size_t>(size));
}
void release(FT_Memory, void *block) {
    std::free(block);
}
// The two sizes are the current and the new one; realloc needs just the new one.
void *reallocate(FT_Memory, long, long size, void *block) {
    return std::realloc(block, static_cast<std::size_t>(size));
}

// The gzip trailer's CRC-32 (RFC 1952), by the usual table of the
// reflected polynomial 0xEDB88320.
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            // Each round shifts one bit out: 128 is down to 1 after seven rounds, and the eighth
            // makes it 0xEDB88320, the entry at index 128.
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}();

// The register starts as all ones and is inverted at the end, as gzip's CRC-32 requires; no bytes
// at all give 0.
std::uint32_t crc32Of(const std::string &bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc = kCrcTable[(crc ^ static_cast<unsigned char>(byte)) & 0xFFu] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

// Needs four bytes from the offset on: 01 02 00 00 gives 513.
std::uint32_t littleEndianAt(const std::string &bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value |= std::uint32_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
    }
    return value;
}

// A decompressing stream of FreeType's over bytes in memory, closed with it.
class LayerStream {
public:
    // Borrows the packed bytes without copying them, so the string must stay alive and unchanged
    // as long as this object.
    explicit LayerStream(const std::string &packed) {
        source.base = reinterpret_cast<unsigned char *>(const_cast<char *>(packed.data()));
        source.size = static_cast<unsigned long>(packed.size());
        source.memory = &memory;
    }
    ~LayerStream() {
        // The record starts zeroed, so close is null when nothing was opened.
        if (stream.close != nullptr) {
            stream.close(&stream);
        }
    }
    // source.memory points into this object, and a copy would also close the same stream a second
    // time.
    LayerStream(const LayerStream &) = delete;
    LayerStream &operator=(const LayerStream &) = delete;

    FT_Error open(Compression compression) {
        switch (compression) {
        case Compression::gzip:
            return FT_Stream_OpenGzip(&stream, &source);
        case Compression::lzw:
            return FT_Stream_OpenLZW(&stream, &source);
        case Compression::bzip2:
            return FT_Stream_OpenBzip2(&stream, &source);
        case Compression::none:
            break;
        }
        return FT_Err_Invalid_Argument;
    }

    // Up to count bytes from pos on; fewer at the end of the data or where it
    // breaks, after which nothing more is read.
    std::size_t read(std::size_t pos, char *into, std::size_t count) {
        auto *out = reinterpret_cast<unsigned char *>(into);
        if (stream.read != nullptr) {
            return stream.read(&stream, static_cast<unsigned long>(pos), out,
                               static_cast<unsigned long>(count));
        }
        // FreeType's gzip stream holds a small file whole in memory.
        if (pos >= stream.size) {
            return 0;
        }
        // The test above keeps the subtraction from wrapping: with a size of 100, a pos of 90 and
        // a count of 64, ten bytes are copied.
        const std::size_t available = std::min<std::size_t>(count, stream.size - pos);
        std::memcpy(out, stream.base + pos, available);
        return available;
    }

private:
    FT_MemoryRec_ memory{nullptr, allocate, release, reallocate};
    FT_StreamRec source{};
    FT_StreamRec stream{};
};

// Room for `needed` bytes in `plain`, grown by doubling as a string grows but
// along the halvings of `most`: left to itself, a string just past half the
// most would double to about twice it, and copy, to hold the byte that
// proves a bomb too large.
void makeRoom(std::string &plain, std::size_t needed, std::size_t most) {
    if (needed <= plain.capacity()) {
        return;
    }
    std::size_t room = most;
    while (room / 2 >= needed && room / 2 >= kChunk) {
        room = room - room / 2;
    }
    plain.reserve(room);
}

// One layer, read front to back into memory; one byte past the budget
// proves it too large without reading any further, and no more is held.
bool unpackLayer(Compression compression, std::string &bytes, std::size_t budget,
                 std::size_t largest, FontError *error) {
    // FreeType counts in unsigned long, 32 bits on Windows.
    if constexpr (sizeof(std::size_t) > sizeof(unsigned long)) {
        if (bytes.size() > std::numeric_limits<unsigned long>::max()) {
            return fail(error, compression, UnpackFailure::tooLarge);
        }
    }
    std::string plain;
    {
        LayerStream stream(bytes);
        if (const FT_Error failure = stream.open(compression); failure != 0) {
            return fail(error, compression,
                        failure == FT_Err_Unimplemented_Feature ? UnpackFailure::unreadable
                                                                : UnpackFailure::damagedHeader);
        }
        for (;;) {
            const std::size_t wanted = std::min(kChunk, budget + 1 - plain.size());
            const std::size_t at = plain.size();
            makeRoom(plain, at + wanted, budget + 1);
            plain.resize(at + wanted);
            const std::size_t got = stream.read(at, plain.data() + at, wanted);
            plain.resize(at + got);
            if (plain.size() > budget) {
                fail(error, compression, UnpackFailure::tooManyBytes);
                error->limit = largest;
                return false;
            }
            if (got < wanted) {
                break;
            }
        }
    }
    if (compression == Compression::gzip) {
        // The trailer: CRC-32 and size modulo 2^32 of the data, little endian.
        if (bytes.size() < 18) {
            return fail(error, compression, UnpackFailure::gzipTruncated);
        }
        const std::uint32_t size = littleEndianAt(bytes, bytes.size() - 4);
        if (size != static_cast<std::uint32_t>(plain.size())) {
            fail(error, compression, UnpackFailure::gzipSizeWrong);
            error->unpackedSize = plain.size();
            error->trailerSize = size;
            return false;
        }
        if (littleEndianAt(bytes, bytes.size() - 8) != crc32Of(plain)) {
            return fail(error, compression, UnpackFailure::gzipChecksum);
        }
    } else if (plain.empty()) {
        return fail(error, compression, UnpackFailure::damagedOrEmpty);
    }
    bytes = std::move(plain);
    return true;
}

} // namespace

bool unpackFont(std::string &bytes, std::size_t largest, FontError *error) {
    std::size_t unpacked = 0;
    for (int layer = 0; layer < 2; ++layer) {
        const Compression compression = compressionOf(bytes);
        if (compression == Compression::none) {
            return true;
        }
        if (!unpackLayer(compression, bytes, largest - unpacked, largest, error)) {
            return false;
        }
        unpacked += bytes.size();
    }
    // FreeType would unpack a third layer itself, from the top at every seek.
    if (const Compression third = compressionOf(bytes); third != Compression::none) {
        return fail(error, third, UnpackFailure::compressedThrice);
    }
    return true;
}
