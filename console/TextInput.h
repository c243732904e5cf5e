#pragma once

#include "Diagnostic.h"

#include <string>
#include <string_view>
#include <variant>

// A file's bytes as UTF-16: UTF-8 with or without a byte order mark, or
// UTF-16 (little or big endian) after its byte order mark, as Windows
// Notepad saves "Unicode". Invalid UTF-8 gives the byte offset of the first
// bad sequence and where it stands.
std::variant<std::u16string, Diagnostic> decodeText(std::string_view bytes);
