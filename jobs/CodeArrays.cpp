/*
 * Reads C source far enough to find arrays with braced initializers, and records their names,
 * types, numbers and comments by their place in the text. The Parser pulls tokens from the
 * Scanner, which on the way adds line starts and comments to the same CSource that the Parser adds
 * arrays to. Only when the whole text has been read does assignComments match the two lists,
 * relying on both being in source order. Macros are not expanded and conditionals are not
 * evaluated, so arrays in both branches of an #if are found.
 */
#include "jobs/CodeArrays.h"

#include "conversion/CodeValue.h"
#include "conversion/Cp936Decoding.h"
#include "conversion/TextEncoding.h"

#include <algorithm>
#include <limits>
#include <optional>

// The offset must lie inside bytes, as the first byte is read untested. GBK bytes that form no
// character give 0, so code that steps by this length has to move at least one byte itself.
std::size_t characterLength(std::string_view bytes, std::size_t offset, SourceEncoding encoding) {
    const auto byte = static_cast<unsigned char>(bytes[offset]);
    if (byte < 0x80) {
        return 1;
    }
    if (encoding == SourceEncoding::utf8) {
        return text_encoding::utf8CodePointAt(bytes, offset).length;
    }
    const Cp936Decoding &decoding = Cp936Decoding::instance();
    // A byte that decodes alone is taken so before it is tried as the lead of a pair.
    if (decoding.unitOf(byte)) {
        return 1;
    }
    // The pair's code has the lead byte high: 0xD6 and 0xD0 make 0xD6D0. A lead byte at the very
    // end has no trail byte to read and gives 0.
    if (decoding.isLeadByte(byte) && offset + 1 < bytes.size() &&
        decoding.unitOf(static_cast<std::uint16_t>(
            byte << 8 | static_cast<unsigned char>(bytes[offset + 1])))) {
        return 2;
    }
    return 0;
}

std::size_t CSource::columnOf(std::size_t offset) const {
    // The line that holds the offset begins at the last start not after it. With starts 0 and 10,
    // offset 12 finds 10, and two ASCII characters on the way make it column 3.
    const auto after = std::upper_bound(lineStarts.begin(), lineStarts.end(), offset);
    // Stands in for a missing start when lineStarts is empty; a scanned source has at least the 0
    // of its first line.
    std::size_t at = after == lineStarts.begin() ? 0 : *(after - 1);
    std::size_t column = 1;
    while (at < offset) {
        // Without the minimum of 1, a byte that forms no character would hold this loop in place
        // forever.
        at += std::max<std::size_t>(characterLength(bytes, at, encoding), 1);
        ++column;
    }
    return column;
}

