#pragma once

#include <filesystem>
#include <string>

// The fonts the tests read, from Debian's packages: no font is kept here.
struct TestFont {
    const char *path;
    const char *package;
};

inline constexpr TestFont kUnifontPcf{"/usr/share/fonts/X11/misc/unifont.pcf.gz", "xfonts-unifont"};
inline constexpr TestFont kUnifontOtf{"/usr/share/fonts/opentype/unifont/unifont.otf",
                                      "fonts-unifont"};
inline constexpr TestFont kUnifontHex{"/usr/share/unifont/unifont.hex", "unifont"};
inline constexpr TestFont kUnifontHexGz{"/usr/share/unifont/unifont.hex.gz", "unifont"};
inline constexpr TestFont kGuoBiao16{"/usr/share/fonts/X11/misc/guob16.pcf.gz",
                                     "xfonts-intl-chinese"};
inline constexpr TestFont kOmronUdc16{"/usr/share/fonts/X11/misc/sish16-etl.pcf.gz",
                                      "xfonts-intl-chinese"};
inline constexpr TestFont kWenQuanYi16{"/usr/share/fonts/X11/misc/wenquanyi_12pt.pcf",
                                       "xfonts-wqy"};
inline constexpr TestFont kZenHei{"/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
                                  "fonts-wqy-zenhei"};
inline constexpr TestFont kFixed5x7{"/usr/share/fonts/X11/misc/5x7.pcf.gz", "xfonts-base"};
inline constexpr TestFont kDroidFallback{
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", "fonts-droid-fallback"};

// A failure message that says which package to install.
inline std::string missingText(const TestFont &font) {
    return std::string(font.path) + " is missing: install the Debian package " + font.package;
}

inline bool present(const TestFont &font) {
    // exists() follows links, so a link whose target is gone counts as missing.
    return std::filesystem::exists(font.path);
}
