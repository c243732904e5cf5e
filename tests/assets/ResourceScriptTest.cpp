// Compiles the Windows resource script with mingw-w64's windres and reads
// back what quelmar.exe would carry: version, language, icon and manifest.

#include "LittleEndian.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

// A type given as a string in the file is kept as 0, which matches none of the types the tests
// look for.
struct Resource {
    unsigned type;
    unsigned language;
    Bytes data;
};

// Entries of a .res file; only numeric types are kept, as all of ours are.
std::vector<Resource> readResources(const Bytes &file) {
    std::vector<Resource> resources;
    std::size_t at = 0;
    // 32 bytes is the smallest header, with type and name both as ordinals; fewer bytes left over
    // end the list.
    while (at + 32 <= file.size()) {
        const std::uint32_t dataSize = read32(file, at);
        const std::uint32_t headerSize = read32(file, at + 4);
        std::size_t field = at + 8;
        unsigned type = 0;
        // 0xFFFF marks an ordinal, whose number is in the next two bytes; otherwise a
        // zero-terminated UTF-16 string starts here.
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
        // After the two names the header goes on at a multiple of 4, so 18 becomes 20. The
        // language follows 4 bytes of data version and 2 of memory flags.
        field = (field + 3) & ~std::size_t(3);
        const unsigned language = read16(file, field + 6);
        // The header's size is counted from the start of the entry, so the data is found without
        // reading the remaining header fields.
        const std::size_t data = at + headerSize;
        resources.push_back({type, language,
                             Bytes(file.begin() + static_cast<long>(data),
                                   file.begin() + static_cast<long>(data + dataSize))});
        // Entries start at multiples of 4: data that ends at 42 puts the next entry at 44. Without
        // the rounding, the next sizes would be read from the padding.
        at = (data + dataSize + 3) & ~std::size_t(3);
    }
    return resources;
}