namespace {

// punctuation is whatever the other kinds leave, one byte at a time, so an operator of two
// characters gives two tokens. end comes again on each read past the last token, and the parser's
// loops stop on it.
enum class TokenKind { end, identifier, number, punctuation, literal };

// line is the 1-based line where the token begins; a literal continued with a backslash may end on
// a later one.
struct Token {
    TokenKind kind = TokenKind::end;
    std::size_t offset = 0;
    std::size_t length = 0;
    std::uint32_t line = 0;
};

bool isIdentifierStart(char c) {
    return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isIdentifierPart(char c) {
    return isIdentifierStart(c) || (c >= '0' && c <= '9');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The tokens of the source, its comments kept on the way and its lines
// counted; preprocessor lines are passed over whole.
class Scanner {
public:
    Scanner(std::string_view sourceBytes, SourceEncoding sourceEncoding, CSource &scanned)
        : bytes(sourceBytes), encoding(sourceEncoding), source(scanned) {
        // From here on lineStarts has one entry for each line counted, the last being the current
        // line's; this needs a CSource whose list is still empty.
        source.lineStarts.push_back(0);
    }

    Token next() {
        if (ahead) {
            const Token token = *ahead;
            ahead.reset();
            return token;
        }
        return scan();
    }
    // Scanning ahead already records the comments and line starts before the peeked token. They
    // are recorded once, because next() then hands out the kept token instead of scanning again.
    Token peek() {
        if (!ahead) {
            ahead = scan();
        }
        return *ahead;
    }
    // There is a single slot, so this may only follow a next() with no peek() in between;
    // otherwise the token peeked would be lost.
    void putBack(const Token &token) { ahead = token; }

    std::string_view textOf(const Token &token) const {
        return bytes.substr(token.offset, token.length);
    }
    bool isPunctuation(const Token &token, char c) const {
        // The kind is tested first because the end token's offset is bytes.size(), where there is
        // nothing to read.
        return token.kind == TokenKind::punctuation && bytes[token.offset] == c;
    }

private:
    // The length of a line end at the offset (CR LF, LF or CR), 0 for none.
    std::size_t lineEndAt(std::size_t i) const {
        // An offset past the end is allowed, so callers can ask about at + 1 without a test of
        // their own.
        if (i >= bytes.size()) {
            return 0;
        }
        if (bytes[i] == '\n') {
            return 1;
        }
        if (bytes[i] == '\r') {
            return i + 1 < bytes.size() && bytes[i + 1] == '\n' ? 2 : 1;
        }
        return 0;
    }
    // After the constructor, line and lineStarts change only here, which keeps them in step. The
    // length has to come from lineEndAt and not be 0, or a line would be counted that does not
    // exist.
    void passLineEnd(std::size_t length) {
        at += length;
        ++line;
        source.lineStarts.push_back(at);
    }

    Token scan() {
        while (at < bytes.size()) {
            const char c = bytes[at];
            const char after = at + 1 < bytes.size() ? bytes[at + 1] : '\0';
            if (const std::size_t end = lineEndAt(at); end != 0) {
                passLineEnd(end);
                lineStart = true;
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\v' || c == '\f') {
                ++at;
                continue;
            }
            if (c == '/' && after == '/') {
                lineComment();
                continue;
            }
            if (c == '/' && after == '*') {
                blockComment();
                continue;
            }
            // lineStart is left as it was, since C joins the two lines: a # after "x \" and a line
            // end starts no directive.
            if (c == '\\' && lineEndAt(at + 1) != 0) {
                ++at;
                passLineEnd(lineEndAt(at));
                continue;
            }
            // Blanks and comments leave lineStart set, so a directive may follow them on its line;
            // any token before the # makes it punctuation.
            if (c == '#' && lineStart) {
                directive();
                continue;
            }
            lineStart = false;
            // Starts as one byte of punctuation. The branches below correct the kind and move at,
            // and the length is then however far at has come.
            Token token{TokenKind::punctuation, at, 1, line};
            if (c == '"' || c == '\'') {
                token.kind = TokenKind::literal;
                literal(c);
            } else if (isIdentifierStart(c)) {
                token.kind = TokenKind::identifier;
                while (at < bytes.size() && isIdentifierPart(bytes[at])) {
                    ++at;
                }
            } else if (isDigit(c) || (c == '.' && isDigit(after))) {
                token.kind = TokenKind::number;
                number();
            } else {
                ++at;
            }
            token.length = at - token.offset;
            return token;
        }
        return {TokenKind::end, bytes.size(), 0, line};
    }

    // A preprocessing number: digits, letters, _ and . and an exponent's sign.
    void number() {
        ++at;
        while (at < bytes.size()) {
            const char c = bytes[at];
            const char before = bytes[at - 1];
            // A sign belongs to the number only right after an exponent letter: 1e-5 is one token,
            // 0x1F+2 stops before the plus. 0xE+1 is also one token, as in C, and integerValue
            // refuses it.
            const bool sign = (c == '+' || c == '-') &&
                              (before == 'e' || before == 'E' || before == 'p' || before == 'P');
            if (!isIdentifierPart(c) && c != '.' && !sign) {
                break;
            }
            ++at;
        }
    }

    // A string or character literal, up to its closing quote or its line's
    // end; a GBK character is passed whole, so that a trail byte 0x5C does
    // not escape the quote.
    void literal(char quote) {
        ++at;
        while (at < bytes.size()) {
            const char c = bytes[at];
            if (c == quote) {
                ++at;
                return;
            }
            // An unclosed quote ends with its line, so the apostrophe of an #error text cannot
            // swallow the lines after it. Such a token lacks its closing quote, which takeLiteral
            // checks for.
            if (lineEndAt(at) != 0) {
                return;
            }
            if (c == '\\') {
                ++at;
                if (const std::size_t end = lineEndAt(at); end != 0) {
                    passLineEnd(end);
                } else if (at < bytes.size()) {
                    ++at;
                }
                continue;
            }
            at += std::max<std::size_t>(characterLength(bytes, at, encoding), 1);
        }
    }

    void lineComment() {
        SourceComment comment{at, line, true, {}, false};
        at += 2;
        const std::size_t textStart = at;
        // One pass for each line that backslashes join. Only the first line goes into text, but
        // the whole run is one comment, added after the last line.
        for (bool first = true;; first = false) {
            while (at < bytes.size() && lineEndAt(at) == 0) {
                ++at;
            }
            std::size_t last = at;
            // Blanks between a backslash and the line end are ignored, as gcc does. On a later
            // line that is blank, this stops at the line end before it, which is no backslash, so
            // the comment ends there.
            while (last > textStart && (bytes[last - 1] == ' ' || bytes[last - 1] == '\t')) {
                --last;
            }
            // A backslash that is the last byte of the text joins nothing; without the test of at,
            // passLineEnd would be called where there is no line end.
            const bool joins = last > textStart && bytes[last - 1] == '\\' && at < bytes.size();
            if (first) {
                comment.text = bytes.substr(textStart, at - textStart);
                comment.joinsNextLine = joins;
            }
            if (!joins) {
                break;
            }
            passLineEnd(lineEndAt(at));
        }
        source.comments.push_back(comment);
    }

    void blockComment() {
        SourceComment comment{at, line, false, {}, false};
        at += 2;
        const std::size_t textStart = at;
        while (at < bytes.size() &&
               !(bytes[at] == '*' && at + 1 < bytes.size() && bytes[at + 1] == '/')) {
            if (const std::size_t end = lineEndAt(at); end != 0) {
                passLineEnd(end);
            } else {
                ++at;
            }
        }
        comment.text = bytes.substr(textStart, at - textStart);
        // A comment that is not closed runs to the end of the text, where at + 2 would lie past
        // it.
        at = std::min(at + 2, bytes.size());
        source.comments.push_back(comment);
    }

    // A preprocessor line, with its continuations, up to its line end.
    void directive() {
        // The line end itself is left to scan, which sets lineStart there. Comments in a directive
        // are still recorded, and a block comment over several lines carries the directive on.
        // Literals are passed whole so that a // inside quotes does not start a comment.
        while (at < bytes.size() && lineEndAt(at) == 0) {
            const char c = bytes[at];
            const char after = at + 1 < bytes.size() ? bytes[at + 1] : '\0';
            if (c == '\\' && lineEndAt(at + 1) != 0) {
                ++at;
                passLineEnd(lineEndAt(at));
            } else if (c == '/' && after == '/') {
                lineComment();
            } else if (c == '/' && after == '*') {
                blockComment();
            } else if (c == '"' || c == '\'') {
                literal(c);
            } else {
                ++at;
            }
        }
    }

    std::string_view bytes;
    SourceEncoding encoding;
    CSource &source;
    std::size_t at = 0;
    std::uint32_t line = 1;
    // Only blanks so far on the line: a # here starts a directive.
    bool lineStart = true;
    std::optional<Token> ahead;
};

// An integer constant as C writes it (0x and 0X, 0b, octal, decimal, with
// u and l suffixes), or nothing for anything else.
std::optional<std::uint32_t> integerValue(std::string_view text) {
    while (!text.empty() &&
           (text.back() == 'u' || text.back() == 'U' || text.back() == 'l' || text.back() == 'L')) {
        text.remove_suffix(1);
    }
    unsigned base = 10;
    // The lengths make sure that a digit follows the prefix. A lone 0 stays decimal, and a bare 0x
    // falls to octal, where the x is refused.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'b' || text[1] == 'B')) {
        base = 2;
        text.remove_prefix(2);
    } else if (text.size() > 1 && text[0] == '0') {
        base = 8;
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        const unsigned digit = isDigit(c)               ? static_cast<unsigned>(c - '0')
                               : (c >= 'a' && c <= 'f') ? static_cast<unsigned>(c - 'a' + 10)
                               : (c >= 'A' && c <= 'F') ? static_cast<unsigned>(c - 'A' + 10)
                                                        : 99;
        // The 99 of any other character is above every base, so 1.5 is refused at its point, and
        // 08 at its 8, which octal lacks.
        if (digit >= base) {
            return std::nullopt;
        }
        // Held at 2^32, value times 16 plus a digit still fits 64 bits however long the constant
        // is. The return then lowers it to 0xFFFFFFFF, so a larger constant gives the same result
        // as 0xFFFFFFFF itself.
        value = std::min<std::uint64_t>(value * base + digit, 0x1'0000'0000u);
    }
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(value, std::numeric_limits<std::uint32_t>::max()));
}

// The type the words before a name give: unsigned short (int), short
// unsigned, unsigned char; anything else, a typedef's name among them, is
// another type. Qualifiers and toolchains' words (const, static, __code,
// PROGMEM, __flash) do not count.
SourceArrayType typeOf(const std::vector<std::string_view> &words) {
    // Counted rather than flagged, so that the words may come in any order while a repeated one is
    // still noticed: "short unsigned int" gives codes, "unsigned int" and uint8_t give other.
    int isUnsigned = 0;
    int isShort = 0;
    int isChar = 0;
    int isInt = 0;
    int others = 0;
    for (const std::string_view word : words) {
        if (word == "unsigned") {
            ++isUnsigned;
        } else if (word == "short") {
            ++isShort;
        } else if (word == "char") {
            ++isChar;
        } else if (word == "int") {
            ++isInt;
        } else if (word == "signed" || word == "long" || word == "float" || word == "double" ||
                   word == "void" || word == "_Bool" || word == "bool" || word == "struct" ||
                   word == "union" || word == "enum" || word == "typedef") {
            ++others;
        }
    }
    if (others != 0 || isUnsigned != 1) {
        return SourceArrayType::other;
    }
    if (isShort == 1 && isChar == 0 && isInt <= 1) {
        return SourceArrayType::codes;
    }
    if (isChar == 1 && isShort == 0 && isInt == 0) {
        return SourceArrayType::bytes;
    }
    return SourceArrayType::other;
}

bool isAttribute(std::string_view word) {
    return word == "__attribute__" || word == "__declspec" || word == "_Pragma" ||
           word == "__align" || word == "_Alignas" || word == "alignas";
}

// words and plain describe the declaration being read. take keeps them up to date between
// initializers, and hands over to declarators when a name is followed by a bracket.
class Parser {
public:
    Parser(std::string_view sourceBytes, SourceEncoding encoding, CSource &scanned,
           const std::function<bool(std::string_view, SourceArrayType)> &keepsArray,
           KeptEntries keptEntries)
        : scanner(sourceBytes, encoding, scanned), source(scanned), keeps(keepsArray),
          kept(keptEntries) {}

