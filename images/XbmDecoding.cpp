/*
 * Reads an X bitmap, a picture written as C source, into RGBA pixels, and tells whether bytes
 * begin like one. One scanner hands out tokens in file order, each with its line and column: the
 * defines are read first, then the declaration up to its brace, then the values. The token that
 * ends the defines is handed on to the declaration, since the scanner cannot step back. The
 * failure reporter fills the caller's error and returns false, so a stage reports and leaves in
 * one statement. The caller's picture is assigned once the whole text has been accepted.
 */
#include "images/XbmDecoding.h"

#include <cstddef>
#include <string>
#include <utility>

namespace {

// Bounds each side so that it fits the int it is cast to, and width * height * 4 stays within
// 2^50.
constexpr std::uint64_t kMaxSide = std::uint64_t{1} << 24;
// Two numbers up to this multiply without overflow in 64 bits, which the pixel limit check relies
// on.
constexpr std::uint64_t kMaxNumber = 0xFFFF'FFFF;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isWordCharacter(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

struct Place {
    std::size_t line = 1;
    std::size_t column = 1;
};

enum class TokenKind { word, number, sign, end, openComment };

struct Token {
    TokenKind kind = TokenKind::end;
    std::string_view text;
    Place place;

    bool is(std::string_view sign) const { return kind != TokenKind::end && text == sign; }
};

// Scans forward only, so a token taken by next() must be kept by whoever still needs it. Token
// texts are views into the scanned bytes, which must outlive them. m_at stays at or below the
// size, which keeps substr(m_at) from throwing.
class XbmTokens {
public:
    explicit XbmTokens(std::string_view bytes) : m_bytes(bytes) {}

    // The next word (an identifier or a keyword), number (its digits and
    // letters, checked by its reader) or sign, after white space and
    // comments; end at the end, openComment for a comment never closed.
    Token next() {
        // Skipping first puts m_place at the token's first character. For an unclosed comment it
        // is the file's end, where the scan stopped.
        if (!skipSpaceAndComments()) {
            return {TokenKind::openComment, {}, m_place};
        }
        Token token{TokenKind::end, {}, m_place};
        if (m_at == m_bytes.size()) {
            return token;
        }
        const std::size_t start = m_at;
        const char first = m_bytes[m_at];
        // A run of word characters stays one token, so 0x1F is a number, and so is 12ab, which
        // numberOf then refuses.
        if (isWordCharacter(first)) {
            token.kind = isDigit(first) ? TokenKind::number : TokenKind::word;
            while (m_at < m_bytes.size() && isWordCharacter(m_bytes[m_at])) {
                advance();
            }
        } else {
            token.kind = TokenKind::sign;
            advance();
        }
        token.text = m_bytes.substr(start, m_at - start);
        return token;
    }

    bool atEnd() { return skipSpaceAndComments() && m_at == m_bytes.size(); }

    Place place() const { return m_place; }

private:
    // Lines end at LF (CR LF too); a column counts code points, so UTF-8's
    // continuation bytes do not count.
    void advance() {
        const auto c = static_cast<unsigned char>(m_bytes[m_at++]);
        if (c == '\n') {
            ++m_place.line;
            m_place.column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++m_place.column;
        }
    }

    bool startsHere(std::string_view text) const { return m_bytes.substr(m_at).starts_with(text); }

    // False for a /* comment the file ends inside.
    bool skipSpaceAndComments() {
        for (;;) {
            if (m_at < m_bytes.size() && isSpace(m_bytes[m_at])) {
                advance();
            } else if (startsHere("//")) {
                while (m_at < m_bytes.size() && m_bytes[m_at] != '\n') {
                    advance();
                }
            } else if (startsHere("/*")) {
                // Both opening characters are passed before the close is sought, so that the
                // opening's star cannot also serve as the closing one.
                advance();
                advance();
                while (!startsHere("*/")) {
                    if (m_at == m_bytes.size()) {
                        return false;
                    }
                    advance();
                }
                advance();
                advance();
            } else {
                return true;
            }
        }
    }

