/*
 * Packs small grids of lit and dark pixels into bytes, across four scans, both bit orders and
 * inversion off and on, and checks the result. One suite unpacks the bytes and expects the first
 * grid back, which shows that the two directions agree. The other packs grids whose pixel bits all
 * come out 0, so that a bit set past the edge shows too. Both get the buffer's size from
 * bytesPerGlyph and fill it with 0xAA before packGlyph writes to it.
 */
#include "bitmap/Packing.h"

#include "tests/support/PixelPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct GridCase {
    const char *name;
    PixelGrid grid;
};

// Odd sizes, so that every scan ends a line with a byte only partly filled.
const GridCase kGrids[] = {
    {"lit_1x1", gridOf({"#"})},
    {"dark_1x1", gridOf({"."})},
    {"chevron_7x9", gridOf({
                        "#.....#",
                        ".#...#.",
                        "..#.#..",
                        "...#...",
                        "..###..",
                        ".#...#.",
                        "#######",
                        ".......",
                        "##.#..#",
                    })},
    {"lit_7x9", gridOf({
                    "#######",
                    "#######",
                    "#######",
                    "#######",
                    "#######",
                    "#######",
                    "#######",
                    "#######",
                    "#######",
                })},
    {"checkers_with_a_flaw_12x12", gridOf({
                                       "#.#.#.#.#.#.",
                                       ".#.#.#.#.#.#",
                                       "#.#.#.#.#.#.",
                                       ".#.#.#.#.#.#",
                                       "#.#.#.#.#.#.",
                                       ".#.#.#.#.#.#",
                                       "#.#.#.#.#.#.",
                                       ".#.#.#.##.#.",
                                       "#.#.#.#.#.#.",
                                       ".#.#.#.#.#.#",
                                       "#.#.#.#.#.#.",
                                       ".#.#.#.#.#.#",
                                   })},
    {"bars_17x3", gridOf({
                      "#...............#",
                      ".#######.#######.",
                      "########.#.#.#.##",
                  })},
    {"last_column_17x3", gridOf({
                             "................#",
                             "................#",
                             "................#",
                         })},
};

using LayoutParts = std::tuple<GridCase, Scan, BitOrder, bool>;

Layout layoutOf(const LayoutParts &parts) {
    return {std::get<1>(parts), std::get<2>(parts), std::get<3>(parts)};
}

// GoogleTest takes only letters, digits and underscores here and wants each name unique, so all
// four parts of the tuple go in and hyphens are replaced. An inverted lit_1x1, most significant
// bit first, gives lit_1x1_, the scan's name, then _msb_inverted.
std::string nameOf(const testing::TestParamInfo<LayoutParts> &info) {
    std::string name = std::string(std::get<0>(info.param).name) + "_" +
                       std::string(scanName(std::get<1>(info.param))) +
                       (std::get<2>(info.param) == BitOrder::msbFirst ? "_msb" : "_lsb") +
                       (std::get<3>(info.param) ? "_inverted" : "");
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in GridCase's namespace;
// without it a failure would print the struct's raw bytes.
void PrintTo(const GridCase &row, std::ostream *out) {
    *out << row.name;
}

// Seven grids, four scans, two bit orders and two inversions make 7 * 4 * 2 * 2 = 112 cases. A
// grid added to the table joins them by itself.
const auto kEveryLayout =
    testing::Combine(testing::ValuesIn(kGrids),
                     testing::Values(Scan::rows, Scan::columns, Scan::pages, Scan::rowBands),
                     testing::Values(BitOrder::msbFirst, BitOrder::lsbFirst), testing::Bool());

class RoundTrip : public testing::TestWithParam<LayoutParts> {};

TEST_P(RoundTrip, unpackingThePackedBytesGivesTheGridBack) {
    const PixelGrid &grid = std::get<0>(GetParam()).grid;
    const Layout layout = layoutOf(GetParam());
    // Every other bit starts out set, so one that packing fails to clear can come back as a wrong
    // pixel.
    Bytes packed(bytesPerGlyph(layout.scan, grid.width, grid.height), 0xAA);
    packGlyph(grid, layout, packed);
    EXPECT_EQ(rowsOf(unpackGlyph(packed, layout, grid.width, grid.height)), rowsOf(grid));
}

INSTANTIATE_TEST_SUITE_P(Layouts, RoundTrip, kEveryLayout, nameOf);

struct Size {
    int width;
    int height;
};

using SizeParts = std::tuple<Size, Scan, BitOrder>;

// Inversion is not in the name because the test loops over both values itself.
std::string sizeNameOf(const testing::TestParamInfo<SizeParts> &info) {
    const Size size = std::get<0>(info.param);
    std::string name = std::to_string(size.width) + "x" + std::to_string(size.height) + "_" +
                       std::string(scanName(std::get<1>(info.param))) +
                       (std::get<2>(info.param) == BitOrder::msbFirst ? "_msb" : "_lsb");
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

class Padding : public testing::TestWithParam<SizeParts> {};

// Every pixel's bit is 0 when all are lit and inverted, or all dark and not:
// then a bit set would be one past the grid's edge.
TEST_P(Padding, setsNoBitPastTheGridsEdge) {
    const auto [size, scan, bitOrder] = GetParam();
    for (const bool invert : {false, true}) {
        PixelGrid grid(size.width, size.height);
        if (invert) {
            // A pixel takes one byte in the grid and 1 is lit; inverted, it packs to a 0 bit, just
            // as a dark one does uninverted.
            std::fill(grid.pixels.begin(), grid.pixels.end(), std::uint8_t{1});
        }
        const Layout layout{scan, bitOrder, invert};
        Bytes packed(bytesPerGlyph(scan, grid.width, grid.height), 0xAA);
        packGlyph(grid, layout, packed);
        // The zeros cover pixel bits and spare bits alike: a line of 17 pixels fills two bytes and
        // one bit of a third, whose other seven bits must be 0 as well.
        EXPECT_EQ(packed, Bytes(packed.size(), 0)) << (invert ? "inverted" : "not inverted");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, Padding,
    testing::Combine(testing::Values(Size{1, 1}, Size{7, 9}, Size{12, 12}, Size{17, 3}),
                     testing::Values(Scan::rows, Scan::columns, Scan::pages, Scan::rowBands),
                     testing::Values(BitOrder::msbFirst, BitOrder::lsbFirst)),
    sizeNameOf);

} // namespace
