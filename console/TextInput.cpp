#include "console/TextInput.h"

#include "console/TextWalk.h"
#include "conversion/Cp936Decoding.h"
#include "conversion/TextEncoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";

// Most firmware sources are saved by Windows in the system's code page.
constexpr std::string_view kGbkHint =
    "; if the file was saved as GBK (\"ANSI\" on a Chinese Windows system), use --from gbk";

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
std::variant<std::u16string, Diagnostic> decodeUtf8(std::string_view bytes, std::size_t skipped,
                                                    std::string_view hint) {
    // Every byte but a continuation byte starts a unit, a four-byte lead two:
    // the exact length of valid UTF-8, so the text takes no more memory than
    // it needs.
    std::size_t units = 0;
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        units += static_cast<std::size_t>((value & 0xC0) != 0x80) +
                 static_cast<std::size_t>(value >= 0xF0);
    }
    std::u16string text(units, u'\0');
    char16_t *out = text.data();
    char16_t *end = out + text.size();
    // Should the bytes change after the count, writes still stay in the
    // text, which then grows to bytes.size() units: no sequence gives more
    // units than it has bytes.
    const auto makeRoom = [&](std::size_t needed) {
        if (static_cast<std::size_t>(end - out) < needed) {
            const auto written = out - text.data();
            text.resize(bytes.size());
            out = text.data() + written;
            end = text.data() + text.size();
        }
    };
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    for (std::size_t i = 0; i < bytes.size();) {
        // Chinese text is nearly all three-byte sequences outside the surrogates.
        for (; i + 2 < bytes.size() && out != end; i += 3) {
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
            makeRoom(1);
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
                                   " (byte " + hexByte(lead) + ")" + std::string(hint));
        }
        makeRoom(codePoint < 0x10000 ? 1 : 2);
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

// Code page 936 through the inverse of the table the codes are written with.
std::variant<std::u16string, Diagnostic> decodeGbk(std::string_view bytes) {
    const Cp936Decoding &decoding = Cp936Decoding::instance();
    // A code is one unit from one or two bytes.
    std::u16string text(bytes.size(), u'\0');
    const Cp936Decoding::Progress progress = decoding.decode(bytes, text.data());
    text.resize(progress.written);
    if (progress.read == bytes.size()) {
        text.shrink_to_fit();
        return text;
    }
    const auto bad = static_cast<unsigned char>(bytes[progress.read]);
    std::string what = "byte " + hexByte(bad);
    if (decoding.isLeadByte(bad)) {
        what = progress.read + 1 < bytes.size()
                   ? "bytes " + hexByte(bad) + " " +
                         hexByte(static_cast<unsigned char>(bytes[progress.read + 1]))
                   : what + " at the end of the text";
    }
    return after(text,
                 "invalid GBK at byte offset " + std::to_string(progress.read) + " (" + what + ")");
}

// UTF-16 without its byte order mark, by the NULs of its ASCII characters:
// one in most pairs of bytes, on the same side of each (the high byte).
// Chinese characters whose low byte is zero (一 U+4E00, 最 U+6700) put a few
// on the other side. UTF-8 and GBK text holds no NUL, or one by mistake.
std::optional<std::string_view> unmarkedUtf16(std::string_view bytes) {
    constexpr std::size_t kSample = 512;
    const std::string_view sample = bytes.substr(0, std::min(bytes.size(), kSample) / 2 * 2);
    std::array<std::size_t, 2> nuls{}; // at even and at odd offsets
    for (std::size_t i = 0; i < sample.size(); ++i) {
        nuls[i % 2] += static_cast<std::size_t>(sample[i] == '\0');
    }
    const std::size_t pairs = sample.size() / 2;
    const auto looksLike = [&](std::size_t high) {
        const std::size_t there = nuls[high];
        return there >= 2 && there * 8 >= pairs && nuls[1 - high] * 2 < there;
    };
    if (looksLike(1)) {
        return "UTF-16 LE";
    }
    if (looksLike(0)) {
        return "UTF-16 BE";
    }
    return std::nullopt;
}

} // namespace

std::variant<std::u16string, Diagnostic> decodeText(std::string_view bytes,
                                                    InputEncoding encoding) {
    if (bytes.starts_with(kUtf16LittleMark) || bytes.starts_with(kUtf16BigMark)) {
        return decodeUtf16(bytes.substr(2), bytes.starts_with(kUtf16BigMark));
    }
    if (bytes.starts_with(kUtf8Mark)) {
        return decodeUtf8(bytes.substr(kUtf8Mark.size()), kUtf8Mark.size(), {});
    }
    if (const std::optional<std::string_view> utf16 = unmarkedUtf16(bytes)) {
        return Diagnostic{1, 1,
                          "the text looks like " + std::string(*utf16) +
                              " without a byte order mark (a NUL at every other byte); save it "
                              "as UTF-8, or as UTF-16 with a byte order mark (Notepad's "
                              "\"UTF-8\" or \"UTF-16 LE\")"};
    }
    if (encoding == InputEncoding::Gbk) {
        return decodeGbk(bytes);
    }
    return decodeUtf8(bytes, 0, encoding == InputEncoding::Detect ? kGbkHint : std::string_view());
}
