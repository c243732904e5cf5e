#include "jobs/ByteArrays.h"
#include "jobs/Declarations.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// What a layout writes, as UTF-8 bytes.
template <typename Put> std::string written(Put put) {
    std::string bytes;
    EncodedTableSink sink(OutputEncoding::utf8, [&bytes](std::string_view piece) {
        bytes += piece;
        return true;
    });
    put(sink);
    EXPECT_TRUE(sink.finish());
    return bytes;
}

// A 3x2 picture: .#. over #.#
PixelGrid arrow() {
    PixelGrid grid(3, 2);
    grid.light(1, 0);
    grid.light(0, 1);
    grid.light(2, 1);
    return grid;
}

std::vector<std::uint8_t> counting(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i);
    }
    return bytes;
}

struct ArrayCase {
    const char *name;
    std::string_view prefix;
    std::size_t rowBytes;
    std::size_t bytes; // 0, 1, 2, ... up to this many
    std::size_t pictures;
    ByteArrayShape shape;
    bool rowComments;
    std::string_view expected;
};

void PrintTo(const ArrayCase &row, std::ostream *out) {
    *out << row.name;
}

const ArrayCase kArrays[] = {
    {"rows_each_braced_after_comment_and_picture", "const", 2, 4, 2, ByteArrayShape::rows, true,
     "const unsigned char logo[][2] = {\r\n"
     "// row 0\r\n// .#.\r\n// #.#\r\n{0x00,0x01},\r\n"
     "// row 1\r\n// .#.\r\n// #.#\r\n{0x02,0x03},\r\n"
     "};\r\n"},
    {"rows_past_the_pictures_have_none", "", 1, 2, 1, ByteArrayShape::rows, false,
     "unsigned char logo[][1] = {\r\n// .#.\r\n// #.#\r\n{0x00},\r\n{0x01},\r\n};\r\n"},
    {"a_long_row_wraps_every_16_bytes_under_its_first", "", 17, 17, 0, ByteArrayShape::rows, false,
     "unsigned char logo[][17] = {\r\n"
     "{0x00,0x01,0x02,0x03,0x04,0x05,0x06,0x07,0x08,0x09,0x0A,0x0B,0x0C,0x0D,0x0E,0x0F,\r\n"
     " 0x10},\r\n"
     "};\r\n"},
    {"flat_array_sized_by_its_bytes", "const __code", 17, 17, 1, ByteArrayShape::flat, false,
     "const __code unsigned char logo[17] = {\r\n// .#.\r\n// #.#\r\n"
     "0x00,0x01,0x02,0x03,0x04,0x05,0x06,0x07,0x08,0x09,0x0A,0x0B,0x0C,0x0D,0x0E,0x0F,\r\n"
     "0x10,\r\n"
     "};\r\n"},
    {"flat_frames_one_after_another", "", 2, 4, 0, ByteArrayShape::flat, true,
     "unsigned char logo[4] = {\r\n// row 0\r\n0x00,0x01,\r\n// row 1\r\n0x02,0x03,\r\n};\r\n"},
    {"no_rows_at_all", "", 8, 0, 0, ByteArrayShape::rows, false,
     "unsigned char logo[][8] = {\r\n};\r\n"},
};

class Arrays : public testing::TestWithParam<ArrayCase> {};

TEST_P(Arrays, writtenAsTheCFilesHoldThem) {
    const ArrayCase &row = GetParam();
    const std::vector<std::uint8_t> bytes = counting(row.bytes);
    const std::vector<PixelGrid> pictures(row.pictures, arrow());
    const ByteArray array{.name = "logo",
                          .rowBytes = row.rowBytes,
                          .bytes = bytes,
                          .pictures = pictures,
                          .shape = row.shape};
    RowComment comment;
    if (row.rowComments) {
        comment = [](EncodedTableSink &sink, std::size_t i) {
            sink.ascii("// row " + std::to_string(i) + "\r\n");
        };
    }
    EXPECT_EQ(
        written([&](EncodedTableSink &sink) { writeByteArray(sink, row.prefix, array, comment); }),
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
    EXPECT_EQ(written([](EncodedTableSink &sink) {
                  putExternArray(sink, "const", "unsigned char", "font_glyphs", {94, 32});
                  putExternArray(sink, "", "unsigned short", "font_index", {95});
              }),
              "extern const unsigned char font_glyphs[94][32];\r\n"
              "extern unsigned short font_index[95];\r\n");
}

} // namespace
