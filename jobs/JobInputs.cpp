/*
 * Reads a whole input by joining its pieces, serves inputs from a map in memory, and words the
 * refusal of one that is too large. The size is checked before any callback runs, so a refused
 * memory input reserves and delivers nothing.
 */
#include "jobs/JobInputs.h"

namespace {

std::string sizeName(std::size_t bytes) {
    constexpr const char *kUnits[] = {"KiB", "MiB", "GiB"};
    std::string unit = "bytes";
    for (const char *next : kUnits) {
        // Goes up a unit only while the division is exact: 1536 stays "1536 bytes", 1048576
        // becomes "1 MiB".
        if (bytes < 1024 || bytes % 1024 != 0) {
            break;
        }
        bytes /= 1024;
        unit = next;
    }
    return std::to_string(bytes) + " " + unit;
}

} // namespace

std::string JobInputs::tooLarge(std::size_t largest) {
    return "it is larger than " + sizeName(largest) + ", the most that is read";
}

std::optional<std::string> JobInputs::read(const std::string &name, std::string &bytes,
                                           std::size_t largest) {
    bytes.clear();
    return readPieces(
        name, [&bytes](std::size_t size) { bytes.reserve(size); },
        [&bytes](std::string_view piece) {
            bytes += piece;
            return true;
        },
        largest);
}

std::optional<std::string>
MemoryInputs::readPieces(const std::string &name, const std::function<void(std::size_t)> &size,
                         const std::function<bool(std::string_view)> &take, std::size_t largest) {
    const auto input = held.find(name);
    if (input == held.end()) {
        return name + ": cannot read: there is no such input";
    }
    if (input->second.size() > largest) {
        return name + ": cannot read: " + tooLarge(largest);
    }
    size(input->second.size());
    // An empty input still reports its size, 0, but delivers no piece. Otherwise there is one
    // piece, so nothing is left to stop early.
    if (!input->second.empty()) {
        take(input->second);
    }
    return std::nullopt;
}
