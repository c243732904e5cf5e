#include "tests/glyphs/CompressedFiles.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace {

// Bits written from the least significant bit of each byte up, as deflate
// and compress(1) both pack them.
class BitWriter {
public:
    void put(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            putBit((value >> i) & 1u);
        }
    }
    // A Huffman code goes most significant bit first (RFC 1951, 3.1.1).
    void putCode(std::uint32_t code, int length) {
        for (int i = length - 1; i >= 0; --i) {
            putBit((code >> i) & 1u);
        }
    }
    std::string finish() {
        if (used > 0) {
            bytes += static_cast<char>(current);
        }
        return bytes;
    }

private:
    void putBit(std::uint32_t bit) {
        current |= bit << used;
        if (++used == 8) {
            bytes += static_cast<char>(current);
            current = 0;
            used = 0;
        }
    }

    std::string bytes;
    std::uint32_t current = 0;
    int used = 0;
};

void appendLittleEndian(std::string &bytes, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
        bytes += static_cast<char>((value >> (8 * i)) & 0xFFu);
    }
}

// ID1 ID2, deflate, no flags, no time, no extra flags, Unix.
const std::string kGzipHeader("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03", 10);

} // namespace

std::uint32_t crc32Of(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            entries[n] = c;
        }
        return entries;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xFFu] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

std::string gzipStored(std::string_view bytes) {
    std::string file = kGzipHeader;
    std::size_t at = 0;
    do {
        const std::size_t length = std::min<std::size_t>(bytes.size() - at, 0xFFFF);
        const bool last = at + length == bytes.size();
        file += static_cast<char>(last ? 1 : 0); // BFINAL, BTYPE 00, aligned
        appendLittleEndian(file, static_cast<std::uint32_t>(length), 2);
        appendLittleEndian(file, static_cast<std::uint32_t>(~length & 0xFFFFu), 2);
        file.append(bytes.substr(at, length));
        at += length;
    } while (at < bytes.size());
    appendLittleEndian(file, crc32Of(bytes), 4);
    appendLittleEndian(file, static_cast<std::uint32_t>(bytes.size()), 4);
    return file;
}

std::string gzipOfZeros(std::size_t zeros) {
    BitWriter bits;
    bits.put(1, 1); // BFINAL
    bits.put(1, 2); // BTYPE 01: the fixed codes
    // Literal 0 is code 0x30 of 8 bits; length 258 is symbol 285, code 0xC5
    // of 8 bits; distance 1 is code 0 of 5 bits; end of block is 0 of 7.
    bits.putCode(0x30, 8);
    std::size_t written = 1;
    for (; written + 258 <= zeros; written += 258) {
        bits.putCode(0xC5, 8);
        bits.putCode(0, 5);
    }
    for (; written < zeros; ++written) {
        bits.putCode(0x30, 8);
    }
    bits.putCode(0, 7);
    std::string file = kGzipHeader + bits.finish();
    appendLittleEndian(file, crc32Of(std::string(zeros, '\0')), 4);
    appendLittleEndian(file, static_cast<std::uint32_t>(zeros), 4);
    return file;
}

std::string lzwCompressed(std::string_view bytes) {
    constexpr int kMaxBits = 16;
    // Magic, then block mode (0x80) and the largest code width.
    std::string file("\x1F\x9D", 2);
    file += static_cast<char>(0x80 | kMaxBits);
    BitWriter bits;
    if (bytes.empty()) {
        return file;
    }
    // Codes 0 to 255 are bytes, 256 clears, the dictionary starts at 257.
    std::unordered_map<std::uint32_t, std::uint32_t> dictionary;
    std::uint32_t next = 257;
    std::size_t emitted = 0;
    // Readers widen the codes as their dictionary fills: code k (from 0) is
    // read after k - 1 entries were added, 9 bits wide for k < 256, 10 for
    // k < 768, and so on: always at a boundary of 8 codes.
    const auto emit = [&](std::uint32_t code) {
        int width = 9;
        while (width < kMaxBits && 256 + emitted >= (std::size_t{1} << width)) {
            ++width;
        }
        bits.put(code, width);
        ++emitted;
    };
    std::uint32_t prefix = static_cast<unsigned char>(bytes[0]);
    for (std::size_t i = 1; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const std::uint32_t key = prefix << 8 | byte;
        if (const auto found = dictionary.find(key); found != dictionary.end()) {
            prefix = found->second;
            continue;
        }
        emit(prefix);
        if (next < (1u << kMaxBits)) {
            dictionary.emplace(key, next++);
        }
        prefix = byte;
    }
    emit(prefix);
    return file + bits.finish();
}
