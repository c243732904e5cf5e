#include "console/OptionChecks.h"

#include "console/CNames.h"
#include "console/Files.h"

#include <algorithm>

namespace option_checks {

std::vector<std::string_view> wordsOf(std::string_view words) {
    std::vector<std::string_view> split;
    for (std::size_t start = 0;;) {
        const std::size_t space = words.find(' ', start);
        split.push_back(words.substr(start, space - start));
        if (space == std::string_view::npos) {
            return split;
        }
        start = space + 1;
    }
}

std::string arrayName(const std::string &name) {
    if (!c_names::isIdentifier(name)) {
        return "'" + name + "' is not a C identifier";
    }
    if (c_names::isKeyword(name)) {
        return "'" + name + "' is a C or C++ keyword, not a name for a table";
    }
    return {};
}

std::string prefix(const std::string &words) {
    for (const std::string_view word : wordsOf(words)) {
        if (!c_names::isIdentifier(word)) {
            return "'" + words + "' is not C identifiers separated by single spaces";
        }
        if (c_names::isTypeWord(word)) {
            // Built up piece by piece: MinGW's g++ 12 sees a false overlap in
            // "'" + std::string(word) at -O3.
            std::string message = "'";
            message += word;
            message += "' names a type: the prefix goes before the table's own type";
            return message;
        }
    }
    return {};
}

std::string fileName(const std::string &path) {
    return path.empty() ? "the file name is empty" : std::string();
}

std::string encodingName(const std::string &name) {
    return name == "utf-8" || name == "gbk" ? std::string()
                                            : "'" + name + "' is neither utf-8 nor gbk";
}

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}

std::string prefixWithHeader(const std::string &prefixWords, const std::string &header) {
    if (header == "-") {
        return "--header cannot be standard output: the tables go there";
    }
    if (!header.empty()) {
        for (const std::string_view word : wordsOf(prefixWords)) {
            if (word == "static") {
                return "--prefix static and --header cannot be used together: other files "
                       "cannot use a static table";
            }
        }
    }
    return {};
}

InputEncoding inputEncoding(const std::string &from) {
    if (from.empty()) {
        return InputEncoding::Detect;
    }
    return from == "gbk" ? InputEncoding::Gbk : InputEncoding::Utf8;
}

std::string sameFiles(const std::string &input, const std::vector<std::string> &outputs) {
    const auto same = [](const std::string &a, const std::string &b) {
        return a == b || files::sameFile(a, b);
    };
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (outputs[i].empty() || outputs[i] == "-") {
            continue;
        }
        if (input != "-" && same(input, outputs[i])) {
            return outputs[i] + ": is the input file too; writing it would destroy the input";
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (!outputs[j].empty() && outputs[j] != "-" && same(outputs[j], outputs[i])) {
                return outputs[i] + ": is named for two outputs: give each its own file";
            }
        }
    }
    return {};
}

} // namespace option_checks
