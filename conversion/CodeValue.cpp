#include "CodeValue.h"

std::size_t hexLength(CodeValue value) {
    const auto bits = static_cast<std::uint16_t>(value);
    return bits >= 0x1000 ? 4 : bits >= 0x100 ? 3 : bits >= 0x10 ? 2 : 1;
}

char16_t *writeHex(char16_t *out, CodeValue value) {
    constexpr std::u16string_view digits = u"0123456789ABCDEF";
    const auto bits = static_cast<std::uint16_t>(value);
    for (auto shift = static_cast<int>(hexLength(value) - 1) * 4; shift >= 0; shift -= 4) {
        *out++ = digits[(bits >> shift) & 0xF];
    }
    return out;
}

std::u16string HexText(CodeValue value) {
    std::u16string hex(hexLength(value), u'0');
    writeHex(hex.data(), value);
    return hex;
}
