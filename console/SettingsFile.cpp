/*
 * Turns settings into the text of a settings file, reads such text back, and makes command-line
 * arguments of the settings. Writing and reading mirror each other: quotedValue() picks a form
 * that readValue() turns back into the same bytes. Reading goes line by line and stops at the
 * first fault, which is kept as a kind, a line and a column; settingsErrorWords() makes the
 * sentence for it separately.
 */
#include "console/SettingsFile.h"

#include "conversion/TextEncoding.h"
#include "jobs/Wording.h"

#include <algorithm>

namespace {

constexpr std::string_view kSpaces = " \t";

bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

// Characters a bare value may hold: those of names, paths and numbers, and
// every character beyond ASCII (Chinese file names stay readable).
bool isBareCharacter(char c) {
    return isNameCharacter(c) || std::string_view("./:,+@%~").find(c) != std::string_view::npos ||
           static_cast<unsigned char>(c) >= 0x80;
}

// The cast matters where char is signed: without it the bytes of a Chinese file name would be
// negative and count as control characters.
bool isControl(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

// The column of the byte at the offset, in code points from 1; a byte that
// is not UTF-8 counts as one.
std::size_t columnAt(std::string_view line, std::size_t offset) {
    std::size_t column = 1;
    for (std::size_t at = 0; at < offset;) {
        const text_encoding::Utf8CodePoint point = text_encoding::utf8CodePointAt(line, at);
        // A step of at least 1 keeps the loop moving even for a length of 0. A two-byte character
        // before the offset adds one column, not two.
        at += std::max<std::size_t>(point.length, 1);
        ++column;
    }
    return column;
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kSpaces);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kSpaces) - first + 1);
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Tries the plainest form first: 12 stays bare, a value with a space becomes 'a b', and one with a
// single quote or a control character goes into double quotes with escapes. An empty value gives
// ''.
std::string quotedValue(const std::string &value) {
    const bool bare = !value.empty() && value.front() != '#' &&
                      std::all_of(value.begin(), value.end(), isBareCharacter);
    if (bare) {
        return value;
    }
    // Single quotes take the text as it is: Windows paths keep their backslashes.
    if (value.find('\'') == std::string::npos &&
        std::none_of(value.begin(), value.end(), isControl)) {
        return wording::joined({"'", value, "'"});
    }
    std::string quoted = "\"";
    for (const char c : value) {
        switch (c) {
        case '\\':
            quoted += "\\\\";
            break;
        case '"':
            quoted += "\\\"";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\r':
            quoted += "\\r";
            break;
        case '\t':
            quoted += "\\t";
            break;
        default:
            if (isControl(c)) {
                // Unsigned, so that the shift gives an index from 0 to 15: byte 0x1B is written as
                // \x1B.
                const auto byte = static_cast<unsigned char>(c);
                quoted += "\\x";
                quoted += kHexDigits[byte >> 4];
                quoted += kHexDigits[byte & 0xF];
            } else {
                quoted += c;
            }
        }
    }
    return quoted + "\"";
}

// Gives 0 to 15, or -1 for anything else; 'b' is folded to 'B' and gives 11. The search stops
// before the array's closing null, which would otherwise pass for a digit of value 16.
int hexValue(char c) {
    const char *found = std::find(std::begin(kHexDigits), std::end(kHexDigits) - 1,
                                  c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c);
    return found == std::end(kHexDigits) - 1 ? -1 : static_cast<int>(found - kHexDigits);
}

// The value from its first character to the line's end: bare, or in quotes
// with nothing after them but spaces. Sets the fault's kind and offset when
// it is not whole.
struct ValueRead {
    // Holds only what was read before the fault when failure is set.
    std::string value;
    std::optional<SettingsFailure> failure;
    // A byte offset in the whole line, not in the value; columnAt() turns it into a column.
    std::size_t failureAt = 0;
};

// The start must be the value's first character or the line's end, since the quoted branch takes
// line[start] for the opening quote. A bare value is taken more freely than quotedValue() writes
// it: spaces inside stay, and a '#' starts no comment, so a # b is read whole.
ValueRead readValue(std::string_view line, std::size_t start) {
    ValueRead read;
    const std::string_view rest = trimmed(line.substr(start));
    if (rest.empty() || (rest.front() != '"' && rest.front() != '\'')) {
        read.value = std::string(rest);
        return read;
    }
    const char quote = rest.front();
    std::size_t at = start + 1;
    for (;; ++at) {
        if (at >= line.size()) {
            read.failure = SettingsFailure::unclosedQuote;
            read.failureAt = start;
            return read;
        }
        const char c = line[at];
        if (c == quote) {
            break;
        }
        if (c != '\\' || quote == '\'') {
            read.value += c;
            continue;
        }
        // Characters past the line's end become '\0' or -1, so a backslash that ends the line is
        // an unknown escape, not an unclosed quote.
        const char escaped = at + 1 < line.size() ? line[at + 1] : '\0';
        const int high = at + 2 < line.size() ? hexValue(line[at + 2]) : -1;
        const int low = at + 3 < line.size() ? hexValue(line[at + 3]) : -1;
        switch (escaped) {
        case '\\':
        case '"':
            read.value += escaped;
            break;
        case 'n':
            read.value += '\n';
            break;
        case 'r':
            read.value += '\r';
            break;
        case 't':
            read.value += '\t';
            break;
        case 'x':
            // With \x41 the digits give 4 * 16 + 1 = 65, the letter A. The 2 added here covers the
            // digits; the steps after the switch and in the loop cover the backslash and the x.
            // With a digit missing, it falls through to the unknown escape.
            if (high >= 0 && low >= 0) {
                read.value += static_cast<char>(high * 16 + low);
                at += 2;
                break;
            }
            [[fallthrough]];
        default:
            read.failure = SettingsFailure::unknownEscape;
            read.failureAt = at;
            return read;
        }
        ++at;
    }
    // Even a comment is refused here: "a" # note fails at the '#'.
    if (!trimmed(line.substr(at + 1)).empty()) {
        read.failure = SettingsFailure::textAfterQuote;
        read.failureAt = line.find_first_not_of(kSpaces, at + 1);
    }
    return read;
}

} // namespace

