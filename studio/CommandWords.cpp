#include "studio/CommandWords.h"

#include <algorithm>
#include <cctype>
#include <string_view>

std::vector<std::string> commandWords(const std::string &program,
                                      const std::vector<OptionValue> &options,
                                      const std::vector<std::string> &files) {
    std::vector<std::string> words{program};
    for (const OptionValue &option : options) {
        if (option.flag) {
            words.push_back("--" + option.name);
        } else if (option.value.starts_with('-')) {
            words.push_back("--" + option.name + "=" + option.value);
        } else {
            words.push_back("--" + option.name);
            words.push_back(option.value);
        }
    }
    if (std::any_of(files.begin(), files.end(),
                    [](const std::string &file) { return file.starts_with('-') && file != "-"; })) {
        words.emplace_back("--");
    }
    words.insert(words.end(), files.begin(), files.end());
    return words;
}

std::string shellCommand(const std::vector<std::string> &words) {
    std::string line;
    for (const std::string &word : words) {
        if (!line.empty()) {
            line += ' ';
        }
        const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte >= 0x80 || std::isalnum(byte) != 0 ||
                   std::string_view("-_./=:,+@%").find(c) != std::string_view::npos;
        });
        if (plain) {
            line += word;
            continue;
        }
        line += '\'';
        for (const char c : word) {
            if (c == '\'') {
                line += "'\\''";
            } else {
                line += c;
            }
        }
        line += '\'';
    }
    return line;
}
