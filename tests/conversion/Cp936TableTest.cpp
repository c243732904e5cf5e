/*
 * Compares cp936::kBytesOfUnit, for each of the 65536 units, with the round-trip mappings read
 * from the reference file; the test is skipped when the file cannot be opened and stops early when
 * it yields too few mappings.
 */
#include "conversion/Cp936Table.h"
#include "tests/conversion/BestFitTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace {

TEST(Cp936Table, agreesWithMicrosoftsPublishedTableForEveryUnit) {
    std::ifstream reference(QUELMAR_REFERENCE_TABLE, std::ios::binary);
    if (!reference) {
        GTEST_SKIP() << "reference table not found at " << QUELMAR_REFERENCE_TABLE
                     << "; the full comparison did not run";
    }
    const std::map<std::uint32_t, std::uint32_t> expected = roundTripMappings(reference);
    ASSERT_GT(expected.size(), 24000u) << "reference table did not parse";
    int mismatches = 0;
    for (std::uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
        const auto found = expected.find(unit);
        // A unit without a round-trip mapping must give 0x3F, the question mark, even if the
        // reference has a one-way best fit for it.
        const std::uint32_t bytes = found == expected.end() ? 0x3F : found->second;
        if (cp936::kBytesOfUnit[unit] != bytes && ++mismatches <= 20) {
            ADD_FAILURE() << std::hex << "U+" << unit << ": table has 0x"
                          << cp936::kBytesOfUnit[unit] << ", reference 0x" << bytes;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

} // namespace
