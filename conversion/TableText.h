#pragma once

#include "conversion/TableFormat.h"

#include <string>
#include <string_view>

// The table of the text as UTF-16, as the window shows it. No screening:
// every character gets its entries.
std::u16string tableText(std::u16string_view text, const TableFormat &format);
