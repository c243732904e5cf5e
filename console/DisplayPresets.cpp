#include "console/DisplayPresets.h"

#include "console/OptionChecks.h"
#include "jobs/Wording.h"

#include <algorithm>

namespace {

// Page-addressed RAM, OLED and LCD alike: pages of 8 rows, a byte a
// column, D0 the top row.
constexpr DisplayController pagesRam(const char *name, const char *panel) {
    return {name, Scan::pages, BitOrder::lsbFirst, false, PixelFormat::mono, panel};
}

// RAM of rows, the first pixel in the MSB: a picture in the controller's
// own format, a glyph as its driver draws it, a bit a pixel.
constexpr DisplayController rowsRam(const char *name, PixelFormat format, const char *panel) {
    return {name, Scan::rows, BitOrder::msbFirst, false, format, panel};
}

// E-paper: black and white RAM a bit a pixel, rows of the source side, the
// MSB the first pixel, 1 white and 0 black, so that the ink is 0.
constexpr DisplayController inkRam(const char *name) {
    return {name, Scan::rows, BitOrder::msbFirst, true, PixelFormat::mono, "epaper"};
}

// Each controller's display RAM as its datasheet lays it out; the manuals'
// DISPLAYS section says what of each datasheet the preset follows.
constexpr DisplayController kSsd1306 = pagesRam("ssd1306", "oled");
constexpr DisplayController kSh1106 = pagesRam("sh1106", "oled");
constexpr DisplayController kSsd1309 = pagesRam("ssd1309", "oled");
constexpr DisplayController kSt7565 = pagesRam("st7565", "lcd");
constexpr DisplayController kSt7567 = pagesRam("st7567", "lcd");
constexpr DisplayController kKs0108 = pagesRam("ks0108", "lcd");
constexpr DisplayController kPcd8544 = pagesRam("pcd8544", "lcd");
constexpr DisplayController kUc1701 = pagesRam("uc1701", "lcd");
// GDRAM of 16-bit words along a row, the MSB the leftmost pixel.
constexpr DisplayController kSt7920 = rowsRam("st7920", PixelFormat::mono, "lcd-blue");
// 4 bits a pixel, two a byte, the first in the high nibble.
constexpr DisplayController kSsd1322 = rowsRam("ssd1322", PixelFormat::gray4, "oled");
constexpr DisplayController kSsd1327 = rowsRam("ssd1327", PixelFormat::gray4, "oled");
// 16 bits a pixel (COLMOD 55h), sent high byte first.
constexpr DisplayController kSt7735 = rowsRam("st7735", PixelFormat::rgb565, nullptr);
constexpr DisplayController kSt7789 = rowsRam("st7789", PixelFormat::rgb565, nullptr);
constexpr DisplayController kIli9341 = rowsRam("ili9341", PixelFormat::rgb565, nullptr);
constexpr DisplayController kIli9488 = rowsRam("ili9488", PixelFormat::rgb565, nullptr);
constexpr DisplayController kGc9a01 = rowsRam("gc9a01", PixelFormat::rgb565, nullptr);
// The ILI9488's serial interface takes no 16-bit pixels: 18 bits (COLMOD 66h)
// in three bytes, each channel in a byte's top 6 bits.
constexpr DisplayController kIli9488Spi = rowsRam("ili9488-spi", PixelFormat::rgb888, nullptr);
constexpr DisplayController kSsd1680 = inkRam("ssd1680");
constexpr DisplayController kSsd1681 = inkRam("ssd1681");
constexpr DisplayController kSsd1683 = inkRam("ssd1683");
constexpr DisplayController kUc8151 = inkRam("uc8151");
constexpr DisplayController kUc8176 = inkRam("uc8176");

// The sizes modules are made in, the most common first. E-paper is given as
// its RAM is written, the source side across: a 2.13" panel is 122x250.
struct ModuleSize {
    const DisplayController &controller;
    int width;
    int height;
};

const ModuleSize kModules[] = {
    {kSsd1306, 128, 64},     // 0.96" OLED
    {kSsd1306, 128, 32},     // 0.91"
    {kSsd1306, 96, 16},      // 0.69"
    {kSsd1306, 72, 40},      // 0.42"
    {kSsd1306, 64, 48},      // 0.66"
    {kSsd1306, 64, 32},      // 0.49"
    {kSh1106, 128, 64},      // 1.3" OLED
    {kSsd1309, 128, 64},     // 2.42" OLED
    {kSt7565, 128, 64},      // 12864 LCD
    {kSt7567, 128, 64},      // 12864 LCD
    {kKs0108, 128, 64},      // 12864 LCD, two chips
    {kKs0108, 192, 64},      // three chips
    {kSt7920, 128, 64},      // 12864 LCD
    {kPcd8544, 84, 48},      // the Nokia 5110's LCD
    {kUc1701, 128, 64},      // 12864 LCD
    {kSsd1322, 256, 64},     // 3.12" grey OLED
    {kSsd1327, 128, 128},    // 1.5" grey OLED
    {kSsd1327, 96, 96},      // 1.12"
    {kSt7735, 128, 160},     // 1.8" TFT
    {kSt7735, 128, 128},     // 1.44"
    {kSt7735, 80, 160},      // 0.96" IPS
    {kSt7789, 240, 320},     // 2.0" and 2.4" TFT
    {kSt7789, 240, 240},     // 1.3" and 1.54"
    {kSt7789, 135, 240},     // 1.14"
    {kSt7789, 240, 280},     // 1.69"
    {kSt7789, 170, 320},     // 1.9"
    {kSt7789, 172, 320},     // 1.47"
    {kIli9341, 240, 320},    // 2.4" and 2.8" TFT
    {kIli9488, 320, 480},    // 3.5" TFT
    {kIli9488Spi, 320, 480}, // 3.5" TFT on SPI
    {kGc9a01, 240, 240},     // 1.28" round TFT
    {kSsd1680, 122, 250},    // 2.13" e-paper
    {kSsd1680, 128, 296},    // 2.9"
    {kSsd1681, 200, 200},    // 1.54" e-paper
    {kSsd1683, 400, 300},    // 4.2" e-paper
    {kUc8151, 128, 296},     // 2.9" e-paper
    {kUc8151, 104, 212},     // 2.13" flexible
    {kUc8176, 400, 300},     // 4.2" e-paper
};

// E-paper is sold by its diagonal more than by its controller.
struct PanelName {
    const char *name;
    const DisplayController &controller;
    int width;
    int height;
};

const PanelName kPanelNames[] = {
    {"epaper-1.54", kSsd1681, 200, 200},
    {"epaper-2.13", kSsd1680, 122, 250},
    {"epaper-2.9", kSsd1680, 128, 296},
    {"epaper-4.2", kSsd1683, 400, 300},
};

std::vector<DisplayPreset> everyPreset() {
    std::vector<DisplayPreset> presets;
    for (const ModuleSize &module : kModules) {
        const bool first =
            std::none_of(presets.begin(), presets.end(), [&](const DisplayPreset &preset) {
                return preset.controller == &module.controller;
            });
        if (first) {
            presets.push_back(
                {module.controller.name, &module.controller, module.width, module.height});
        }
        presets.push_back({wording::joined({module.controller.name, "-",
                                            wording::sizeText(module.width, module.height)}),
                           &module.controller, module.width, module.height});
    }
    for (const PanelName &panel : kPanelNames) {
        presets.push_back({panel.name, &panel.controller, panel.width, panel.height});
    }
    return presets;
}

bool given(const GivenOptions &options, std::string_view name) {
    return std::find(options.names.begin(), options.names.end(), name) != options.names.end();
}

} // namespace