    void run() {
        for (Token token = scanner.next(); token.kind != TokenKind::end; token = scanner.next()) {
            take(token);
        }
    }

private:
    // One token of the file outside an initializer.
    void take(const Token &token) {
        if (token.kind == TokenKind::punctuation) {
            const char c = source.bytes[token.offset];
            // Braces clear the state without being matched, so declarations inside functions,
            // structs or extern "C" blocks are seen like those at file scope.
            if (c == ';' || c == '{' || c == '}') {
                words.clear();
                plain = true;
                return;
            }
        }
        if (token.kind == TokenKind::identifier) {
            const std::string_view word = scanner.textOf(token);
            // The arguments are passed as a group, since a name or number among them would
            // otherwise join words or clear plain.
            if (isAttribute(word)) {
                passGroup('(', ')');
                return;
            }
            if (passPlacement(token)) {
                return;
            }
            // plain tells a declaration from an expression: in "x = a[1]" the = has cleared it, so
            // a is not taken for an array's name.
            if (plain && scanner.isPunctuation(scanner.peek(), '[')) {
                declarators(token);
                return;
            }
            words.push_back(word);
            return;
        }
        if (!passPlacement(token)) {
            plain = false;
        }
    }

    // An address a toolchain places the array at: sdcc's __at 0x8000 or
    // __at(0x8000), Keil's _at_ 0x8000, IAR's @ 0x8000 or @ "SECTION".
    bool passPlacement(const Token &token) {
        const std::string_view word = scanner.textOf(token);
        const bool placement =
            (token.kind == TokenKind::identifier && (word == "__at" || word == "_at_")) ||
            scanner.isPunctuation(token, '@');
        if (!placement) {
            return false;
        }
        // Takes a group in parentheses or a single token as the address. Anything else stays for
        // the caller, and the placement word alone still counts as passed.
        if (scanner.isPunctuation(scanner.peek(), '(')) {
            passGroup('(', ')');
        } else if (const Token next = scanner.peek(); next.kind == TokenKind::number ||
                                                      next.kind == TokenKind::literal ||
                                                      next.kind == TokenKind::identifier) {
            scanner.next();
        }
        return true;
    }

