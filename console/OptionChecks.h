#pragma once

#include "console/TextInput.h"

#include <string>
#include <string_view>
#include <vector>

// The option values both console programs take, checked alike: each check
// gives the reason a value is wrong, or nothing when it is right.
namespace option_checks {

std::string arrayName(const std::string &name);
// C identifiers separated by single spaces, none of them a type.
std::string prefix(const std::string &words);
std::string fileName(const std::string &path);
std::string encodingName(const std::string &name);
// Encodings are named in any case, as iconv takes them.
std::string lowerCase(std::string text);

std::vector<std::string_view> wordsOf(std::string_view words);
// A static array cannot be declared in a header for other files.
std::string prefixWithHeader(const std::string &prefix, const std::string &header);

// --from's value: nothing given lets a byte order mark or UTF-8 decide.
InputEncoding inputEncoding(const std::string &from);

// An output that is the input, or two outputs that are one file, would
// destroy what the run needs; names the first such output. "-" is standard
// input or output, and no file.
std::string sameFiles(const std::string &input, const std::vector<std::string> &outputs);

} // namespace option_checks
