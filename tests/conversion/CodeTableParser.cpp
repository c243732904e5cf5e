/*
 * Reads a code table with a cursor that moves forward over the text it has matched. parseCodeTable
 * drives it: the opening line, then codes with a comment after every tenth, then the closing zero
 * and the comment of the remaining codes. The first mismatch gives nothing, and so does text left
 * over at the end.
 */
#include "tests/conversion/CodeTableParser.h"

namespace {

class Reader {
public:
    explicit Reader(std::u16string_view text) : remaining(text) {}

    bool atEnd() const { return remaining.empty(); }

    bool take(std::u16string_view expected) {
        // substr clamps to what is left, so a short rest compares unequal, and a failed take
        // consumes nothing.
        if (remaining.substr(0, expected.size()) != expected) {
            return false;
        }
        remaining.remove_prefix(expected.size());
        return true;
    }

    bool takeCharacters(std::size_t count, std::u16string &into) {
        if (remaining.size() < count) {
            return false;
        }
        into.append(remaining.substr(0, count));
        remaining.remove_prefix(count);
        return true;
    }

    // Upper-case hexadecimal of at most four digits, no leading zero.
    std::optional<CodeValue> takeHex() {
        std::size_t length = 0;
        unsigned value = 0;
        // Going on to a fifth digit lets a too long number be refused instead of being cut at
        // four.
        while (length < remaining.size() && length < 5) {
            const char16_t c = remaining[length];
            if (c >= u'0' && c <= u'9') {
                value = value * 16 + (c - u'0');
            } else if (c >= u'A' && c <= u'F') {
                value = value * 16 + (c - u'A' + 10);
            } else {
                break;
            }
            ++length;
        }
        if (length == 0 || length > 4 || (length > 1 && remaining[0] == u'0')) {
            return std::nullopt;
        }
        remaining.remove_prefix(length);
        return static_cast<CodeValue>(value);
    }

private:
    std::u16string_view remaining;
};

// A comment ending in a character whose GBK bytes end in a backslash carries
// an ideographic space after it, and no other comment does.
bool takeComment(Reader &reader, std::size_t count, CodeValue lastCode,
                 std::u16string &characters) {
    // A backslash byte at the end of a // line would make a C compiler join the next line to the
    // comment. The mask also works for negative codes: 0xDF5C gives 0x5C.
    const bool guarded = (static_cast<unsigned>(lastCode) & 0xFFu) == 0x5Cu;
    return reader.take(u"    //") && reader.takeCharacters(count, characters) &&
           (!guarded || reader.take(u"\u3000")) && reader.take(u"\r\n");
}

} // namespace

std::optional<ParsedCodeTable> parseCodeTable(std::u16string_view table) {
    Reader reader(table);
    ParsedCodeTable parsed;
    if (!reader.take(u"unsigned short table[] = {\r\n")) {
        return std::nullopt;
    }
    while (!reader.take(u"0};")) {
        if (!reader.take(u"0x")) {
            return std::nullopt;
        }
        const std::optional<CodeValue> code = reader.takeHex();
        if (!code || !reader.take(u",")) {
            return std::nullopt;
        }
        parsed.codes.push_back(*code);
        if (parsed.codes.size() % 10 == 0 && !takeComment(reader, 10, *code, parsed.characters)) {
            return std::nullopt;
        }
    }
    // Twelve codes leave a rest of two, whose comment follows the closing brace; an empty table
    // has rest 0, so back() is not called.
    if (const std::size_t rest = parsed.codes.size() % 10;
        rest != 0 && !takeComment(reader, rest, parsed.codes.back(), parsed.characters)) {
        return std::nullopt;
    }
    if (!reader.atEnd()) {
        return std::nullopt;
    }
    return parsed;
}