// The first line starts with '#', so readSettings() skips it. Names go out unchecked and must be
// ones it accepts; an empty value leaves the name alone on its line.
std::string settingsFileText(std::string_view program, const std::vector<Setting> &settings) {
    std::string text = wording::joined({"# ", program, " settings\n"});
    for (const Setting &setting : settings) {
        text += setting.name;
        if (!setting.value.empty()) {
            text += wording::joined({" = ", quotedValue(setting.value)});
        }
        text += "\n";
    }
    return text;
}

SettingsRead readSettings(std::string_view text) {
    SettingsRead read;
    // A UTF-8 byte order mark would otherwise become part of the first line's name or hide its
    // '#'.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    std::size_t number = 0;
    // The count goes up in the loop header so that lines skipped with continue are counted too.
    for (std::size_t start = 0; start < text.size(); ++number) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // trimmed() removes only spaces and tabs, so the '\r' of a Windows line end would stay in
        // the value.
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        const std::string_view content = trimmed(line);
        if (content.empty() || content.front() == '#') {
            continue;
        }
        // Settings read before the fault stay in the result, so a caller has to look at error
        // first.
        const auto fail = [&](SettingsFailure kind, std::size_t at, std::string_view about) {
            read.error = SettingsError{kind, number + 1, columnAt(line, at), std::string(about)};
        };
        const std::size_t nameAt = line.find_first_not_of(kSpaces);
        const std::size_t equals = line.find('=');
        // Without an '=' the count is huge and substr() stops at the line's end. For "= 5" the
        // count is 0, which leaves the name empty.
        const std::string_view name = trimmed(line.substr(nameAt, equals - nameAt));
        if (name.empty()) {
            fail(SettingsFailure::noName, nameAt, {});
            return read;
        }
        // Has to come before the next check, which allows dashes and would let --size through as a
        // name.
        if (name.starts_with('-')) {
            fail(SettingsFailure::dashedName, nameAt, name);
            return read;
        }
        if (!std::all_of(name.begin(), name.end(), isNameCharacter)) {
            fail(SettingsFailure::notAName, nameAt, name);
            return read;
        }
        ReadSetting setting;
        setting.setting.name = std::string(name);
        setting.line = number + 1;
        setting.nameColumn = columnAt(line, nameAt);
        if (equals != std::string_view::npos) {
            // With nothing after the '=' the search gives npos, and min() turns it into the line's
            // end: "size =" has an empty value at column 7.
            const std::size_t valueAt =
                std::min(line.size(), line.find_first_not_of(kSpaces, equals + 1));
            ValueRead value = readValue(line, valueAt);
            if (value.failure) {
                fail(*value.failure, value.failureAt, name);
                return read;
            }
            setting.setting.value = std::move(value.value);
            setting.valueColumn = columnAt(line, valueAt);
        } else {
            setting.valueColumn = setting.nameColumn;
        }
        read.settings.push_back(std::move(setting));
    }
    return read;
}

std::string settingsErrorWords(const SettingsError &error) {
    switch (error.kind) {
    case SettingsFailure::noName:
        return "a setting needs a name before its '=': an option's long name, such as size";
    case SettingsFailure::notAName:
        return wording::joined({"'", error.text,
                                "' is not a setting's name: an option's long name, without its "
                                "dashes, then '=' and its value"});
    case SettingsFailure::dashedName: {
        const std::string_view undashed =
            std::string_view(error.text).substr(error.text.find_first_not_of('-'));
        return wording::joined(
            {"'", error.text, "' is written with its dashes: name the setting '", undashed, "'"});
    }
    case SettingsFailure::unclosedQuote:
        return wording::joined({"the value of ", error.text, " has no closing quote"});
    case SettingsFailure::textAfterQuote:
        return wording::joined(
            {"the value of ", error.text, " goes on after its closing quote: quote it whole"});
    case SettingsFailure::unknownEscape:
        return wording::joined({"the value of ", error.text,
                                " has a backslash before none of \\ \" n r t xHH: write \\\\ "
                                "for a backslash, or use single quotes"});
    }
    return {};
}

// Options keep their order, but input and image files are gathered and go last, wherever they
// stood among the settings.
std::vector<std::string> settingsArguments(const std::vector<Setting> &settings) {
    std::vector<std::string> options;
    std::vector<std::string> files;
    for (const Setting &setting : settings) {
        if (setting.name == kInputSetting || setting.name == kImageSetting) {
            files.push_back(setting.value);
            continue;
        }
        const std::string option = wording::joined({"--", setting.name});
        if (setting.value.empty()) {
            options.push_back(option);
        } else if (setting.value.front() == '-') {
            // Joined into one argument, a value such as -3 cannot be mistaken for an option of its
            // own: --offset=-3.
            options.push_back(wording::joined({option, "=", setting.value}));
        } else {
            options.push_back(option);
            options.push_back(setting.value);
        }
    }
    if (!files.empty()) {
        // Ends the options, so that a file name starting with a dash is still taken as a file.
        options.emplace_back("--");
        options.insert(options.end(), files.begin(), files.end());
    }
    return options;
}