const std::vector<DisplayPreset> &displayPresets() {
    static const std::vector<DisplayPreset> presets = everyPreset();
    return presets;
}

std::optional<DisplayPreset> displayPresetNamed(std::string_view name) {
    const std::string lower = option_checks::lowerCase(std::string(name));
    for (const DisplayPreset &preset : displayPresets()) {
        if (preset.name == lower) {
            return preset;
        }
    }
    return std::nullopt;
}

std::vector<std::string> displayWords(const DisplayPreset &preset, DisplayWork work,
                                      const GivenOptions &options) {
    const DisplayController &controller = *preset.controller;
    std::vector<std::string> words;
    const auto add = [&](std::string_view option, std::string value = {}) {
        if (given(options, option)) {
            return;
        }
        words.emplace_back(option);
        if (!value.empty()) {
            words.push_back(std::move(value));
        }
    };
    PixelFormat format = PixelFormat::mono;
    if (work == DisplayWork::pictures) {
        add("--format", std::string(pixelFormatName(controller.format)));
        format = pixelFormatNamed(options.format).value_or(controller.format);
    }
    const std::string bitOrder = controller.bitOrder == BitOrder::msbFirst ? "msb" : "lsb";
    if (format == PixelFormat::mono) {
        add("--scan", std::string(scanName(controller.scan)));
        add("--bit-order", bitOrder);
        if (controller.invert) {
            add("--invert");
        }
    } else {
        // The other formats go in rows; the bit order places grey pixels
        // only, and only the controller's own grey format's.
        add("--scan", "rows");
        if (format == controller.format && bitsPerPixel(format) < 8) {
            add("--bit-order", bitOrder);
        }
        if (format == PixelFormat::rgb565 && controller.format == PixelFormat::rgb565 &&
            !given(options, "--swap-bytes")) {
            add("--bytes");
        }
    }
    if (!options.wholeFont) {
        add("--max-width", std::to_string(preset.width));
        add("--max-height", std::to_string(preset.height));
    }
    if (work == DisplayWork::pictures) {
        add("--size", wording::sizeText(preset.width, preset.height));
        add("--resize", "fit");
    }
    // A colour display is drawn in its own colours: it has no panel word.
    if (options.panel && controller.panel != nullptr) {
        add("--panel", controller.panel);
    }
    return words;
}
