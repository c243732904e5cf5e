#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The lines of a text without their line breaks, LF and CRLF alike.
inline std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string line(text.substr(start, end - start));
        if (line.ends_with('\r')) {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// A text written here with CR LF or LF line ends, as this system's programs
// write it: CR LF on Windows, LF elsewhere.
inline std::string systemLineEnds(std::string_view written) {
    std::string text;
    text.reserve(written.size());
    for (std::size_t at = 0; at < written.size(); ++at) {
        if (written[at] == '\r' && at + 1 < written.size() && written[at + 1] == '\n') {
            continue;
        }
#ifdef _WIN32
        if (written[at] == '\n') {
            text += '\r';
        }
#endif
        text += written[at];
    }
    return text;
}

// The text with every placeholder in it replaced.
inline std::string replaced(std::string text, std::string_view placeholder, const std::string &by) {
    for (std::size_t at = 0; (at = text.find(placeholder, at)) != std::string::npos;
         at += by.size()) {
        text.replace(at, placeholder.size(), by);
    }
    return text;
}