    // A balanced group that starts at the next token, when it opens one.
    void passGroup(char open, char close) {
        if (!scanner.isPunctuation(scanner.peek(), open)) {
            return;
        }
        // The loop reads the opening mark too, so __attribute__((x)) goes through depths 1, 2, 1,
        // 0 and ends at its own last parenthesis. Without a closing mark the rest of the text is
        // passed.
        int depth = 0;
        for (Token token = scanner.next(); token.kind != TokenKind::end; token = scanner.next()) {
            if (scanner.isPunctuation(token, open)) {
                ++depth;
            } else if (scanner.isPunctuation(token, close) && --depth == 0) {
                return;
            }
        }
    }

    // NAME[...] = {...}, and after a comma the next, with the same words.
    void declarators(Token name) {
        for (;;) {
            // On failure the token that did not fit has been put back, or the text has ended.
            // Clearing plain keeps later names in this declaration from being taken until a ; or a
            // brace.
            if (!declarator(name)) {
                plain = false;
                return;
            }
            const Token after = scanner.next();
            if (!scanner.isPunctuation(after, ',')) {
                take(after);
                return;
            }
            name = scanner.next();
            if (name.kind != TokenKind::identifier || !scanner.isPunctuation(scanner.peek(), '[')) {
                // Cleared before take, which sets it again when this token happens to end the
                // declaration.
                plain = false;
                take(name);
                return;
            }
        }
    }

