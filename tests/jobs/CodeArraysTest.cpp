/*
 * Scans sources of one array each and checks which initializers count as a list of numbers, which
 * as rows, and which as neither. An array that is neither is still found, but has no entries. The
 * test reads the two flags and then the values in their order, rows run together.
 */
#include "jobs/CodeArrays.h"

#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// The arrays of numbers the C source reader keeps: a table's one list, and
// an animation's rows, each row in its braces, kept row after row.
namespace {

struct ScanRow {
    const char *name;
    const char *source;
    bool listOfNumbers;
    bool rowsOfNumbers;
    std::vector<std::uint32_t> values;
};

void PrintTo(const ScanRow &row, std::ostream *out) {
    *out << row.name;
}

// The declared dimensions count as well as the braces: {{1}, {2}} is refused for a[2], while
// a[2][1] takes such rows. A comma after the last row is allowed, one missing between rows is not.
const ScanRow kRows[] = {
    {"listKeptAsItWas", "const unsigned char a[3] = {1, 0x02, 03};", true, false, {1, 2, 3}},
    {"rowsKeptOneAfterAnother",
     "const unsigned char a[2][2] = {{1, 2}, {3, 4},};",
     false,
     true,
     {1, 2, 3, 4}},
    {"rowsOfShortsKept",
     "unsigned short a[2][1] = {{0xF800}, {0x001F}};",
     false,
     true,
     {0xF800, 0x001F}},
    {"rowsWithoutCommaBetweenNotKept", "unsigned char a[2][1] = {{1} {2}};", false, false, {}},
    {"numberBesideRowsNotKept", "unsigned char a[2][1] = {{1}, 2};", false, false, {}},
    {"bracesInRowsNotKept", "unsigned char a[2][1] = {{{1}}, {2}};", false, false, {}},
    {"listInBracesNotAList", "unsigned char a[2] = {{1}, {2}};", false, false, {}},
    {"threeDimensionsNotKept", "unsigned char a[1][1][1] = {{{1}}};", false, false, {}},
};

class Scanning : public testing::TestWithParam<ScanRow> {};

TEST_P(Scanning, keepsTheNumbersOfListsAndOfRowsInBraces) {
    const ScanRow &row = GetParam();
    // The filter accepts any name and type, so the result depends on the initializer alone.
    const CSource source = scanCSource(row.source, SourceEncoding::utf8,
                                       [](std::string_view, SourceArrayType) { return true; });
    // Must stop the test on failure, since front() of an empty vector is undefined.
    ASSERT_EQ(source.arrays.size(), 1u);
    const CodeArray &array = source.arrays.front();
    EXPECT_EQ(array.listOfNumbers, row.listOfNumbers);
    EXPECT_EQ(array.rowsOfNumbers, row.rowsOfNumbers);
    std::vector<std::uint32_t> values;
    for (const ArrayEntry &entry : array.entries) {
        values.push_back(entry.value);
    }
    EXPECT_EQ(values, row.values);
}

INSTANTIATE_TEST_SUITE_P(, Scanning, testing::ValuesIn(kRows), nameOfRow);

} // namespace
