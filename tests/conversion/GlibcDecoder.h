#pragma once

#include <iconv.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// One of glibc's converters, a second reading of a character set: what the
// bytes of one code decode to, lead byte first, a single byte up to 0xFF.
class GlibcDecoder {
public:
    GlibcDecoder(const char *to, const char *from) : converter(iconv_open(to, from)) {}
    ~GlibcDecoder() {
        if (opened()) {
            iconv_close(converter);
        }
    }
    GlibcDecoder(const GlibcDecoder &) = delete;
    GlibcDecoder &operator=(const GlibcDecoder &) = delete;

    bool opened() const { return converter != reinterpret_cast<iconv_t>(-1); }

    // Nothing where glibc refuses the bytes or leaves some of them.
    std::optional<std::string> decode(std::uint16_t code) {
        std::array<char, 2> bytes{};
        std::size_t length = 0;
        if (code > 0xFF) {
            bytes[length++] = static_cast<char>(code >> 8);
        }
        bytes[length++] = static_cast<char>(code & 0xFF);
        std::array<char, 16> decoded{};
        char *in = bytes.data();
        char *out = decoded.data();
        std::size_t inLeft = length;
        std::size_t outLeft = decoded.size();
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        if (iconv(converter, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) ||
            inLeft != 0) {
            return std::nullopt;
        }
        return std::string(decoded.data(), decoded.size() - outLeft);
    }

private:
    iconv_t converter;
};