    // True when an initializer in braces followed the name and was read.
    bool declarator(const Token &name) {
        std::size_t dimensions = 0;
        // Only the number of brackets is counted; a size written in them is passed over.
        while (scanner.isPunctuation(scanner.peek(), '[')) {
            passGroup('[', ']');
            ++dimensions;
        }
        // After the brackets, toolchains' words: PROGMEM, __attribute__((...)),
        // an address.
        Token token = scanner.next();
        for (; token.kind == TokenKind::identifier || scanner.isPunctuation(token, '@');
             token = scanner.next()) {
            if (isAttribute(scanner.textOf(token))) {
                passGroup('(', ')');
            } else {
                passPlacement(token);
            }
        }
        if (!scanner.isPunctuation(token, '=')) {
            // Put back so that take sees it: the ; of "extern unsigned char a[];" has to clear the
            // words before the next declaration.
            scanner.putBack(token);
            return false;
        }
        const Token open = scanner.next();
        if (!scanner.isPunctuation(open, '{')) {
            scanner.putBack(open);
            return false;
        }
        CodeArray array;
        array.name = std::string(scanner.textOf(name));
        array.nameOffset = name.offset;
        array.nameLine = name.line;
        array.type = typeOf(words);
        array.dimensions = dimensions;
        // Both start as a guess from the brackets and can only turn false, as soon as a token of
        // the initializer contradicts them.
        array.listOfNumbers = dimensions == 1;
        array.rowsOfNumbers = dimensions == 2;
        array.openOffset = open.offset;
        const bool whole = kept == KeptEntries::everyNumber;
        // keeps is called last, so unless every number is wanted it is not asked about arrays of
        // another type or with three dimensions.
        const bool wanted = (whole || ((array.listOfNumbers || array.rowsOfNumbers) &&
                                       array.type != SourceArrayType::other)) &&
                            keeps(array.name, array.type);
        const bool readWhole = wanted && whole;
        array.numbersOnly = readWhole;
        // Where the numbers stand: in the braces of a row for rows.
        const int valueDepth = array.rowsOfNumbers ? 1 : 0;
        // True where a value or an opening brace may come: at the start, after a brace opens and
        // after a comma. So {1,2,} is a list, while in {1 2} the 2 comes unexpected and falls to
        // the last branch.
        bool expectValue = true;
        int depth = 0;
        // Stands when the text ends before the brace closes: the array then reaches to the end of
        // the text, and its kind makes declarator return false.
        Token close{TokenKind::end, source.bytes.size(), 0, open.line};
        for (token = scanner.next(); token.kind != TokenKind::end; token = scanner.next()) {
            if (scanner.isPunctuation(token, '}') && depth == 0) {
                close = token;
                break;
            }
            if (readWhole) {
                // Called before depth changes, so that an opening brace is seen at the depth it
                // stands in.
                takeWhole(token, depth, array);
            }
            if (scanner.isPunctuation(token, '{')) {
                array.listOfNumbers = false;
                // Rows are braces directly inside the outer ones. A brace deeper than that, or one
                // without a comma before it, rules them out.
                if (depth != 0 || !expectValue) {
                    array.rowsOfNumbers = false;
                }
                ++depth;
                expectValue = true;
            } else if (scanner.isPunctuation(token, '}')) {
                --depth;
                expectValue = false;
            } else if (token.kind == TokenKind::number && expectValue && depth == valueDepth) {
                const std::optional<std::uint32_t> value = integerValue(scanner.textOf(token));
                if (!value) {
                    array.listOfNumbers = false;
                    array.rowsOfNumbers = false;
                } else if (wanted && !readWhole && (array.listOfNumbers || array.rowsOfNumbers)) {
                    array.entries.push_back({static_cast<std::uint32_t>(token.offset), token.line,
                                             static_cast<std::uint32_t>(token.length), *value});
                }
                expectValue = false;
            } else if (scanner.isPunctuation(token, ',') && !expectValue) {
                expectValue = true;
            } else {
                // Reached by names, operators, literals, doubled commas and numbers at the wrong
                // depth, such as a bare 5 among braced rows.
                array.listOfNumbers = false;
                array.rowsOfNumbers = false;
            }
        }
        array.closeOffset = close.offset;
        array.closeLine = close.line;
        // Entries gathered before the list proved to be something else are dropped here. An array
        // read whole keeps them, and numbersOnly tells whether anything was left out.
        if (!readWhole && (!(array.listOfNumbers || array.rowsOfNumbers) || !wanted)) {
            array.entries = {};
        }
        source.arrays.push_back(std::move(array));
        return close.kind != TokenKind::end;
    }

