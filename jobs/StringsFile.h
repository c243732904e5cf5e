#pragma once

#include "jobs/Diagnostic.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// One NAME=TEXT line of a strings file, or a list file's NAME=PATH.
struct NamedText {
    std::string name;
    std::u16string text;
    std::size_t line;
    std::size_t textColumn;
};

struct StringsFile {
    std::vector<NamedText> strings;
    DiagnosticList diagnostics;
};

// The lines of a text, without their breaks: CR LF, a lone LF and a lone CR
// each end one. A final break starts no line.
std::vector<std::u16string_view> linesOf(std::u16string_view text);

// What a program refuses as a NAME besides what every strings file does:
// the reason, or nothing when the name can be used.
using NameRule = std::function<std::string(const std::string &name)>;

// How a file of NAME=VALUE lines calls its values and what they name, in its
// messages: "expected NAME=TEXT", "'logo' has no text after '='", "'int' is
// a C or C++ keyword, not a name for a table".
struct NamedLineWords {
    std::string_view value = "TEXT";
    std::string_view valueNoun = "text";
    std::string_view named = "a table";
};

// One NAME=TEXT a line, NAME and TEXT trimmed of spaces and tabs; blank lines
// and lines whose first non-blank character is # are skipped. A line without
// =, a NAME that is no identifier, a keyword, refused by the rule or used
// before, and an empty TEXT are diagnosed, each at its line. The texts are
// taken as they stand: screening them is the caller's next step, where
// they are texts at all (a list file's are paths).
StringsFile parseStringsFile(std::u16string_view text, const NameRule &rule = {},
                             const NamedLineWords &words = {});
