#pragma once

#include "console/Console.h"
#include "console/Files.h"
#include "jobs/TextDecoding.h"

#include <cstddef>
#include <string>
#include <string_view>

// A console program's input, a file or standard input ("-"), decoded. A file
// is decoded as it is read, so its bytes are never held whole. On failure the
// reason is reported, located where it can be, and false comes back with the
// exit status. An input larger than `largest` is refused.
bool readInputText(const std::string &path, InputEncoding encoding, std::string_view program,
                   Console &console, std::u16string &text, int *status,
                   std::size_t largest = files::kLargestInput);
