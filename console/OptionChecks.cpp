/*
 * Checks option values before a program acts on them. A check returns the reason for refusing a
 * value, or an empty string when it is accepted, so callers test for emptiness. Names of encodings
 * and line ends are compared through lowerCase(), while the refusal quotes them as typed. The
 * later functions look at options together: a header with its prefix, and the input with all the
 * outputs.
 */
#include "console/OptionChecks.h"

#include "console/Files.h"
#include "console/OutputFile.h"
#include "jobs/CNames.h"
#include "jobs/Declarations.h"
#include "jobs/Wording.h"

#include <algorithm>

namespace option_checks {

std::string wholeNumber(std::string_view option, std::string_view value, const NumberRange &range,
                        std::uintmax_t largest, std::uintmax_t &number) {
    const std::uintmax_t most = range.most ? std::min(*range.most, largest) : largest;
    // The minus is taken off so that -5 passes as digits and is refused for its range instead; a
    // lone "-" leaves no digits and is refused here.
    const std::string_view digits = value.starts_with('-') ? value.substr(1) : value;
    const bool decimal = !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    if (!decimal) {
        return std::string(option) + " must be a whole number in decimal digits, not '" +
               std::string(value) + "'";
    }
    bool fits = true;
    number = 0;
    for (const char digit : digits) {
        const auto next = static_cast<std::uintmax_t>(digit - '0');
        // Tests before multiplying, so number never overflows. With largest 255 and number 25, a
        // next digit 5 passes, as (255 - 5) / 10 is 25, but a 6 gives 24 and doesn't fit. From
        // then on number stays as it was and the remaining digits change nothing.
        fits = fits && number <= (largest - next) / 10;
        number = fits ? number * 10 + next : number;
    }
    // A minus counts as below the range whatever digits follow, so -0 is refused too.
    const bool below = value.starts_with('-') || number < range.least;
    if (!below && fits && number <= most) {
        return {};
    }
    if (range.most) {
        return std::string(option) + " must be between " + std::to_string(range.least) + " and " +
               std::to_string(most);
    }
    return std::string(option) + (below ? " must be at least " + std::to_string(range.least)
                                        : " must be at most " + std::to_string(most));
}

std::string fileName(const std::string &path) {
    return path.empty() ? "the file name is empty" : std::string();
}

std::string encodingName(const std::string &name) {
    const std::string lower = lowerCase(name);
    return lower == "utf-8" || lower == "gbk"
               ? std::string()
               : wording::joined({"'", name, "' is neither utf-8 nor gbk"});
}

std::string lineEndsName(const std::string &name) {
    const std::string lower = lowerCase(name);
    return lower == "lf" || lower == "crlf"
               ? std::string()
               : wording::joined({"'", name, "' is neither lf nor crlf"});
}

// Changes only A to Z, whatever the locale, so the bytes of UTF-8 characters pass through
// untouched.
std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}

std::string headerInclude(const std::string &include) {
    const auto reason = [&include](std::string_view why) {
        return wording::joined({"the C file cannot include --header's file as '",
                                wording::shown(include), "': ", why});
    };
    if (include.find('"') != std::string::npos) {
        return reason("a quote would end the #include's name");
    }
    if (include.find('\\') != std::string::npos) {
        return reason("C leaves a backslash in an #include's name undefined; name the header "
                      "without one");
    }
    // Where char is signed, the bytes of UTF-8 characters are negative; without the test against
    // '\0' they would count as control characters and such names would be refused.
    if (std::any_of(include.begin(), include.end(),
                    [](char c) { return (c >= '\0' && c < ' ') || c == '\x7F'; })) {
        return reason("a line break or another control character would break the #include's "
                      "line");
    }
    return {};
}

std::string prefixWithHeader(const std::string &prefixWords, const std::string &header,
                             std::string_view written) {
    if (header == "-") {
        return wording::joined({"--header cannot be standard output: ", written, " go there"});
    }
    // Without a header any prefix will do. The prefix is compared word by word, so "static const"
    // is refused but a longer word that merely contains static is not.
    if (!header.empty()) {
        for (const std::string_view word : wording::split(prefixWords, ' ')) {
            if (word == "static") {
                return wording::joined({"--prefix static and --header cannot be used together: "
                                        "other files cannot use ",
                                        written, " made static"});
            }
        }
    }
    return {};
}

// Any name but gbk is read as UTF-8, so a misspelt one must be stopped by encodingName() first.
InputEncoding inputEncoding(const std::string &from) {
    if (from.empty()) {
        return InputEncoding::detect;
    }
    return lowerCase(from) == "gbk" ? InputEncoding::gbk : InputEncoding::utf8;
}

std::string sameFiles(const std::string &input, const std::vector<std::string> &outputs) {
    // Equal names are enough by themselves, since sameFile() is true only for a file that exists.
    const auto same = [](const std::string &a, const std::string &b) {
        return a == b || files::sameFile(a, b);
    };
    // Two outputs may be one file not made yet, under two spellings; an
    // input that is not there is for reading to report.
    const auto sameOutput = [&](const std::string &a, const std::string &b) {
        return same(a, b) || OutputFile::samePlace(a, b);
    };
    // Empty names and "-" are skipped on both sides of a comparison, so several outputs may go to
    // standard output.
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (outputs[i].empty() || outputs[i] == "-") {
            continue;
        }
        if (input != "-" && same(input, outputs[i])) {
            return outputs[i] + ": is also an input file, which writing would destroy";
        }
        // Looks only at earlier outputs, so each pair is compared once and the later name is the
        // one reported: for x, y, x it is the third.
        for (std::size_t j = 0; j < i; ++j) {
            if (!outputs[j].empty() && outputs[j] != "-" && sameOutput(outputs[j], outputs[i])) {
                return outputs[i] + ": is named for two outputs: give each its own file";
            }
        }
    }
    return {};
}

} // namespace option_checks