    std::string_view m_bytes;
    std::size_t m_at = 0;
    Place m_place;
};

// A decimal number, or with hexadecimal, a 0x one too; nothing for other
// text or a number over kMaxNumber.
bool numberOf(std::string_view text, bool hexadecimal, std::uint64_t &number) {
    unsigned base = 10;
    if (hexadecimal && (text.starts_with("0x") || text.starts_with("0X"))) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) {
        return false;
    }
    number = 0;
    for (const char c : text) {
        if (base == 16 ? !isHexDigit(c) : !isDigit(c)) {
            return false;
        }
        const unsigned digit = isDigit(c) ? static_cast<unsigned>(c - '0')
                                          : static_cast<unsigned>((c | 0x20) - 'a' + 10);
        number = number * base + digit;
        // Tested at each digit, so number is at most kMaxNumber before the next step and 64 bits
        // hold number * 16 + 15, however long the text.
        if (number > kMaxNumber) {
            return false;
        }
    }
    return true;
}

// Holds the caller's error, which may be null; the reports then fill nothing and still return
// false.
class XbmFailure {
public:
    explicit XbmFailure(PictureError *error) : m_error(error) {}

    bool at(const Place &place, PictureFailure kind, std::string reason = {}) const {
        if (m_error != nullptr) {
            *m_error = pictureError(kind, PictureFormat::xbm, std::move(reason));
            m_error->line = place.line;
            m_error->column = place.column;
        }
        return false;
    }

    bool damaged(const Place &place, std::string reason) const {
        return at(place, PictureFailure::damaged, std::move(reason));
    }

    // A token where another was expected: the file's end is truncation, an
    // unclosed comment and anything else damage.
    bool unexpected(const Token &token, std::string reason) const {
        if (token.kind == TokenKind::end) {
            return at(token.place, PictureFailure::truncated);
        }
        if (token.kind == TokenKind::openComment) {
            return at(token.place, PictureFailure::truncated);
        }
        return damaged(token.place, std::move(reason));
    }

    bool tooManyPixels(std::uint64_t width, std::uint64_t height, std::uint64_t limit) const {
        if (m_error != nullptr) {
            *m_error = tooManyPixelsError(PictureFormat::xbm, width, height, limit);
        }
        return false;
    }

private:
    PictureError *m_error;
};

// One of the four names looked for, matched by its ending. place is where its value stands, for
// errors found later, such as a side of 0.
struct Define {
    const char *suffix;
    bool given = false;
    std::uint64_t value = 0;
    Place place;
};

// The #defines, from the first one to the token after the last; false with
// the failure said.
bool readDefines(XbmTokens &tokens, Define (&defines)[4], Token &after, const XbmFailure &failure) {
    // Ends at the first token that is not '#', even the file's end or an unclosed comment; the
    // caller judges it through after.
    for (Token token = tokens.next();; token = tokens.next()) {
        if (!token.is("#")) {
            after = token;
            return true;
        }
        if (const Token define = tokens.next(); !define.is("define")) {
            return failure.unexpected(define, "a '#' that is not #define");
        }
        const Token name = tokens.next();
        if (name.kind != TokenKind::word) {
            return failure.unexpected(name, "a #define without a name");
        }
        Define *defined = nullptr;
        for (Define &candidate : defines) {
            // The size test refuses a bare _width, which has no name before the ending.
            if (name.text.ends_with(candidate.suffix) &&
                name.text.size() > std::string_view(candidate.suffix).size()) {
                defined = &candidate;
            }
        }
        if (defined == nullptr) {
            return failure.damaged(name.place, "#define " + std::string(name.text) +
                                                   " is none of NAME_width, NAME_height, "
                                                   "NAME_x_hot, NAME_y_hot");
        }
        if (defined->given) {
            return failure.damaged(name.place,
                                   "a second #define of NAME" + std::string(defined->suffix));
        }
        Token value = tokens.next();
        // Some writers give an unset hot spot as -1.
        const bool hotSpot = defined != &defines[0] && defined != &defines[1];
        const bool negative = hotSpot && value.is("-");
        // The sign is dropped, so -1 is stored as 1; the hot spots are checked but play no part in
        // the pixels. A '-' before a width or height is left in value and refused by the number
        // check.
        if (negative) {
            value = tokens.next();
        }
        if (value.kind != TokenKind::number) {
            return failure.unexpected(value, std::string(name.text) + " is not a decimal number");
        }
        if (!numberOf(value.text, false, defined->value)) {
            return failure.damaged(value.place, std::string(name.text) +
                                                    " is not a decimal number up to 4294967295");
        }
        defined->given = true;
        defined->place = value.place;
    }
}

