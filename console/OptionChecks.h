#pragma once

#include "jobs/TextDecoding.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The option values the console programs take, checked alike: each check
// gives the reason a value is wrong, or nothing when it is right.
namespace option_checks {

std::string fileName(const std::string &path);
// utf-8 or gbk, in any case, as iconv takes them; refused as given.
std::string encodingName(const std::string &name);
// lf or crlf, in any case.
std::string lineEndsName(const std::string &name);
// Encodings and bit orders are named in any case.
std::string lowerCase(std::string text);

// The numbers an option takes: from least up to most, or, without most, up
// to the largest its type holds.
struct NumberRange {
    std::uintmax_t least = 0;
    std::optional<std::uintmax_t> most = std::nullopt;
};
// A whole number in decimal digits and nothing else (no sign, space, point
// or 0x), in the range and at most largest. The reason says it with the
// option's name: "--size must be between 4 and 256".
std::string wholeNumber(std::string_view option, std::string_view value, const NumberRange &range,
                        std::uintmax_t largest, std::uintmax_t &number);

// A static array cannot be declared in a header for other files. written
// names what the program's C file holds: "the tables", "the glyph arrays".
std::string prefixWithHeader(const std::string &prefix, const std::string &header,
                             std::string_view written);

// The header's name as its C file's #include "NAME" gives it: a quote would
// end it, a line break or another control character break its line, and a
// backslash is no folder separator there (and, on Linux, a character of the
// name that C leaves undefined in an #include).
std::string headerInclude(const std::string &include);

// --from's value: nothing given lets a byte order mark or UTF-8 decide.
InputEncoding inputEncoding(const std::string &from);

// An output that is the input, or two outputs that are one file (also one
// not made yet, under two spellings), would destroy what the run needs;
// names the first such output. "-" is standard input or output, and no file.
std::string sameFiles(const std::string &input, const std::vector<std::string> &outputs);

} // namespace option_checks
