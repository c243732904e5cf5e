#pragma once

#include <string>
#include <vector>

// What the --guess-layout tests of both programs share: the layouts they
// write bytes in, and the options a guessed line gives back.

inline std::vector<std::string> joined(std::vector<std::string> a,
                                       const std::vector<std::string> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The words of a line before its "  # N%".
inline std::vector<std::string> optionsOf(const std::string &line) {
    std::vector<std::string> words;
    std::size_t at = 0;
    const std::string options = line.substr(0, line.find("  #"));
    while (at < options.size()) {
        const std::size_t space = options.find(' ', at);
        words.push_back(options.substr(at, space - at));
        at = space == std::string::npos ? options.size() : space + 1;
    }
    return words;
}

struct LayoutRow {
    const char *name;
    std::vector<std::string> options;
};

// Every scan and bit order, as the options that write them.
inline const LayoutRow kLayouts[] = {
    {"rowsMsb", {"--scan", "rows", "--bit-order", "msb"}},
    {"rowsLsb", {"--scan", "rows", "--bit-order", "lsb"}},
    {"columnsMsb", {"--scan", "columns", "--bit-order", "msb"}},
    {"columnsLsb", {"--scan", "columns", "--bit-order", "lsb"}},
    {"pagesMsb", {"--scan", "pages", "--bit-order", "msb"}},
    {"pagesLsb", {"--scan", "pages", "--bit-order", "lsb"}},
    {"rowBandsMsb", {"--scan", "row-bands", "--bit-order", "msb"}},
    {"rowBandsLsb", {"--scan", "row-bands", "--bit-order", "lsb"}},
};

inline const LayoutRow kInverts[] = {{"litIsOne", {}}, {"litIsZero", {"--invert"}}};
