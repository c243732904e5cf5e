/*
 * Checks, character for character, the C array text, enum constants and extern declarations that
 * the jobs code writes. A test passes its writing calls to written(), which runs them against an
 * EncodedTableSink and returns the collected bytes for comparison with a literal. The array cases
 * come from a table and share one parameterised test, which turns each row into a ByteArray with
 * optional picture, comment and key callbacks. The declaration tests call their functions directly
 * with fixed values.
 */
#include "jobs/ByteArrays.h"
#include "jobs/Declarations.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// What a layout writes, as UTF-8 bytes with CR LF line ends.
template <typename Put> std::string written(Put put) {
    std::string bytes;
    // The sink's callback appends to bytes by reference, so bytes is declared first and outlives
    // the sink. It returns true for every piece, so these tests exercise no refused write.
    EncodedTableSink sink(OutputEncoding::utf8, LineEnds::crlf, [&bytes](std::string_view piece) {
        bytes += piece;
        return true;
    });
    put(sink);
    // Finishing comes before bytes is returned, so the comparison sees the completed output.
    // EXPECT is used because gtest's ASSERT macros can't be used in a function that returns a
    // value.
    EXPECT_TRUE(sink.finish());
    return bytes;
}

// A 3x2 picture: .#. over #.#
PixelGrid arrow() {
    // light() takes the column, then the row: (1, 0) is the middle of the top line.
    PixelGrid grid(3, 2);
    grid.light(1, 0);
    grid.light(0, 1);
    grid.light(2, 1);
    return grid;
}

// Each byte equals its own offset, so a misplaced byte shows in the expected text: with 17-byte
// rows the second starts at 0x11. Past 256 bytes the values would repeat.
std::vector<std::uint8_t> counting(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i);
    }
    return bytes;
}

// bytes is the total over all rows, so 4 bytes with rowBytes 2 make two rows. The last two members
// have defaults, which lets cases without keys or a named type leave them out.
struct ArrayCase {
    const char *name;
    std::string_view prefix;
    std::size_t rowBytes;
    std::size_t bytes; // 0, 1, 2, ... up to this many
    // How many leading rows have a picture; later ones get an empty grid.
    std::size_t pictures;
    ByteArrayShape shape;
    ElementWidth width;
    bool rowComments;
    std::string_view expected;
    bool rowKeys = false;
    std::string_view type = {};
};

// gtest finds this overload by the argument's namespace and prints the case name in place of a
// dump of the object's bytes.
void PrintTo(const ArrayCase &row, std::ostream *out) {
    *out << row.name;
}

