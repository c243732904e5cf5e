// Resources compiled from the resource script by mingw-w64's windres, read
// from the .res file it writes.

#include "WindowsResources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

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
    const std::string windres = QUELMAR_WINDRES;
    if (windres.empty() || windres.find("NOTFOUND") != std::string::npos) {
        ADD_FAILURE() << "mingw-w64 windres is not installed; the resource script was not compiled";
        return {};
    }
    // CTest runs the tests side by side: each compiles into a file of its own.
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::filesystem::path output =
        std::filesystem::temp_directory_path() /
        ("quelmar-" + name + "-" + std::to_string(std::random_device{}()) + ".res");
    const std::string command =
        windres + " -J rc -O res -i \"" QUELMAR_RESOURCE_SCRIPT "\" -o \"" + output.string() + "\"";
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << command;
        return {};
    }
    std::ifstream file(output, std::ios::binary);
    const Bytes bytes(std::istreambuf_iterator<char>(file), {});
    file.close();
    std::filesystem::remove(output);
    return readResources(bytes);
}
