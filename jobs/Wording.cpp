/*
 * Small text helpers for messages and option values. Quoting walks the bytes as UTF-8 and replaces
 * what cannot be decoded or seen, using a sorted table of code point ranges; the others build
 * short phrases or take option text apart. None keeps any state, and splitting returns views, so
 * the text given to it must outlive the parts.
 */
#include "jobs/Wording.h"

#include "conversion/TextEncoding.h"
#include "jobs/Hex.h"

namespace wording {

namespace {

// Both ends belong to the range; a single character has the same value twice.
struct CodePointRange {
    char32_t first;
    char32_t last;
};

// Unicode 15.0's general categories Cc, Cf, Zl and Zp, and its
// Default_Ignorable_Code_Point property (DerivedCoreProperties.txt).
constexpr CodePointRange kInvisible[] = {
    {0x0000, 0x001F},   {0x007F, 0x009F},   {0x00AD, 0x00AD},   {0x034F, 0x034F},
    {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x115F, 0x1160},   {0x17B4, 0x17B5},
    {0x180B, 0x180F},   {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x206F},
    {0x3164, 0x3164},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},
    {0xFFF0, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F},
    {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};

} // namespace

// The first range that does not end below the code point decides, which holds only while the table
// is in ascending order without overlaps. U+00AE passes the range ending at 0x00AD, stops at
// 0x034F and is below its start, so it is visible.
bool isInvisible(char32_t codePoint) {
    for (const CodePointRange &range : kInvisible) {
        if (codePoint <= range.last) {
            return codePoint >= range.first;
        }
    }
    return false;
}

std::string shown(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    while (!text.empty()) {
        const text_encoding::Utf8CodePoint sequence = text_encoding::utf8CodePointAt(text, 0);
        // A length of 0 means no valid sequence starts here. Only one byte is then escaped and
        // removed, so the loop moves on and valid text right after a bad byte is still shown as it
        // is.
        if (sequence.length == 0) {
            result += "\\x";
            result += hexDigits(static_cast<unsigned char>(text.front()), 2);
            text.remove_prefix(1);
            continue;
        }
        if (isInvisible(sequence.codePoint)) {
            result += "<U+";
            result += hexDigits(sequence.codePoint, 4);
            result += '>';
        } else {
            result += text.substr(0, sequence.length);
        }
        text.remove_prefix(sequence.length);
    }
    return result;
}

// The plural is a bare "s", so the noun must be one that takes it; 0 gives "0 errors".
std::string counted(std::size_t count, std::string_view noun) {
    return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

std::string joined(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (const std::string_view piece : pieces) {
        text += piece;
    }
    return text;
}

std::string sizeText(std::int64_t width, std::int64_t height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        // A separator at the very end leaves start equal to the text's size, where substr still
        // gives an empty part. An empty text therefore gives one empty part, not none.
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

std::optional<std::uintmax_t> decimalNumber(std::string_view text, std::uintmax_t most) {
    // Without this an empty text would pass the loop untouched and count as 0.
    if (text.empty()) {
        return std::nullopt;
    }
    std::uintmax_t number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        const auto digit = static_cast<std::uintmax_t>(c - '0');
        if (number > (most - digit) / 10) {
            return std::nullopt;
        }
        number = number * 10 + digit;
    }
    return number;
}

} // namespace wording
