#include "conversion/Cp936Decoding.h"

#include "conversion/CodeValue.h"
#include "conversion/Cp936Table.h"

const Cp936Decoding &Cp936Decoding::instance() {
    static const Cp936Decoding decoding;
    return decoding;
}

Cp936Decoding::Cp936Decoding() {
    // '?' is both the code of '?' and what every unit outside the code page
    // gets; only the first is a mapping.
    for (std::size_t unit = 0; unit < cp936::kBytesOfUnit.size(); ++unit) {
        const std::uint16_t code = cp936::kBytesOfUnit[unit];
        if (code != u'?' || unit == u'?') {
            units[code] = static_cast<char16_t>(unit);
            if (isDoubleByte(code)) {
                leads[code >> 8] = true;
            }
        }
    }
}

Cp936Decoding::Progress Cp936Decoding::decode(std::string_view bytes, char16_t *out) const {
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    std::size_t read = 0;
    std::size_t written = 0;
    // Each pass reads one or two bytes and writes one unit.
    while (read < bytes.size()) {
        const unsigned first = data[read];
        std::optional<char16_t> unit = units[first];
        std::size_t length = 1;
        if (!unit && leads[first] && read + 1 < bytes.size()) {
            unit = units[first << 8 | data[read + 1]];
            length = 2;
        }
        if (!unit) {
            break;
        }
        out[written++] = *unit;
        read += length;
    }
    return {read, written};
}