    // One token of an initializer read whole, at the depth before it.
    void takeWhole(const Token &token, int depth, CodeArray &array) {
        if (scanner.isPunctuation(token, '{')) {
            if (depth == 0) {
                // A group is kept as the index of its first entry. {{0x41,{1,2}},{0x42,{3,4}}}
                // gives 0 and 3: the inner braces stand at depth 1 and start none.
                array.groups.push_back(static_cast<std::uint32_t>(array.entries.size()));
            }
        } else if (token.kind == TokenKind::number) {
            if (const std::optional<std::uint32_t> value = integerValue(scanner.textOf(token))) {
                array.entries.push_back({static_cast<std::uint32_t>(token.offset), token.line,
                                         static_cast<std::uint32_t>(token.length), *value});
            } else {
                array.numbersOnly = false;
            }
        } else if (token.kind == TokenKind::literal) {
            if (!takeLiteral(token, array)) {
                array.numbersOnly = false;
            }
        } else if (!scanner.isPunctuation(token, ',') && !scanner.isPunctuation(token, '}')) {
            // A macro's name or a sign is not evaluated; the numbers around it are still read, and
            // the flag tells that they are not all of the content.
            array.numbersOnly = false;
        }
    }

    // A literal of characters, such as a vendor's record's "中": its GBK
    // bytes, as the firmware is compiled to hold them, each an entry at the
    // literal. One with an escape, or a character GBK lacks, is not taken.
    bool takeLiteral(const Token &token, CodeArray &array) {
        const std::string_view text = scanner.textOf(token);
        // Three bytes are the quotes and at least one byte inside; differing ends mean that the
        // literal broke off at its line's end.
        if (text.size() < 3 || text.back() != text.front()) {
            return false;
        }
        const std::string_view inside = text.substr(1, text.size() - 2);
        if (inside.find('\\') != std::string_view::npos) {
            return false;
        }
        const auto add = [&](unsigned byte) {
            array.entries.push_back({static_cast<std::uint32_t>(token.offset), token.line,
                                     static_cast<std::uint32_t>(token.length), byte});
        };
        // The source already holds the bytes wanted, so they are copied without decoding.
        if (source.encoding == SourceEncoding::gbk) {
            for (const char byte : inside) {
                add(static_cast<unsigned char>(byte));
            }
            return true;
        }
        for (std::size_t at = 0; at < inside.size();) {
            const text_encoding::Utf8CodePoint point = text_encoding::utf8CodePointAt(inside, at);
            // A code point above 0xFFFF does not fit the 16-bit unit that gbkCodeOf takes.
            if (point.length == 0 || point.codePoint > 0xFFFF) {
                return false;
            }
            const auto unit = static_cast<char16_t>(point.codePoint);
            const std::uint16_t code = gbkCodeOf(unit);
            // 0x3F is the code of the question mark, so for any other character it means that GBK
            // has no code for it.
            if (code == 0x3F && unit != u'?') {
                return false;
            }
            // The high byte goes first, as in the text itself: 中, 0xD6D0, adds 0xD6 and then 0xD0.
            if (isDoubleByte(code)) {
                add(code >> 8u);
            }
            add(code & 0xFFu);
            at += point.length;
        }
        return true;
    }