// Lines break after 16 bytes, 12 shorts or 8 longs, so 26 bytes as shorts are 13 elements: 12 on
// the first line and one on the next. Braced continuation lines align with the first element:
// after {{0xD6,0xD0},{ that is 14 spaces, after {0x41,{ only 7.
const ArrayCase kArrays[] = {
    {"rows_each_braced_after_comment_and_picture", "const", 2, 4, 2, ByteArrayShape::rows,
     ElementWidth::bits8, true,
     "const unsigned char logo[][2] = {\r\n"
     "// row 0\r\n// .#.\r\n// #.#\r\n{0x00,0x01},\r\n"
     "// row 1\r\n// .#.\r\n// #.#\r\n{0x02,0x03},\r\n"
     "};\r\n"},
    {"rows_past_the_pictures_have_none", "", 1, 2, 1, ByteArrayShape::rows, ElementWidth::bits8,
     false, "unsigned char logo[][1] = {\r\n// .#.\r\n// #.#\r\n{0x00},\r\n{0x01},\r\n};\r\n"},
    {"a_long_row_wraps_every_16_bytes_under_its_first", "", 17, 17, 0, ByteArrayShape::rows,
     ElementWidth::bits8, false,
     "unsigned char logo[][17] = {\r\n"
     "{0x00,0x01,0x02,0x03,0x04,0x05,0x06,0x07,0x08,0x09,0x0A,0x0B,0x0C,0x0D,0x0E,0x0F,\r\n"
     " 0x10},\r\n"
     "};\r\n"},
    {"flat_array_sized_by_its_bytes", "const __code", 17, 17, 1, ByteArrayShape::flat,
     ElementWidth::bits8, false,
     "const __code unsigned char logo[17] = {\r\n// .#.\r\n// #.#\r\n"
     "0x00,0x01,0x02,0x03,0x04,0x05,0x06,0x07,0x08,0x09,0x0A,0x0B,0x0C,0x0D,0x0E,0x0F,\r\n"
     "0x10,\r\n"
     "};\r\n"},
    {"flat_frames_one_after_another", "", 2, 4, 0, ByteArrayShape::flat, ElementWidth::bits8, true,
     "unsigned char logo[4] = {\r\n// row 0\r\n0x00,0x01,\r\n// row 1\r\n0x02,0x03,\r\n};\r\n"},
    {"no_rows_at_all", "", 8, 0, 0, ByteArrayShape::rows, ElementWidth::bits8, false,
     "unsigned char logo[][8] = {\r\n};\r\n"},
    {"frames_counted_each_braced_after_its_comment", "const", 2, 4, 1, ByteArrayShape::frames,
     ElementWidth::bits8, true,
     "const unsigned char logo[2][2] = {\r\n"
     "// row 0\r\n// .#.\r\n// #.#\r\n{0x00,0x01},\r\n"
     "// row 1\r\n{0x02,0x03},\r\n"
     "};\r\n"},
    {"shorts_high_byte_first_12_a_line", "", 26, 26, 0, ByteArrayShape::flat, ElementWidth::bits16,
     false,
     "unsigned short logo[13] = {\r\n"
     "0x0001,0x0203,0x0405,0x0607,0x0809,0x0A0B,0x0C0D,0x0E0F,0x1011,0x1213,0x1415,0x1617,\r\n"
     "0x1819,\r\n"
     "};\r\n"},
    {"braced_shorts_wrap_under_their_first", "", 26, 52, 0, ByteArrayShape::frames,
     ElementWidth::bits16, false,
     "unsigned short logo[2][13] = {\r\n"
     "{0x0001,0x0203,0x0405,0x0607,0x0809,0x0A0B,0x0C0D,0x0E0F,0x1011,0x1213,0x1415,0x1617,\r\n"
     " 0x1819},\r\n"
     "{0x1A1B,0x1C1D,0x1E1F,0x2021,0x2223,0x2425,0x2627,0x2829,0x2A2B,0x2C2D,0x2E2F,0x3031,\r\n"
     " 0x3233},\r\n"
     "};\r\n"},
    {"longs_high_byte_first_8_a_line", "", 36, 36, 0, ByteArrayShape::rows, ElementWidth::bits32,
     false,
     "unsigned long logo[][9] = {\r\n"
     "{0x00010203,0x04050607,0x08090A0B,0x0C0D0E0F,0x10111213,0x14151617,0x18191A1B,0x1C1D1E1F,"
     "\r\n"
     " 0x20212223},\r\n"
     "};\r\n"},
    {"records_after_their_keys_wrap_under_their_first_byte", "const", 17, 34, 1,
     ByteArrayShape::records, ElementWidth::bits8, true,
     "const font_record logo[] = {\r\n"
     "// row 0\r\n// .#.\r\n// #.#\r\n"
     "{{0xD6,0xD0},{0x00,0x01,0x02,0x03,0x04,0x05,0x06,0x07,0x08,0x09,0x0A,0x0B,0x0C,0x0D,0x0E,"
     "0x0F,\r\n"
     "              0x10}},\r\n"
     "// row 1\r\n"
     "{0x41,{0x11,0x12,0x13,0x14,0x15,0x16,0x17,0x18,0x19,0x1A,0x1B,0x1C,0x1D,0x1E,0x1F,0x20,\r\n"
     "       0x21}},\r\n"
     "};\r\n",
     true, "font_record"},
};

class Arrays : public testing::TestWithParam<ArrayCase> {};

TEST_P(Arrays, writtenAsTheCFilesHoldThem) {
    const ArrayCase &row = GetParam();
    const std::vector<std::uint8_t> bytes = counting(row.bytes);
    const std::size_t pictures = row.pictures;
    // Designated initialisers must follow the order in which ByteArray declares its members.
    const ByteArray array{
        .name = "logo",
        .rowBytes = row.rowBytes,
        .bytes = bytes,
        .picture = [pictures](std::size_t i) { return i < pictures ? arrow() : PixelGrid(); },
        .shape = row.shape,
        .width = row.width,
        .type = row.type};
    // Stays empty unless the case asks for comments; the expected text then has no comment lines.
    RowComment comment;
    if (row.rowComments) {
        comment = [](EncodedTableSink &sink, std::size_t i) {
            sink.ascii("// row " + std::to_string(i) + "\r\n");
        };
    }
    RowKey key;
    if (row.rowKeys) {
        // The two keys differ in length on purpose of the check: the wrapped bytes must line up
        // after either one.
        key = [](std::size_t i) { return std::string(i == 0 ? "{0xD6,0xD0}" : "0x41"); };
    }
    EXPECT_EQ(written([&](EncodedTableSink &sink) {
                  writeByteArray(sink, row.prefix, array, comment, key);
              }),
              row.expected);
}

INSTANTIATE_TEST_SUITE_P(Shapes, Arrays, testing::ValuesIn(kArrays), nameOfRow);

TEST(Declarations, constantsShareOneEnum) {
    EXPECT_EQ(
        written([](EncodedTableSink &sink) {
            putConstants(sink, {{"logo_width", 128}, {"logo_height", 64}, {"logo_bytes", 1024}});
        }),
        "enum { logo_width = 128, logo_height = 64, logo_bytes = 1024 };\r\n");
}

TEST(Declarations, externArrayTakesThePrefixAndEveryDimension) {
    // Both calls share one sink, so the text also shows that each declaration ends its own line.
    // The empty prefix must leave no extra space after extern, and the list gives one bracket pair
    // per dimension.
    EXPECT_EQ(written([](EncodedTableSink &sink) {
                  putExternArray(sink, "const", "unsigned char", "font_glyphs", {94, 32});
                  putExternArray(sink, "", "unsigned short", "font_index", {95});
              }),
              "extern const unsigned char font_glyphs[94][32];\r\n"
              "extern unsigned short font_index[95];\r\n");
}

} // namespace
