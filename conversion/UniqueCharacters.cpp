/*
 * Filters a text through a bitset indexed by GBK code, then sorts the characters kept by that same
 * code.
 */
#include "conversion/UniqueCharacters.h"

#include "conversion/CodeValue.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <memory>

std::u16string uniqueCharacters(std::u16string_view text) {
    // A set over all 65,536 codes: one pass, however long the text.
    const auto seen = std::make_unique<std::bitset<65536>>();
    std::u16string unique;
    for (const char16_t unit : text) {
        const std::uint16_t code = gbkCodeOf(unit);
        if (!seen->test(code)) {
            seen->set(code);
            unique.push_back(unit);
        }
    }
    // No two characters left share a code, so the order is fully determined although std::sort is
    // not stable.
    std::sort(unique.begin(), unique.end(),
              [](char16_t a, char16_t b) { return gbkCodeOf(a) < gbkCodeOf(b); });
    return unique;
}
