/*
 * Keeps the first character of each code, then sorts what it kept by code. The set is keyed by
 * code, not by character, so everything sharing the code of '?' collapses into one entry.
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
    for (std::size_t position = 1; position <= text.size(); ++position) {
        const auto code = static_cast<std::uint16_t>(CodeOf(text, position));
        if (!seen->test(code)) {
            seen->set(code);
            unique.push_back(text[position - 1]);
        }
    }
    // Unsigned comparison puts 0x41 before 0xB0A1, which as a signed CodeValue is negative and
    // would come first.
    std::sort(unique.begin(), unique.end(), [](char16_t a, char16_t b) {
        return static_cast<std::uint16_t>(CodeOf({&a, 1}, 1)) <
               static_cast<std::uint16_t>(CodeOf({&b, 1}, 1));
    });
    return unique;
}
