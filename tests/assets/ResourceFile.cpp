// The resources to check, read from the .res file that mingw-w64's windres
// wrote at build time: compiled from the resource script on Linux, taken out
// of the built quelmar.exe itself on Windows.

#include "tests/assets/WindowsResources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// Entries of a .res file; only numeric types are kept, as all of ours are.
std::vector<Resource> readResources(const Bytes &file) {
    std::vector<Resource> resources;
    std::size_t at = 0;
    while (at + 32 <= file.size()) {
        const std::uint32_t dataSize = read32(file, at);
        const std::uint32_t headerSize = read32(file, at + 4);
        std::size_t field = at + 8;
        unsigned type = 0;
        if (read16(file, field) == 0xFFFF) {
            type = read16(file, field + 2);
        }
        // Skip the type and name fields (each an ordinal or a string) to the language.
        for (int name = 0; name < 2; ++name) {
            if (read16(file, field) == 0xFFFF) {
                field += 4;
            } else {
                while (read16(file, field) != 0) {
                    field += 2;
                }
                field += 2;
            }
        }
        field = (field + 3) & ~std::size_t(3);
        const unsigned language = read16(file, field + 6);
        const std::size_t data = at + headerSize;
        resources.push_back({type, language,
                             Bytes(file.begin() + static_cast<long>(data),
                                   file.begin() + static_cast<long>(data + dataSize))});
        at = (data + dataSize + 3) & ~std::size_t(3);
    }
    return resources;
}

} // namespace

std::vector<Resource> loadResources() {
    std::ifstream file(QUELMAR_RESOURCES, std::ios::binary);
    if (!file) {
        ADD_FAILURE() << "no resources at " << QUELMAR_RESOURCES;
        return {};
    }
    return readResources(Bytes(std::istreambuf_iterator<char>(file), {}));
}
