#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The arrays of a C source that may be code tables, glyphs or pictures, found
// in its bytes with the comments around their entries: what quelmar-table,
// quelmar-font and quelmar-image read back. Only the
// shape of C is read (comments, literals, preprocessor lines, declarations,
// braces); no macro is expanded and no #if decided, so every array written in
// the file is found.

// What the bytes of the comments and literals are. The C around them is
// ASCII in both, and no GBK trail byte is a quote, a slash, a star or a line
// break, so both are scanned alike; only a comment's text and a column need
// the encoding.
enum class SourceEncoding { utf8, gbk };

// The length of the character at the offset, which is before the end: 1 to
// 4 bytes, or 0 where the bytes are no character of the encoding.
std::size_t characterLength(std::string_view bytes, std::size_t offset, SourceEncoding encoding);

// What an array's type words make it: unsigned short (one code an entry),
// unsigned char (a code's bytes), or anything else.
enum class SourceArrayType { codes, bytes, other };

// An integer constant of an initializer as written; sixteen bytes, as a
// long table has millions. No source read is 4 GiB long.
struct ArrayEntry {
    std::uint32_t offset;
    std::uint32_t line;
    std::uint32_t length;
    // The constant's value, UINT32_MAX for any larger.
    std::uint32_t value;
};

struct SourceComment {
    std::size_t offset; // of the comment's first slash
    std::uint32_t line;
    bool lineComment;
    // Between // and the end of its first line, or between /* and */.
    std::string_view text;
    // A line comment whose line ends in a backslash (byte 0x5C, spaces after
    // it allowed): the compiler reads the next line as part of it.
    bool joinsNextLine = false;
};

struct CodeArray {
    std::string name;
    std::size_t nameOffset;
    std::uint32_t nameLine;
    SourceArrayType type;
    std::size_t dimensions;
    // One dimension, and an initializer of integer constants alone, parted
    // by commas: a table. Its entries are kept only then.
    bool listOfNumbers;
    // Two dimensions, an initializer of rows in braces, each of integer
    // constants alone: an animation's frames. Its entries are kept, row
    // after row, only then.
    bool rowsOfNumbers = false;
    std::vector<ArrayEntry> entries;
    // Read whole (KeptEntries::everyNumber): every integer constant at any
    // depth is an entry, and each byte of a literal's GBK characters, and
    // groups holds the entry each brace group
    // directly inside the initializer starts at, as a record or a glyph row
    // of a 2-D array. numbersOnly: nothing but such constants and literals,
    // commas and braces.
    std::vector<std::uint32_t> groups;
    bool numbersOnly = false;
    std::size_t openOffset;  // of its initializer's {
    std::size_t closeOffset; // of the matching }
    std::uint32_t closeLine;
    // Its comments: those between the braces, and those after the closing
    // brace on its line, as the window writes the last line's.
    std::size_t firstComment = 0;
    std::size_t endComment = 0;
};

// A source scanned: its arrays of one dimension with initializers, in the
// order written, and every comment in the file, in order.
struct CSource {
    std::string_view bytes;
    SourceEncoding encoding;
    std::vector<std::size_t> lineStarts;
    std::vector<SourceComment> comments;
    std::vector<CodeArray> arrays;

    // The 1-based column of the byte at the offset, counted in characters
    // (a byte that is no character counts one).
    std::size_t columnOf(std::size_t offset) const;
};

// Which arrays' entries are kept: the tables' (one dimension, numbers
// alone), or every array's whole, nested braces and all, as glyphs are.
enum class KeptEntries { tables, everyNumber };

// Scans the bytes, which stay where they are for as long as the result is
// used. `keeps` says of an array, by its name and type, whether its entries
// are wanted; the others are found all the same, without them.
CSource scanCSource(std::string_view bytes, SourceEncoding encoding,
                    const std::function<bool(std::string_view name, SourceArrayType type)> &keeps,
                    KeptEntries kept = KeptEntries::tables);
