/*
 * Reads a best-fit code page description line by line into a decoding and an encoding map, then
 * returns the encodings that decode back to the same unit. Heading words choose the map that the
 * number pairs below them go into. Any other word ends the section, and pairs after it are
 * ignored.
 */
#include "tests/conversion/BestFitTable.h"

#include <sstream>
#include <string>

std::map<std::uint32_t, std::uint32_t> roundTripMappings(std::istream &in) {
    std::map<std::uint32_t, std::uint32_t> decode;
    std::map<std::uint32_t, std::uint32_t> encode;
    enum class Section { other, singleBytes, doubleBytes, encoding } section = Section::other;
    std::uint32_t leadByte = 0;
    for (std::string line; std::getline(in, line);) {
        // Without a semicolon the comment is empty; it is kept apart because the lead byte of a
        // DBCSTABLE heading is read from it.
        const std::string comment =
            line.substr(line.find(';') == std::string::npos ? line.size() : line.find(';'));
        std::istringstream words(line.substr(0, line.size() - comment.size()));
        std::string first;
        std::string second;
        if (!(words >> first)) {
            continue;
        }
        if (first == "MBTABLE") {
            section = Section::singleBytes;
        } else if (first == "DBCSTABLE") {
            section = Section::doubleBytes;
            leadByte = static_cast<std::uint32_t>(
                std::stoul(comment.substr(comment.find("0x")), nullptr, 16));
        } else if (first == "WCTABLE") {
            section = Section::encoding;
        } else if (first.rfind("0x", 0) != 0) {
            section = Section::other;
        } else if (words >> second && second.rfind("0x", 0) == 0) {
            const auto from = static_cast<std::uint32_t>(std::stoul(first, nullptr, 16));
            const auto to = static_cast<std::uint32_t>(std::stoul(second, nullptr, 16));
            if (section == Section::singleBytes) {
                decode[from] = to;
            } else if (section == Section::doubleBytes) {
                // Lead byte 0x81 and trail byte 0x40 make the key 0x8140.
                decode[leadByte << 8 | from] = to;
            } else if (section == Section::encoding) {
                encode[from] = to;
            }
        }
    }
    std::map<std::uint32_t, std::uint32_t> roundTrip;
    for (const auto &[unit, bytes] : encode) {
        // An encoding whose bytes decode to another unit, or to none, is dropped.
        if (const auto back = decode.find(bytes); back != decode.end() && back->second == unit) {
            roundTrip[unit] = bytes;
        }
    }
    return roundTrip;
}
