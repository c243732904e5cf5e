// --guess-layout's core on 32 KiB of glyph bytes with no size given: hanzi
// of GB 2312 drawn by the glyph core in each cell, scan and bit order, and
// the time to guess each, with whether the true layout came first.
//
// Usage: layout_guess_bench [FONT SIZE_PX]...

#include "bitmap/LayoutGuess.h"
#include "bitmap/Packing.h"
#include "conversion/Cp936Decoding.h"
#include "conversion/Gb2312Table.h"
#include "glyphs/Font.h"
#include "glyphs/GlyphRendering.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// An upper limit, not an exact size: main cuts the drawn bytes down to whole glyphs below it.
constexpr std::size_t kBytes = 32 * 1024;

struct Configuration {
    std::string font;
    int sizePx;
};

std::vector<GlyphCharacter> gb2312Hanzi() {
    std::vector<GlyphCharacter> hanzi;
    // kCells is a bit set with 64 codes to an element: 0xB0A1 is 45217, so its mark is bit 33 of
    // element 706. The counter is 32 bits wide because a 16-bit one would wrap after 0xFFFF and
    // the loop would not end.
    for (std::uint32_t code = 0xB0A1; code <= 0xFFFF; ++code) {
        if ((gb2312::kCells[code / 64] >> (code % 64) & 1) != 0) {
            const auto bits = static_cast<std::uint16_t>(code);
            // The result of unitOf is dereferenced without a check, so each code marked in kCells
            // must have a mapping there.
            hanzi.push_back({*Cp936Decoding::instance().unitOf(bits), bits});
        }
    }
    return hanzi;
}

bool loaded(const Configuration &configuration, Font &font) {
    // A file that can't be opened reads as an empty string, so the one empty() test below covers
    // missing and empty files, and loadFont is not called for either.
    std::ifstream in(configuration.font, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    FontError error;
    return !bytes.empty() &&
           loadFont(configuration.font, std::move(bytes), 0, configuration.sizePx, &font, &error);
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char **argv) {
    std::vector<Configuration> configurations;
    // Arguments are taken in pairs, and a last one without a partner is dropped: "A 12 B" measures
    // only A at 12.
    for (int i = 1; i + 1 < argc; i += 2) {
        configurations.push_back({argv[i], std::atoi(argv[i + 1])});
    }
    if (configurations.empty()) {
        configurations = {
            {"/usr/share/fonts/X11/misc/wenquanyi_9pt.pcf", 12},
            {"/usr/share/fonts/X11/misc/unifont.pcf.gz", 16},
            {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", 24},
        };
    }
    const std::vector<GlyphCharacter> hanzi = gb2312Hanzi();
    std::printf("%zu bytes of glyphs, no size given; seconds to guess each layout\n", kBytes);
    std::printf("%-28s %4s %-10s %4s %9s %9s %s\n", "font", "px", "scan", "bit", "seconds", "first",
                "guessed");
    for (const Configuration &configuration : configurations) {
        Font font;
        // The first font that fails to load ends the whole run, the built-in ones included; rows
        // already printed stay.
        if (!loaded(configuration, font)) {
            std::fprintf(stderr, "%s: cannot load the font\n", configuration.font.c_str());
            return 1;
        }
        // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept.
        const std::string name = configuration.font.substr(configuration.font.rfind('/') + 1);
        for (const Scan scan : {Scan::rows, Scan::columns, Scan::pages, Scan::rowBands}) {
            for (const BitOrder order : {BitOrder::msbFirst, BitOrder::lsbFirst}) {
                RenderOptions options;
                options.layout = {scan, order, false};
                options.crop = true;
                RenderedGlyphs rendered;
                if (!renderGlyphs(font, hanzi, options, &rendered)) {
                    std::fprintf(stderr, "%s: cannot draw the glyphs\n", name.c_str());
                    return 1;
                }
                const std::size_t each =
                    bytesPerGlyph(scan, configuration.sizePx, configuration.sizePx);
                std::vector<std::uint8_t> bytes(rendered.bytes.begin(), rendered.bytes.end());
                // Cuts to whole glyphs so that the guess never sees a partial one: with 72 bytes a
                // glyph, 32768 / 72 is 455, which leaves 32760 bytes. The min keeps resize from
                // padding a shorter drawing with zeros.
                bytes.resize(std::min(bytes.size(), kBytes / each * each));
                // Started after drawing and copying, so that only guessLayout is timed.
                const auto start = std::chrono::steady_clock::now();
                const LayoutGuess guess = guessLayout(bytes, GuessedKind::glyphs, std::nullopt);
                const double seconds = secondsSince(start);
                // front() needs at least one reading in the guess.
                const LayoutReading &first = guess.readings.front();
                // Scan, bit order, inversion and both sides must all match. guess.sure plays no
                // part, so a row can read "true" and still end in "(not sure)".
                const bool right = first.layout.scan == scan && first.layout.bitOrder == order &&
                                   !first.layout.invert &&
                                   first.size.width == configuration.sizePx &&
                                   first.size.height == configuration.sizePx;
                std::printf("%-28s %4d %-10s %4s %9.3f %9s %s %dx%d%s\n", name.c_str(),
                            configuration.sizePx, std::string(scanName(scan)).c_str(),
                            order == BitOrder::msbFirst ? "msb" : "lsb", seconds,
                            right ? "true" : "other",
                            std::string(scanName(first.layout.scan)).c_str(), first.size.width,
                            first.size.height, guess.sure ? "" : " (not sure)");
            }
        }
    }
    return 0;
}
