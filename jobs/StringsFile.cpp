/*
 * Parses NAME=TEXT lines into named strings, each with the line and column where its text starts.
 * parseStringsFile splits the text with linesOf, then takes each line through its checks in order:
 * an equals sign, a C identifier, the caller's rule, a name not seen before, some text. The first
 * check that fails adds one diagnostic and drops the line, and parsing goes on with the next.
 */
#include "jobs/StringsFile.h"

#include "conversion/TextEncoding.h"
#include "jobs/CNames.h"
#include "jobs/TextWalk.h"

#include <map>

namespace {

bool isBlank(char16_t unit) {
    return unit == u' ' || unit == u'\t';
}

// Code points before the offset: columns count characters, not units.
std::size_t columnOf(std::u16string_view line, std::size_t offset) {
    // At offset 0 the walk visits nothing and the column stays 1; after "ab" the last visit is
    // column 2, so the result is 3.
    std::size_t column = 1;
    walkCodePoints(line.substr(0, offset), 1, 1,
                   [&](const CodePointAt &at) { column = at.column + 1; });
    return column;
}

// A range of blanks alone comes back empty, with begin equal to end, which the callers test for.
std::pair<std::size_t, std::size_t> trimmed(std::u16string_view line, std::size_t begin,
                                            std::size_t end) {
    while (begin < end && isBlank(line[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(line[end - 1])) {
        --end;
    }
    return {begin, end};
}

} // namespace

// The views point into the given text, which must outlive them.
std::vector<std::u16string_view> linesOf(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            lines.push_back(text.substr(start, i - start));
            // CR LF is one break, while empty lines are kept, so that index + 1 is the line's
            // number: "a\r\n\r\nb" gives "a", "" and "b".
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

StringsFile parseStringsFile(std::u16string_view text, const NameRule &rule,
                             const NamedLineWords &words) {
    StringsFile file;
    std::map<std::string, std::size_t> firstLineOfName;
    const std::vector<std::u16string_view> lines = linesOf(text);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::u16string_view line = lines[index];
        const std::size_t number = index + 1;
        const auto [start, end] = trimmed(line, 0, line.size());
        // Only a '#' that comes first on the line marks a comment; a later one belongs to the
        // text.
        if (start == end || line[start] == u'#') {
            continue;
        }
        // The first '=' divides the line, so a text may hold more: "A=b=c" names A with the text
        // "b=c".
        const std::size_t equals = line.find(u'=', start);
        if (equals == std::u16string_view::npos) {
            file.diagnostics.add(
                {number, columnOf(line, start),
                 "expected NAME=" + std::string(words.value) + ", but the line has no '='"});
            continue;
        }
        const auto [nameStart, nameEnd] = trimmed(line, start, equals);
        const auto [textStart, textEnd] = trimmed(line, equals + 1, line.size());
        const std::string name = text_encoding::toUtf8(line.substr(nameStart, nameEnd - nameStart));
        if (const std::string refused = c_names::identifierName(name, words.named);
            !refused.empty()) {
            file.diagnostics.add({number, columnOf(line, nameStart), refused});
            continue;
        }
        if (const std::string refused = rule ? rule(name) : std::string(); !refused.empty()) {
            file.diagnostics.add({number, columnOf(line, nameStart), refused});
            continue;
        }
        // emplace leaves an earlier entry alone, so a third use still cites the first line. A name
        // is entered before its text is checked: after "A=" a later "A=x" counts as a repeat.
        if (const auto [earlier, added] = firstLineOfName.emplace(name, number); !added) {
            file.diagnostics.add(
                {number, columnOf(line, nameStart),
                 "'" + name + "' is already defined on line " + std::to_string(earlier->second)});
            continue;
        }
        if (textStart == textEnd) {
            file.diagnostics.add(
                {number, columnOf(line, equals),
                 "'" + name + "' has no " + std::string(words.valueNoun) + " after '='"});
            continue;
        }
        // The text is copied out of the view, so the result does not depend on the input staying
        // alive.
        file.strings.push_back({name, std::u16string(line.substr(textStart, textEnd - textStart)),
                                number, columnOf(line, textStart)});
    }
    return file;
}
