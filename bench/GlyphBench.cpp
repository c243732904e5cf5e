// The glyph core on GB 2312's 6,763 hanzi: the time to read and load the
// font and the best of several renderings, on one thread and on every core,
// and the peak resident memory of each configuration, run in a process of
// its own.
//
// Usage: glyph_bench [FONT SIZE_PX]...

#include "conversion/Cp936Decoding.h"
#include "conversion/Gb2312Table.h"
#include "glyphs/Font.h"
#include "glyphs/GlyphRendering.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

// Times the glyph core once per font, size and thread count, one table row each. The main process
// builds the list of hanzi once, then forks a child per row, which inherits the list and does the
// loading and rendering. Both processes write the same row: the child prints its timings without a
// line end, and the parent, having waited for it, adds the peak memory and the newline. The
// children run one after another, and the first to fail ends the bench with 1.
struct Configuration {
    std::string font;
    int sizePx;
};

std::vector<GlyphCharacter> gb2312Hanzi() {
    std::vector<GlyphCharacter> hanzi;
    // Starts at the first hanzi cell, past the symbols. The counter is 32 bits wide because a
    // 16-bit one would wrap at 0xFFFF and never end the loop.
    for (std::uint32_t code = 0xB0A1; code <= 0xFFFF; ++code) {
        // One bit a code, 64 codes a word: 0xB0A1 is 45217, so word 706, bit 33.
        if ((gb2312::kCells[code / 64] >> (code % 64) & 1) != 0) {
            const auto bits = static_cast<std::uint16_t>(code);
            hanzi.push_back({*Cp936Decoding::instance().unitOf(bits), bits});
        }
    }
    return hanzi;
}

// The whole file, as a program reads a font before loading it.
bool readFont(const std::string &path, std::string &bytes) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad() && in.eof();
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// In the child: prints everything but the peak memory, which the parent reads.
int measure(const Configuration &configuration, unsigned threads,
            const std::vector<GlyphCharacter> &hanzi) {
    // The clock starts before the file is read, so the load figure covers reading and parsing.
    const auto loadStart = std::chrono::steady_clock::now();
    std::string bytes;
    if (!readFont(configuration.font, bytes)) {
        std::fprintf(stderr, "%s: cannot read the font\n", configuration.font.c_str());
        return 1;
    }
    Font font;
    FontError error;
    if (!loadFont(configuration.font, std::move(bytes), 0, configuration.sizePx, &font, &error)) {
        // quelmar-font's job words a failure; its kind and FreeType's reason serve here.
        std::fprintf(stderr, "%s: cannot load the font (failure %d) %s\n",
                     configuration.font.c_str(), static_cast<int>(error.kind),
                     error.freeTypeReason.c_str());
        return 1;
    }
    const double loadSeconds = secondsSince(loadStart);
    RenderOptions options;
    options.threads = threads;
    options.crop = true;
    double best = 1e9;
    RenderedGlyphs rendered;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        if (!renderGlyphs(font, hanzi, options, &rendered)) {
            std::fprintf(stderr, "%s: %zu glyphs failed (rendering failure %d)\n",
                         configuration.font.c_str(), rendered.errorCount,
                         static_cast<int>(rendered.failure));
            return 1;
        }
        best = std::min(best, secondsSince(start));
    }
    // A path without a slash stays whole: rfind gives npos, and npos + 1 wraps to 0.
    const std::string name = configuration.font.substr(configuration.font.rfind('/') + 1);
    std::printf("%-28s %4d %8s %8u %10.1f %10.1f %12.0f %10zu %9zu", name.c_str(),
                configuration.sizePx, font.fromOutlines() ? "outline" : "bitmap", threads,
                loadSeconds * 1e3, best * 1e3, static_cast<double>(hanzi.size()) / best,
                rendered.bytes.size(), rendered.croppedGlyphs);
    // The child leaves by _exit, which does not flush stdio, so without this its row could be
    // lost.
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    std::vector<Configuration> configurations;
    // Arguments are taken in pairs; a last font without a size is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        configurations.push_back({argv[i], std::atoi(argv[i + 1])});
    }
    if (configurations.empty()) {
        configurations = {
            {"/usr/share/fonts/X11/misc/unifont.pcf.gz", 16},
            {"/usr/share/fonts/X11/misc/wenquanyi_12pt.pcf", 16},
            {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", 16},
            {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", 32},
        };
    }
    const std::vector<GlyphCharacter> hanzi = gb2312Hanzi();
    // hardware_concurrency may return 0 when the count is unknown.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::printf("%zu hanzi, %u cores; times are the best of 5 renderings\n", hanzi.size(), cores);
    std::printf("%-28s %4s %8s %8s %10s %10s %12s %10s %9s %10s\n", "font", "px", "glyphs",
                "threads", "load ms", "render ms", "glyphs/s", "bytes", "cropped", "peak RSS");
    for (const Configuration &configuration : configurations) {
        for (const unsigned threads : {1u, cores}) {
            // Text still buffered at the fork would be copied into the child and printed twice.
            std::fflush(stdout);
            const pid_t child = fork();
            if (child == 0) {
                _exit(measure(configuration, threads, hanzi));
            }
            int status = 0;
            rusage usage{};
            // Gives the usage of this child alone, so an earlier, larger configuration does not
            // raise the figure.
            wait4(child, &status, 0, &usage);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                return 1;
            }
            // Linux counts ru_maxrss in KiB; the division drops the fraction, so 51,900 prints as
            // 50.
            std::printf(" %6ld MiB\n", usage.ru_maxrss / 1024);
        }
    }
    return 0;
}
