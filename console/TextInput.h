#pragma once

#include "console/Diagnostic.h"

#include <string>
#include <string_view>
#include <variant>

// How a file's bytes are read when no byte order mark says.
enum class InputEncoding { Detect, Utf8, Gbk }; // Detect: a BOM decides, else UTF-8

// A file's bytes as UTF-16. A byte order mark decides whatever the encoding
// says: UTF-8, or UTF-16 (little or big endian) as Windows Notepad saves
// "Unicode". Without one the bytes are UTF-8, or under Gbk code page 936
// exactly as the built-in table maps it. Bytes that look like UTF-16 without
// its mark are refused. Invalid bytes give the byte offset of the first bad
// sequence and where it stands.
std::variant<std::u16string, Diagnostic> decodeText(std::string_view bytes,
                                                    InputEncoding encoding = InputEncoding::Detect);
