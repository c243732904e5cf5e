#pragma once

#include "conversion/TextEncoding.h"

#include <cstddef>
#include <string_view>

// A text's characters as the console program reports them: code points (a
// surrogate pair is one, a lone surrogate stands for itself) at 1-based lines
// and columns, where CR LF, a lone LF and a lone CR each end a line.
struct CodePointAt {
    char32_t codePoint;
    std::size_t offset; // of its first UTF-16 unit
    std::size_t units;  // 1, or 2 for a surrogate pair
    std::size_t line;
    std::size_t column;
    bool lineBreak;
};

template <typename Visit>
void walkCodePoints(std::u16string_view text, std::size_t line, std::size_t column, Visit visit) {
    for (std::size_t offset = 0; offset < text.size();) {
        const char16_t unit = text[offset];
        const auto [codePoint, units] = text_encoding::codePointAt(text, offset);
        CodePointAt at{codePoint, offset, units, line, column, unit == u'\r' || unit == u'\n'};
        if (unit == u'\r' && offset + 1 < text.size() && text[offset + 1] == u'\n') {
            at.units = 2;
        }
        visit(at);
        offset += at.units;
        if (at.lineBreak) {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}
