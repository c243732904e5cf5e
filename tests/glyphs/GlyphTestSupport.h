#pragma once

#include "glyphs/GlyphRendering.h"

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// The fonts the tests read, from Debian's packages: no font is kept here.
struct TestFont {
    const char *path;
    const char *package;
};

inline constexpr TestFont kUnifontPcf{"/usr/share/fonts/X11/misc/unifont.pcf.gz", "xfonts-unifont"};
inline constexpr TestFont kUnifontOtf{"/usr/share/fonts/opentype/unifont/unifont.otf",
                                      "fonts-unifont"};
inline constexpr TestFont kUnifontHex{"/usr/share/unifont/unifont.hex", "unifont"};
inline constexpr TestFont kGuoBiao16{"/usr/share/fonts/X11/misc/guob16.pcf.gz",
                                     "xfonts-intl-chinese"};
inline constexpr TestFont kOmronUdc16{"/usr/share/fonts/X11/misc/sish16-etl.pcf.gz",
                                      "xfonts-intl-chinese"};
inline constexpr TestFont kWenQuanYi16{"/usr/share/fonts/X11/misc/wenquanyi_12pt.pcf",
                                       "xfonts-wqy"};
inline constexpr TestFont kZenHei{"/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
                                  "fonts-wqy-zenhei"};
inline constexpr TestFont kDroidFallback{
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", "fonts-droid-fallback"};

// A failure message that says which package to install.
inline std::string missingText(const TestFont &font) {
    return std::string(font.path) + " is missing: install the Debian package " + font.package;
}
inline bool present(const TestFont &font) {
    return std::filesystem::exists(font.path);
}

using Bytes = std::vector<std::uint8_t>;

// A grid drawn in text, '#' lit and '.' dark, a string a row.
inline PixelGrid gridOf(std::initializer_list<std::string_view> picture) {
    PixelGrid grid(static_cast<int>(picture.begin()->size()), static_cast<int>(picture.size()));
    int y = 0;
    for (const std::string_view row : picture) {
        for (int x = 0; x < grid.width; ++x) {
            if (row[static_cast<std::size_t>(x)] == '#') {
                grid.light(x, y);
            }
        }
        ++y;
    }
    return grid;
}

// A parameterised test's name: its row's.
inline constexpr auto nameOfRow = [](const auto &row) { return std::string(row.param.name); };

// GB 2312's 7,445 cells in code order, each with its character.
std::vector<GlyphCharacter> gb2312Characters();

// A glyph error in the words these tests compare: "FILE: no glyph for
// U+4E2D 中 (GB D6D0)", "FILE: the glyph of U+0057 W (GB 57) does not fit its
// 8x16 cell: 13 pixels wide", a space by number alone.
std::string glyphErrorText(const GlyphError &error);