// The declaration up to its opening brace; the bits a value holds, 8 or
// 16, and the size in the brackets if given.
bool readDeclaration(XbmTokens &tokens, Token token, int &unitBits, Token &size,
                     const XbmFailure &failure) {
    const std::string expected = "expected 'static unsigned char NAME_bits[] = {'";
    // Each word is optional, but only in this order: const static is refused.
    for (const char *word : {"static", "const"}) {
        if (token.is(word)) {
            token = tokens.next();
        }
    }
    if (token.is("unsigned")) {
        token = tokens.next();
    }
    if (token.is("char")) {
        unitBits = 8;
    } else if (token.is("short")) {
        unitBits = 16;
    } else {
        return failure.unexpected(token, expected);
    }
    token = tokens.next();
    if (token.kind != TokenKind::word || !token.text.ends_with("_bits") || token.text.size() == 5) {
        return failure.unexpected(token, expected);
    }
    if (token = tokens.next(); !token.is("[")) {
        return failure.unexpected(token, expected);
    }
    token = tokens.next();
    // size keeps its default kind, end, when the brackets are empty; the caller tells the two
    // cases apart by that.
    if (token.kind == TokenKind::number) {
        size = token;
        token = tokens.next();
    }
    for (const char *sign : {"]", "=", "{"}) {
        if (!token.is(sign)) {
            return failure.unexpected(token, expected);
        }
        // Leaves the scanner just after the brace, so the caller's next token is the first value.
        if (*sign != '{') {
            token = tokens.next();
        }
    }
    return true;
}

std::string sizeText(std::uint64_t width, std::uint64_t height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

} // namespace

// Uses a scanner of its own, which lets leading space and comments pass. The && keeps the two
// calls in order. Nothing after the second token is looked at, so true does not mean the file can
// be read.
bool beginsLikeXbm(std::string_view bytes) {
    XbmTokens tokens(bytes);
    return tokens.next().is("#") && tokens.next().is("define");
}

