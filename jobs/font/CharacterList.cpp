/*
 * Turns a comma-separated list of characters, code points and ranges into one UTF-16 string, in
 * the order given and with repeats kept. Each item is tried as a single character first and as a
 * range only if that fails. The first item that is neither stops the reading with an error, while
 * the characters gathered before it stay in the result. As commas separate items, a comma itself
 * has to be written as 0x2C.
 */
#include "jobs/font/CharacterList.h"

#include "conversion/TextEncoding.h"
#include "jobs/Hex.h"
#include "jobs/Wording.h"

#include <optional>
#include <vector>

namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;

bool isSurrogate(char32_t codePoint) {
    return codePoint >= 0xD800 && codePoint <= 0xDFFF;
}

// 0x4E2D or U+4E2D, in either case; or the one character the text holds.
std::optional<char32_t> codePointOf(std::string_view text) {
    // A bare "0x" is too short for this branch and is refused below as two characters, while "U"
    // alone is still the letter.
    if (text.size() > 2 && (text.starts_with("0x") || text.starts_with("0X") ||
                            text.starts_with("U+") || text.starts_with("u+"))) {
        char32_t codePoint = 0;
        for (const char c : text.substr(2)) {
            const int digit = hexDigit(c);
            // Tested before the shift, so a long run of digits cannot overflow: for 0x110000 the
            // first five digits give 0x11000, above 0x10FFF, and the sixth is refused.
            if (digit < 0 || codePoint > (kLastCodePoint >> 4)) {
                return std::nullopt;
            }
            codePoint = codePoint << 4 | static_cast<char32_t>(digit);
        }
        if (codePoint > kLastCodePoint || isSurrogate(codePoint)) {
            return std::nullopt;
        }
        return codePoint;
    }
    if (text.empty()) {
        return std::nullopt;
    }
    const text_encoding::Utf8CodePoint one = text_encoding::utf8CodePointAt(text, 0);
    // The sequence must fill the whole text, so "ab" is refused, and so is a letter followed by a
    // combining mark.
    if (one.length == 0 || one.length != text.size()) {
        return std::nullopt;
    }
    return one.codePoint;
}

void append(std::u16string &characters, char32_t codePoint) {
    char16_t units[2];
    const char16_t *end = text_encoding::putUtf16(units, codePoint);
    characters.append(units, static_cast<std::size_t>(end - units));
}

} // namespace

CharacterList readCharacterList(std::string_view list) {
    CharacterList read;
    for (const std::string_view item : wording::split(list, ',')) {
        if (const std::optional<char32_t> one = codePointOf(item)) {
            append(read.characters, *one);
            continue;
        }
        // A range's dash stands after its first end, which may itself be a dash.
        const std::size_t dash = item.find('-', 1);
        // In "--/" the dash found is the second one, giving the range from "-" to "/". An empty
        // item, as after a trailing comma, has no dash and ends in the error below.
        const std::optional<char32_t> first =
            dash == std::string_view::npos ? std::nullopt : codePointOf(item.substr(0, dash));
        const std::optional<char32_t> last =
            dash == std::string_view::npos ? std::nullopt : codePointOf(item.substr(dash + 1));
        if (!first || !last) {
            read.error = wording::joined({"'", item,
                                          "' is neither a code point (0x4E2D, U+4E2D), a "
                                          "character nor a range of them (0x20-0x7E)"});
            return read;
        }
        // Equal ends pass and give one character.
        if (*last < *first) {
            read.error =
                wording::joined({"'", item, "' ends before it begins: give the lower end first"});
            return read;
        }
        // Surrogates are refused as ends but skipped inside a range: 0xD7FF-0xE000 gives just its
        // two ends.
        for (char32_t codePoint = *first; codePoint <= *last; ++codePoint) {
            if (!isSurrogate(codePoint)) {
                append(read.characters, codePoint);
            }
        }
    }
    return read;
}
