// What quelmar.exe carries for Windows: version, language, icon and manifest.

#include "tests/assets/WindowsResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// Writes each unit low byte first and adds a zero unit, so a search for a key finds it only where
// the key ends, not at the start of a longer one.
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
    // "Translation" is 11 units, 24 bytes with its terminator; found at 6 it ends at 30 and its
    // value starts at 32. A key that is not there gives the size of the block.
    const Bytes needle = utf16(key);
    const auto found = std::search(block.begin(), block.end(), needle.begin(), needle.end());
    if (found == block.end()) {
        return block.size();
    }
    const auto end = static_cast<std::size_t>(found - block.begin()) + needle.size();
    return (end + 3) & ~std::size_t(3);
}

// Stops at a zero unit or at the end of the block. A missing key starts at the end and so gives an
// empty string.
std::u16string stringAfter(const Bytes &block, std::u16string_view key) {
    std::u16string value;
    for (std::size_t at = valueAfter(block, key); at + 1 < block.size() && read16(block, at) != 0;
         at += 2) {
        value.push_back(static_cast<char16_t>(read16(block, at)));
    }
    return value;
}

class WindowsResources : public testing::Test {
protected:
    void SetUp() override { resources = loadResources(); }

    // First match or null, which is why the tests assert the result before they use it. The
    // pointer is into the fixture's own list.
    const Resource *find(unsigned type) const {
        for (const Resource &resource : resources) {
            if (resource.type == type) {
                return &resource;
            }
        }
        return nullptr;
    }

    // Loaded anew for each test; when loading fails it is empty, and the tests then stop at their
    // first lookup or count no icons.
    std::vector<Resource> resources;
};

constexpr unsigned kIcon = 3;
constexpr unsigned kGroupIcon = 14;
constexpr unsigned kVersion = 16;
constexpr unsigned kManifest = 24;
constexpr unsigned kChineseSimplified = 0x0804;

TEST_F(WindowsResources, carriesVersionOneTwoZeroTwo) {
    const Resource *version = find(kVersion);
    ASSERT_TRUE(version);
    EXPECT_EQ(version->language, kChineseSimplified);
    // Signature first, then at 8 and 12 the file version and at 16 and 20 the product version, two
    // 16-bit parts to a number: 0x00010002 is 1.2.
    const std::size_t fixed = valueAfter(version->data, u"VS_VERSION_INFO");
    EXPECT_EQ(read32(version->data, fixed), 0xFEEF04BDu);
    EXPECT_EQ(read32(version->data, fixed + 8), 0x00010002u) << "file version 1.2";
    EXPECT_EQ(read32(version->data, fixed + 12), 0x00000002u) << "file version .0.2";
    EXPECT_EQ(read32(version->data, fixed + 16), 0x00010002u) << "product version 1.2";
    EXPECT_EQ(read32(version->data, fixed + 20), 0x00000002u) << "product version .0.2";
}

TEST_F(WindowsResources, describesTheProgramInChineseSimplified) {
    const Resource *version = find(kVersion);
    ASSERT_TRUE(version);
    const Bytes &block = version->data;
    // Below the block's size means the key was found. It joins language 0804 and code page 04b0,
    // which is 1200 in decimal, the same pair the Translation value is checked for below.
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

TEST_F(WindowsResources, carriesTheTwelveIconImagesAndTheManifest) {
    // Counts the single images; the group resource, their directory, must give the same number at
    // byte 4.
    const auto icons = std::count_if(resources.begin(), resources.end(),
                                     [](const Resource &r) { return r.type == kIcon; });
    EXPECT_EQ(icons, 12);
    const Resource *group = find(kGroupIcon);
    ASSERT_TRUE(group);
    EXPECT_EQ(read16(group->data, 4), 12u);
    const Resource *manifest = find(kManifest);
    ASSERT_TRUE(manifest);
    // The manifest is text, so its bytes are searched as a plain string. Its version must be
    // raised along with the one in the version block.
    const std::string text(manifest->data.begin(), manifest->data.end());
    EXPECT_NE(text.find("PerMonitorV2"), std::string::npos);
    EXPECT_NE(text.find("version=\"1.2.0.2\""), std::string::npos);
}

} // namespace