// Low byte first, with a zero unit at the end, as the version block stores its keys. The zero
// keeps a key from matching the start of a longer one.
Bytes utf16(std::u16string_view text) {
    Bytes bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

// The value that follows a key in a version block: the key's UTF-16 text and
// terminator, padding to a 32-bit boundary, then the value.
std::size_t valueAfter(const Bytes &block, std::u16string_view key) {
    // A key of 11 units takes 24 bytes with its terminator; found at 6 it ends at 30, and the
    // value starts at 32. A missing key gives the block's size, which read16 refuses by throwing
    // and stringAfter turns into an empty string.
    const Bytes needle = utf16(key);
    const auto found = std::search(block.begin(), block.end(), needle.begin(), needle.end());
    if (found == block.end()) {
        return block.size();
    }
    const auto end = static_cast<std::size_t>(found - block.begin()) + needle.size();
    return (end + 3) & ~std::size_t(3);
}

// Reads up to a zero unit or the end of the block, so an absent key and an empty value look the
// same to the caller.
std::u16string stringAfter(const Bytes &block, std::u16string_view key) {
    std::u16string value;
    for (std::size_t at = valueAfter(block, key); at + 1 < block.size() && read16(block, at) != 0;
         at += 2) {
        value.push_back(static_cast<char16_t>(read16(block, at)));
    }
    return value;
}

// Compiles the script afresh for each test, as gtest builds a new fixture object every time.
class ResourceScript : public testing::Test {
protected:
    void SetUp() override {
        const std::string windres = QUELMAR_WINDRES;
        // CMake leaves a value ending in NOTFOUND when it finds no such program. The tests are
        // then skipped, not failed.
        if (windres.empty() || windres.find("NOTFOUND") != std::string::npos) {
            GTEST_SKIP()
                << "mingw-w64 windres is not installed; the resource script was not compiled";
        }
        // CTest runs these tests side by side: each compiles into a file of its own.
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        // The test's name keeps tests of one run apart; the random number does so for runs that
        // overlap.
        const std::filesystem::path output =
            std::filesystem::temp_directory_path() /
            ("quelmar-" + name + "-" + std::to_string(std::random_device{}()) + ".res");
        const std::string command = windres +
                                    " -J rc -O res -i \"" QUELMAR_RESOURCE_SCRIPT "\" -o \"" +
                                    output.string() + "\"";
        // Stops before the read when windres reports an error, and shows the command so that it
        // can be repeated by hand.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream file(output, std::ios::binary);
        const Bytes bytes(std::istreambuf_iterator<char>(file), {});
        std::filesystem::remove(output);
        resources = readResources(bytes);
    }

    // Gives the first resource of the type, or null. The pointer leads into the fixture's vector
    // and holds as long as that is not changed.
    const Resource *find(unsigned type) const {
        for (const Resource &resource : resources) {
            if (resource.type == type) {
                return &resource;
            }
        }
        return nullptr;
    }

    std::vector<Resource> resources;
};

// Windows' own numbers for these resource types, and its language identifier for Chinese as used
// in mainland China.
constexpr unsigned kIcon = 3;
constexpr unsigned kGroupIcon = 14;
constexpr unsigned kVersion = 16;
constexpr unsigned kManifest = 24;
constexpr unsigned kChineseSimplified = 0x0804;

TEST_F(ResourceScript, carriesVersionOneTwoZeroTwo) {
    const Resource *version = find(kVersion);
    ASSERT_TRUE(version);
    EXPECT_EQ(version->language, kChineseSimplified);
    // The fixed part of the version block begins with this signature. Each version is two 32-bit
    // numbers with two parts apiece, the higher part in the upper half: 0x00010002 is 1.2 and
    // 0x00000002 is 0.2.
    const std::size_t fixed = valueAfter(version->data, u"VS_VERSION_INFO");
    EXPECT_EQ(read32(version->data, fixed), 0xFEEF04BDu);
    EXPECT_EQ(read32(version->data, fixed + 8), 0x00010002u) << "file version 1.2";
    EXPECT_EQ(read32(version->data, fixed + 12), 0x00000002u) << "file version .0.2";
    EXPECT_EQ(read32(version->data, fixed + 16), 0x00010002u) << "product version 1.2";
    EXPECT_EQ(read32(version->data, fixed + 20), 0x00000002u) << "product version .0.2";
}

TEST_F(ResourceScript, describesTheProgramInChineseSimplified) {
    const Resource *version = find(kVersion);
    ASSERT_TRUE(version);
    const Bytes &block = version->data;
    // The string table is named by language and code page in hexadecimal: 0804, then 04b0, which
    // is 1200, UTF-16. The Translation value must name the same pair, as it is checked below.
    EXPECT_LT(valueAfter(block, u"080404b0"), block.size());
    EXPECT_EQ(stringAfter(block, u"FileVersion"), u"1.2.0.2");
    EXPECT_EQ(stringAfter(block, u"ProductVersion"), u"1.2.0.2");
    EXPECT_EQ(stringAfter(block, u"FileDescription"),
              u"\u6C49\u5B57 GB \u5B57\u7801\u8F6C\u6362\u5DE5\u5177");
    EXPECT_EQ(stringAfter(block, u"OriginalFilename"), u"quelmar.exe");
    EXPECT_EQ(stringAfter(block, u"InternalName"), u"quelmar");
    EXPECT_FALSE(stringAfter(block, u"ProductName").empty());
    EXPECT_FALSE(stringAfter(block, u"LegalCopyright").empty());
    const std::size_t translation = valueAfter(block, u"Translation");
    EXPECT_EQ(read16(block, translation), kChineseSimplified);
    EXPECT_EQ(read16(block, translation + 2), 1200u);
}

TEST_F(ResourceScript, carriesTheTwelveIconImagesAndTheManifest) {
    // Each image is a resource of its own; the group resource holds the directory, with the number
    // of images at byte 4 as in an icon file.
    const auto icons = std::count_if(resources.begin(), resources.end(),
                                     [](const Resource &r) { return r.type == kIcon; });
    EXPECT_EQ(icons, 12);
    const Resource *group = find(kGroupIcon);
    ASSERT_TRUE(group);
    EXPECT_EQ(read16(group->data, 4), 12u);
    const Resource *manifest = find(kManifest);
    ASSERT_TRUE(manifest);
    const std::string text(manifest->data.begin(), manifest->data.end());
    EXPECT_NE(text.find("PerMonitorV2"), std::string::npos);
    EXPECT_NE(text.find("version=\"1.2.0.2\""), std::string::npos);
}

} // namespace
