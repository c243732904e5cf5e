#pragma once

#include "conversion/CodeValue.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a code table says: the codes of its entries and the characters of its
// comments, in order.
struct ParsedCodeTable {
    std::vector<CodeValue> codes;
    std::u16string characters;
};

// Reads a code table back, strictly: any deviation from the layout (spacing,
// digits, line breaks, comment lengths) gives nothing.
std::optional<ParsedCodeTable> parseCodeTable(std::u16string_view table);
