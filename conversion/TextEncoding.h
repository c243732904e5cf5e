#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// The one place that knows UTF-8, UTF-16 and surrogates; everything else in
// the console programs encodes and decodes through these.
namespace text_encoding {

constexpr bool isSurrogate(char32_t codePoint) {
    return codePoint >= 0xD800 && codePoint <= 0xDFFF;
}
constexpr bool isHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool isLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
constexpr char32_t combineSurrogates(char16_t high, char16_t low) {
    return 0x10000 + ((char32_t{high} - 0xD800) << 10) + (char32_t{low} - 0xDC00);
}

// The code point at the offset and its length in units: a surrogate pair is
// one code point, a lone surrogate stands for itself.
struct CodePointUnits {
    char32_t codePoint;
    std::size_t units;
};
inline CodePointUnits codePointAt(std::u16string_view text, std::size_t offset) {
    const char16_t unit = text[offset];
    if (isHighSurrogate(unit) && offset + 1 < text.size() && isLowSurrogate(text[offset + 1])) {
        return {combineSurrogates(unit, text[offset + 1]), 2};
    }
    return {unit, 1};
}

// Writes the code point's one or two UTF-16 units at out and returns their end.
inline char16_t *putUtf16(char16_t *out, char32_t codePoint) {
    if (codePoint < 0x10000) {
        *out++ = static_cast<char16_t>(codePoint);
    } else {
        *out++ = static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10));
        *out++ = static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
    }
    return out;
}

// Writes the code point's one to four UTF-8 bytes at out and returns their end.
inline char *putUtf8(char *out, char32_t codePoint) {
    if (codePoint < 0x80) {
        *out++ = static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        *out++ = static_cast<char>(0xC0 | codePoint >> 6);
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        *out++ = static_cast<char>(0xE0 | codePoint >> 12);
        *out++ = static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | codePoint >> 18);
        *out++ = static_cast<char>(0x80 | (codePoint >> 12 & 0x3F));
        *out++ = static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return out;
}

// Appends the code point's UTF-8 bytes.
inline void appendUtf8(std::string &bytes, char32_t codePoint) {
    char encoded[4];
    bytes.append(encoded, static_cast<std::size_t>(putUtf8(encoded, codePoint) - encoded));
}

// The text as UTF-8; a lone surrogate becomes U+FFFD.
inline std::string toUtf8(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size();) {
        const auto [codePoint, units] = codePointAt(text, i);
        appendUtf8(bytes, isSurrogate(codePoint) ? 0xFFFD : codePoint);
        i += units;
    }
    return bytes;
}

// The length of the UTF-8 sequence a lead byte starts, 1 to 4; 0 for a byte
// that starts none (a continuation byte, C0, C1, F5 to FF).
constexpr std::size_t utf8LengthOf(unsigned char lead) {
    return lead < 0x80   ? 1
           : lead < 0xC2 ? 0
           : lead < 0xE0 ? 2
           : lead < 0xF0 ? 3
           : lead < 0xF5 ? 4
                         : 0;
}

// The strict UTF-8 sequence at the offset, which is before the end (no
// overlong form, no surrogate, nothing above U+10FFFF): its code point and
// length in bytes, or length 0 where none starts there whole.
struct Utf8CodePoint {
    char32_t codePoint;
    std::size_t length;
};
inline Utf8CodePoint utf8CodePointAt(std::string_view bytes, std::size_t offset) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[offset + i]); };
    const unsigned lead = byte(0);
    const std::size_t length = utf8LengthOf(byte(0));
    if (length == 1) {
        return {lead, 1};
    }
    if (length == 0 || bytes.size() - offset < length) {
        return {0, 0};
    }
    // The second byte's range rules out the overlong forms, the surrogates
    // and what lies past U+10FFFF.
    const unsigned low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const unsigned high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (byte(1) < low || byte(1) > high) {
        return {0, 0};
    }
    char32_t codePoint = lead & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return {0, 0};
        }
        codePoint = codePoint << 6 | (byte(i) & 0x3Fu);
    }
    return {codePoint, length};
}

// Decodes strict UTF-8 into UTF-16 at out, which needs room for
// bytes.size() units (no sequence gives more units than it has bytes), up
// to the end of the bytes or the first sequence that is not whole there:
// one that is not UTF-8, or one the end cuts.
struct Utf8Progress {
    std::size_t read;  // bytes.size() when every sequence was whole
    char16_t *written; // the end of the units
};
inline Utf8Progress decodeUtf8(std::string_view bytes, char16_t *out) {
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Chinese text is nearly all three-byte sequences outside the surrogates.
        // Two at a time where eight bytes read as one number: leads 1110xxxx
        // and continuation bytes 10xxxxxx, the leads neither E0 (which may be
        // overlong) nor ED (which may be a surrogate).
        if constexpr (std::endian::native == std::endian::little) {
            for (; i + 8 <= bytes.size(); i += 6) {
                std::uint64_t word = 0;
                std::memcpy(&word, data + i, sizeof word);
                const std::uint64_t first = word & 0x0F;
                const std::uint64_t second = word >> 24 & 0x0F;
                if ((word & 0x0000C0C0F0C0C0F0u) != 0x00008080E08080E0u || first == 0 ||
                    first == 0xD || second == 0 || second == 0xD) {
                    break;
                }
                out[0] = static_cast<char16_t>(first << 12 | (word >> 8 & 0x3F) << 6 |
                                               (word >> 16 & 0x3F));
                out[1] = static_cast<char16_t>(second << 12 | (word >> 32 & 0x3F) << 6 |
                                               (word >> 40 & 0x3F));
                out += 2;
            }
        }
        for (; i + 2 < bytes.size(); i += 3) {
            const unsigned lead = data[i];
            if (lead < 0xE1 || lead > 0xEF || lead == 0xED || (data[i + 1] & 0xC0) != 0x80 ||
                (data[i + 2] & 0xC0) != 0x80) {
                break;
            }
            *out++ = static_cast<char16_t>((lead & 0x0Fu) << 12 | (data[i + 1] & 0x3Fu) << 6 |
                                           (data[i + 2] & 0x3Fu));
        }
        if (i >= bytes.size()) {
            break;
        }
        // ASCII a run at a time: line breaks and the source around the text.
        if (data[i] < 0x80) {
            do {
                *out++ = data[i++];
            } while (i < bytes.size() && data[i] < 0x80);
            continue;
        }
        const Utf8CodePoint next = utf8CodePointAt(bytes, i);
        if (next.length == 0) {
            break;
        }
        out = putUtf16(out, next.codePoint);
        i += next.length;
    }
    return {i, out};
}

} // namespace text_encoding
