#include "TextInput.h"

#include "TextEncoding.h"
#include "TextWalk.h"

#include <cstdint>
#include <cstdio>

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";

// Where the next character after the decoded text would stand.
Diagnostic after(const std::u16string &decoded, std::string message) {
    Diagnostic diagnostic{1, 1, std::move(message)};
    walkCodePoints(decoded, 1, 1, [&](const CodePointAt &at) {
        diagnostic.line = at.lineBreak ? at.line + 1 : at.line;
        diagnostic.column = at.lineBreak ? 1 : at.column + 1;
    });
    return diagnostic;
}

std::string hexByte(unsigned char byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
std::variant<std::u16string, Diagnostic> decodeUtf8(std::string_view bytes, std::size_t skipped) {
    // Every byte but a continuation byte starts a unit, a four-byte lead two.
    std::size_t units = 0;
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        units += static_cast<std::size_t>((value & 0xC0) != 0x80) +
                 static_cast<std::size_t>(value >= 0xF0);
    }
    std::u16string text(units, u'\0');
    char16_t *out = text.data();
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    for (std::size_t i = 0; i < bytes.size();) {
        // Chinese text is nearly all three-byte sequences outside the surrogates.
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
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            *out++ = lead;
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t codePoint = 0;
        char32_t lowest = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, codePoint = lead & 0x1F, lowest = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, codePoint = lead & 0x0F, lowest = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, codePoint = lead & 0x07, lowest = 0x10000;
        }
        bool valid = length != 0 && i + length <= bytes.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            valid = (next & 0xC0) == 0x80;
            codePoint = codePoint << 6 | (next & 0x3F);
        }
        valid = valid && codePoint >= lowest && codePoint <= 0x10FFFF &&
                !text_encoding::isSurrogate(codePoint);
        if (!valid) {
            text.resize(static_cast<std::size_t>(out - text.data()));
            return after(text, "invalid UTF-8 at byte offset " + std::to_string(skipped + i) +
                                   " (byte " + hexByte(lead) + ")");
        }
        out = text_encoding::putUtf16(out, codePoint);
        i += length;
    }
    text.resize(static_cast<std::size_t>(out - text.data()));
    return text;
}

std::variant<std::u16string, Diagnostic> decodeUtf16(std::string_view bytes, bool bigEndian) {
    std::u16string text;
    text.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        text.push_back(
            static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first));
    }
    if (bytes.size() % 2 != 0) {
        return after(text, "UTF-16 text ends in half a character (byte offset " +
                               std::to_string(bytes.size() + 1) + ")");
    }
    return text;
}

} // namespace

std::variant<std::u16string, Diagnostic> decodeText(std::string_view bytes) {
    if (bytes.starts_with(kUtf16LittleMark) || bytes.starts_with(kUtf16BigMark)) {
        return decodeUtf16(bytes.substr(2), bytes.starts_with(kUtf16BigMark));
    }
    if (bytes.starts_with(kUtf8Mark)) {
        return decodeUtf8(bytes.substr(kUtf8Mark.size()), kUtf8Mark.size());
    }
    return decodeUtf8(bytes, 0);
}
