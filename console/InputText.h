#pragma once

#include "console/Console.h"
#include "console/TextInput.h"

#include <string>
#include <string_view>

// A console program's input, a file or standard input ("-"), decoded. On
// failure the reason is reported, located where it can be, and false comes
// back with the exit status.
bool readInputText(const std::string &path, InputEncoding encoding, std::string_view program,
                   Console &console, std::u16string &text, int *status);
