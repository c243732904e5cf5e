#pragma once

#include <string_view>

// What a table's entries are: a 16-bit code per character, or the character's
// code bytes, lead byte first, as a GBK string holds them in memory.
enum class TableEntries { codes, bytes };

// How a table is declared. The window always uses the defaults; the console
// program names its arrays, adds words such as "static const" before the
// type, and writes bytes on request. Name and prefix are ASCII and already
// checked to be C identifiers.
struct TableFormat {
    std::string_view name = "table";
    std::string_view prefix;
    TableEntries entries = TableEntries::codes;
};
