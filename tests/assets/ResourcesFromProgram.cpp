// Resources read out of the built quelmar.exe: its resource section, walked
// as the PE format lays it out (type, then name, then language).

#include "WindowsResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

struct Section {
    std::uint32_t virtualAddress, virtualSize, rawOffset, rawSize;
};

class ProgramImage {
public:
    explicit ProgramImage(Bytes file) : bytes(std::move(file)) {
        const std::uint32_t pe = read32(bytes, 0x3C);
        if (read32(bytes, pe) != 0x00004550) {
            throw std::runtime_error("no PE signature");
        }
        const unsigned sectionCount = read16(bytes, pe + 6);
        const unsigned optionalSize = read16(bytes, pe + 20);
        const std::size_t optional = pe + 24;
        if (read16(bytes, optional) != 0x20B) {
            throw std::runtime_error("not a 64-bit program");
        }
        // The third data directory of a PE32+ optional header is the resources.
        resourceRva = read32(bytes, optional + 112 + 2 * 8);
        for (unsigned i = 0; i < sectionCount; ++i) {
            const std::size_t at = optional + optionalSize + i * 40;
            sections.push_back({read32(bytes, at + 12), read32(bytes, at + 8),
                                read32(bytes, at + 20), read32(bytes, at + 16)});
        }
    }

    std::vector<Resource> resources() const {
        std::vector<Resource> found;
        if (resourceRva == 0) {
            return found;
        }
        const std::size_t root = offsetOf(resourceRva);
        for (const Entry &type : entries(root, 0)) {
            for (const Entry &name : entries(root, type.offset)) {
                for (const Entry &language : entries(root, name.offset)) {
                    const std::size_t data = root + language.offset;
                    const std::size_t start = offsetOf(read32(bytes, data));
                    const std::uint32_t size = read32(bytes, data + 4);
                    found.push_back({type.id, language.id,
                                     Bytes(bytes.begin() + static_cast<long>(start),
                                           bytes.begin() + static_cast<long>(start + size))});
                }
            }
        }
        return found;
    }

private:
    struct Entry {
        unsigned id; // 0 for a named entry
        std::uint32_t offset;
    };

    // The entries of one directory, offsets relative to the section's root.
    std::vector<Entry> entries(std::size_t root, std::uint32_t directory) const {
        const std::size_t at = root + (directory & 0x7FFFFFFF);
        const unsigned count = read16(bytes, at + 12) + read16(bytes, at + 14);
        std::vector<Entry> list;
        for (unsigned i = 0; i < count; ++i) {
            const std::uint32_t name = read32(bytes, at + 16 + i * 8);
            const std::uint32_t offset = read32(bytes, at + 20 + i * 8);
            list.push_back({(name & 0x80000000) != 0 ? 0 : name, offset & 0x7FFFFFFF});
        }
        return list;
    }

    std::size_t offsetOf(std::uint32_t rva) const {
        for (const Section &section : sections) {
            const std::uint32_t extent = std::max(section.virtualSize, section.rawSize);
            if (rva >= section.virtualAddress && rva < section.virtualAddress + extent) {
                return rva - section.virtualAddress + section.rawOffset;
            }
        }
        throw std::runtime_error("address outside every section");
    }

    Bytes bytes;
    std::uint32_t resourceRva = 0;
    std::vector<Section> sections;
};

} // namespace

std::vector<Resource> loadResources() {
    std::ifstream file(QUELMAR_PROGRAM, std::ios::binary);
    if (!file) {
        ADD_FAILURE() << "cannot read " << QUELMAR_PROGRAM;
        return {};
    }
    try {
        return ProgramImage(Bytes(std::istreambuf_iterator<char>(file), {})).resources();
    } catch (const std::exception &error) {
        ADD_FAILURE() << QUELMAR_PROGRAM << ": " << error.what();
        return {};
    }
}