    Scanner scanner;
    CSource &source;
    // Held by reference, so the function has to outlive the parser; scanCSource's parser is gone
    // before its own call returns.
    const std::function<bool(std::string_view, SourceArrayType)> &keeps;
    KeptEntries kept;
    // The identifiers since the last ; { or }: a declaration's words.
    std::vector<std::string_view> words;
    // Nothing but identifiers since then.
    bool plain = true;
};

// Each array's comments: between its braces, and after its closing brace
// on that line, up to the next array's opening brace.
void assignComments(CSource &source) {
    // The halving searches need the comments in ascending offset, which holds because the scanner
    // adds them as it meets them.
    const auto offsetLess = [](const SourceComment &comment, std::size_t offset) {
        return comment.offset < offset;
    };
    for (std::size_t i = 0; i < source.arrays.size(); ++i) {
        CodeArray &array = source.arrays[i];
        const std::size_t nextOpen =
            i + 1 < source.arrays.size() ? source.arrays[i + 1].openOffset : source.bytes.size();
        array.firstComment = static_cast<std::size_t>(
            std::lower_bound(source.comments.begin(), source.comments.end(), array.openOffset,
                             offsetLess) -
            source.comments.begin());
        std::size_t end = static_cast<std::size_t>(
            std::lower_bound(source.comments.begin() +
                                 static_cast<std::ptrdiff_t>(array.firstComment),
                             source.comments.end(), array.closeOffset, offsetLess) -
            source.comments.begin());
        while (end < source.comments.size() && source.comments[end].line == array.closeLine &&
               source.comments[end].offset < nextOpen) {
            ++end;
        }
        // One past the last comment, so an array without comments has endComment equal to
        // firstComment.
        array.endComment = end;
    }
}

} // namespace

CSource scanCSource(std::string_view bytes, SourceEncoding encoding,
                    const std::function<bool(std::string_view name, SourceArrayType type)> &keeps,
                    KeptEntries kept) {
    CSource source;
    // Both fields must be set before the parser runs, as it reads the bytes and the encoding
    // through source while it adds to it.
    source.bytes = bytes;
    source.encoding = encoding;
    Parser(bytes, encoding, source, keeps, kept).run();
    assignComments(source);
    return source;
}
