#pragma once

#include "jobs/Diagnostic.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// How a file's bytes are read when no byte order mark says.
enum class InputEncoding { detect, utf8, gbk }; // Detect: a BOM decides, else UTF-8

// A file's bytes decoded into UTF-16 as they are read, piece by piece, so the
// bytes need never be held whole. A byte order mark decides whatever the
// encoding says: UTF-8, or UTF-16 (little or big endian) as Windows Notepad
// saves "Unicode". Without one the bytes are UTF-8, or under Gbk code page 936
// exactly as the built-in table maps it. Bytes that look like UTF-16 without
// its mark are refused. Invalid bytes give the byte offset of the first bad
// sequence and where it stands. A character cut between two pieces is
// decoded whole with the next.
class TextDecoding {
public:
    // The text is appended to; it may be reserved beforehand.
    explicit TextDecoding(InputEncoding encoding, std::u16string &text);

    // False once the bytes are refused; nothing more is decoded then.
    bool add(std::string_view piece);
    // The bytes have ended; false when they are refused.
    bool finish();
    // Why the bytes were refused, after add or finish gave false.
    const Diagnostic &failure() const { return *refusal; }

private:
    enum class Form { undecided, utf8, utf16Little, utf16Big, gbk };

    // Takes the form from the first bytes: all of them, or at least kSample.
    void decide(std::string_view start);
    // Decodes from the start of the bytes: all of them when last, else all
    // but a character cut at their end. How many were used; nothing on refusal.
    std::optional<std::size_t> decode(std::string_view bytes, bool last);
    std::optional<std::size_t> decodeUtf8(std::string_view bytes, bool last);
    std::optional<std::size_t> decodeUtf16(std::string_view bytes, bool last);
    std::optional<std::size_t> decodeGbk(std::string_view bytes, bool last);
    // Decodes the bytes, keeping a cut character for the next piece.
    bool decodeKeeping(std::string_view bytes);
    // The same for at most kPiece bytes.
    bool decodePiece(std::string_view bytes);

    // Decoded a piece at a time into units, which stay in the processor's
    // cache, and appended from there: the text is written once.
    static constexpr std::size_t kPiece = 64 * 1024;

    InputEncoding encoding;
    std::u16string &text;
    Form form = Form::undecided;
    std::size_t skipped = 0; // the byte order mark
    std::size_t offset = 0;  // of the next byte to decode, after the mark
    std::string_view hint;
    // The first bytes until the form is decided, then a cut character.
    std::string pending;
    std::vector<char16_t> units;
    std::optional<Diagnostic> refusal;
};

// The whole of a file's bytes as UTF-16, as TextDecoding decodes them.
std::variant<std::u16string, Diagnostic> decodeText(std::string_view bytes,
                                                    InputEncoding encoding = InputEncoding::detect);
