#include "tests/glyphs/GlyphTestSupport.h"

#include "conversion/Cp936Decoding.h"
#include "conversion/Gb2312Table.h"

std::vector<GlyphCharacter> gb2312Characters() {
    std::vector<GlyphCharacter> characters;
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
        if ((gb2312::kCells[code / 64] >> (code % 64) & 1) != 0) {
            const auto bits = static_cast<std::uint16_t>(code);
            characters.push_back({*Cp936Decoding::instance().unitOf(bits), bits});
        }
    }
    return characters;
}
