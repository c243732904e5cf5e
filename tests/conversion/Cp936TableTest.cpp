#include "Cp936Table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

// Round-trip mappings of Microsoft's published best-fit description of the
// code page: the WCTABLE entries whose bytes decode back to the same unit.
std::map<std::uint32_t, std::uint32_t> roundTripMappings(std::istream &in) {
    std::map<std::uint32_t, std::uint32_t> decode;
    std::map<std::uint32_t, std::uint32_t> encode;
    enum class Section { Other, SingleBytes, DoubleBytes, Encode } section = Section::Other;
    std::uint32_t leadByte = 0;
    for (std::string line; std::getline(in, line);) {
        const std::string comment =
            line.substr(line.find(';') == std::string::npos ? line.size() : line.find(';'));
        std::istringstream words(line.substr(0, line.size() - comment.size()));
        std::string first;
        std::string second;
        if (!(words >> first)) {
            continue;
        }
        if (first == "MBTABLE") {
            section = Section::SingleBytes;
        } else if (first == "DBCSTABLE") {
            section = Section::DoubleBytes;
            leadByte = static_cast<std::uint32_t>(
                std::stoul(comment.substr(comment.find("0x")), nullptr, 16));
        } else if (first == "WCTABLE") {
            section = Section::Encode;
        } else if (first.rfind("0x", 0) != 0) {
            section = Section::Other;
        } else if (words >> second && second.rfind("0x", 0) == 0) {
            const auto from = static_cast<std::uint32_t>(std::stoul(first, nullptr, 16));
            const auto to = static_cast<std::uint32_t>(std::stoul(second, nullptr, 16));
            if (section == Section::SingleBytes) {
                decode[from] = to;
            } else if (section == Section::DoubleBytes) {
                decode[leadByte << 8 | from] = to;
            } else if (section == Section::Encode) {
                encode[from] = to;
            }
        }
    }
    std::map<std::uint32_t, std::uint32_t> roundTrip;
    for (const auto &[unit, bytes] : encode) {
        if (const auto back = decode.find(bytes); back != decode.end() && back->second == unit) {
            roundTrip[unit] = bytes;
        }
    }
    return roundTrip;
}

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
        const std::uint32_t bytes = found == expected.end() ? 0x3F : found->second;
        if (cp936::kBytesOfUnit[unit] != bytes && ++mismatches <= 20) {
            ADD_FAILURE() << std::hex << "U+" << unit << ": table has 0x"
                          << cp936::kBytesOfUnit[unit] << ", reference 0x" << bytes;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

} // namespace