bool readXbmPicture(std::string_view bytes, std::uint64_t maxPixels, RgbaPicture *picture,
                    PictureError *error) {
    const XbmFailure failure(error);
    XbmTokens tokens(bytes);
    Define defines[4] = {{.suffix = "_width", .given = false, .value = 0, .place = {}},
                         {.suffix = "_height", .given = false, .value = 0, .place = {}},
                         {.suffix = "_x_hot", .given = false, .value = 0, .place = {}},
                         {.suffix = "_y_hot", .given = false, .value = 0, .place = {}}};
    Token token;
    if (!readDefines(tokens, defines, token, failure)) {
        return false;
    }
    const Define &width = defines[0];
    const Define &height = defines[1];
    // The token that ended the defines is the one reported, so at the file's end a missing side
    // counts as truncation.
    for (const Define *define : {&width, &height}) {
        if (!define->given) {
            return failure.unexpected(token, "no #define NAME" + std::string(define->suffix) +
                                                 " before the bits");
        }
    }
    // Runs before the pixels are allocated. Each side is at most 4294967295, so the product cannot
    // overflow; a side of 0 passes here and is refused below.
    if (width.value * height.value > maxPixels) {
        return failure.tooManyPixels(width.value, height.value, maxPixels);
    }
    for (const Define *define : {&width, &height}) {
        if (define->value == 0) {
            return failure.damaged(define->place, "a picture of no pixels");
        }
        if (define->value > kMaxSide) {
            return failure.at(define->place, PictureFailure::unsupported,
                              "a side of more than 16777216 pixels");
        }
    }
    int unitBits = 8;
    Token size;
    if (!readDeclaration(tokens, token, unitBits, size, failure)) {
        return false;
    }
    // Rounded up, since each row starts on a new value: 10 pixels take (10 + 7) / 8 = 2 bytes or
    // (10 + 15) / 16 = 1 short.
    const std::uint64_t rowUnits = (width.value + static_cast<std::uint64_t>(unitBits) - 1) /
                                   static_cast<std::uint64_t>(unitBits);
    const std::uint64_t needed = rowUnits * height.value;
    const std::string sides = sizeText(width.value, height.value);
    // An omitted size is accepted; a written one must match exactly, and may be hexadecimal.
    if (std::uint64_t given = 0;
        size.kind == TokenKind::number && (!numberOf(size.text, true, given) || given != needed)) {
        // Appended, not a chain of +: MinGW's g++ 12 sees a false overlap in
        // a literal with a quote before a std::string at -O3.
        std::string reason = "the array's size ";
        reason.append(size.text)
            .append(" is not the ")
            .append(std::to_string(needed))
            .append(" values a picture of ")
            .append(sides)
            .append(" needs");
        return failure.damaged(size.place, std::move(reason));
    }

    RgbaPicture decoded;
    decoded.width = static_cast<int>(width.value);
    decoded.height = static_cast<int>(height.value);
    // Opaque white throughout, so that the loop has only the black pixels to write and the alpha
    // stays 255.
    decoded.pixels.assign(static_cast<std::size_t>(width.value * height.value * 4), 255);
    const std::uint64_t unitMax = unitBits == 8 ? 0xFF : 0xFFFF;
    std::uint64_t count = 0;
    // Reached after a comma as well as at the start, so a '}' here ends an empty list or one with
    // a trailing comma.
    for (token = tokens.next(); !token.is("}"); token = tokens.next()) {
        if (token.kind != TokenKind::number) {
            return failure.unexpected(token, "expected a value or '}'");
        }
        std::uint64_t value = 0;
        if (!numberOf(token.text, true, value)) {
            return failure.damaged(token.place,
                                   "the value " + std::string(token.text) + " is not a number");
        }
        if (value > unitMax) {
            return failure.damaged(token.place,
                                   "the value " + std::string(token.text) + " is more than " +
                                       (unitBits == 8 ? "a byte" : "16 bits") + " holds");
        }
        // Tested before the pixels are written: count below needed keeps y below the height and
        // the index inside decoded.
        if (count == needed) {
            return failure.damaged(token.place, "more values than the " + std::to_string(needed) +
                                                    " a picture of " + sides + " needs");
        }
        // At 10 pixels wide in bytes, rowUnits is 2, so the fourth value, count 3, gives y = 1 and
        // x0 = 8.
        const std::uint64_t y = count / rowUnits;
        const std::uint64_t x0 = count % rowUnits * static_cast<std::uint64_t>(unitBits);
        // The lowest bit is the leftmost pixel. The width test drops the padding at a row's end:
        // in that example bits 0 and 1 are columns 8 and 9, and bits 2 to 7 are ignored.
        for (int bit = 0; bit < unitBits && x0 + static_cast<std::uint64_t>(bit) < width.value;
             ++bit) {
            if ((value >> bit & 1u) != 0) {
                std::uint8_t *pixel = &decoded.pixels[static_cast<std::size_t>(
                    (y * width.value + x0 + static_cast<std::uint64_t>(bit)) * 4)];
                pixel[0] = pixel[1] = pixel[2] = 0;
            }
        }
        ++count;
        if (token = tokens.next(); token.is("}")) {
            break;
        }
        if (!token.is(",")) {
            return failure.unexpected(token, "expected ',' or '}' after a value");
        }
    }
    // Both ways out of the loop leave token at the '}', which is the place reported.
    if (count < needed) {
        return failure.damaged(token.place,
                               "a picture of " + sides + " needs " + std::to_string(needed) +
                                   " values; the bits end after " + std::to_string(count));
    }
    if (token = tokens.next(); !token.is(";")) {
        return failure.unexpected(token, "expected ';' after the values' '}'");
    }
    // Space and closed comments may follow the ';'. For other text, next() gives the token atEnd()
    // stopped before.
    if (!tokens.atEnd()) {
        const Token more = tokens.next();
        return failure.unexpected(more, "more after the bits' ';'");
    }
    *picture = std::move(decoded);
    // The failures above all return before the assignment, so they leave *picture untouched.
    return true;
}
