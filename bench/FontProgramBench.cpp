// quelmar-font --all-gb2312 beside LVGL's lv_font_conv on the same 7,445
// GB 2312 characters, in one run: the best wall time of several runs of each,
// the peak resident memory of each process, their ratios and the cores they
// had. quelmar-font is timed twice, writing the font image alone (--binary)
// and the C file alone (--no-pictures -o); lv_font_conv writes its binary font
// (--format bin --bpp 1 --no-compress). lv_font_conv reads no PCF, so the
// bitmap font's row has quelmar-font alone. Each 16 px font image
// (282,752 bytes) is then read back with --decode to its sheet of glyphs.
//
// Usage: font_program_bench QUELMAR_FONT [LV_FONT_CONV]

#include "bench/ChildProcess.h"
#include "conversion/Cp936Decoding.h"
#include "conversion/Gb2312Table.h"
#include "conversion/TextEncoding.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Measure {
    double seconds;
    double cpuSeconds;
    long peakKiB;
};

// Runs the command with its standard error to the log; exits on failure,
// showing the log, since a figure of a failed run means nothing.
Measure runOnce(const std::vector<std::string> &command, const std::string &log) {
    const ChildRun run = runChild(command, "/dev/null", log);
    if (!run.succeeded) {
        std::ifstream in(log);
        std::fprintf(stderr, "%s failed:\n%s", command[0].c_str(),
                     std::string(std::istreambuf_iterator<char>(in), {}).c_str());
        std::exit(1);
    }
    return {run.seconds, run.cpuSeconds, run.peakKiB};
}

Measure best(const std::vector<std::string> &command, const std::string &log, int runs) {
    Measure result{1e9, 0, 0};
    for (int run = 0; run < runs; ++run) {
        const Measure once = runOnce(command, log);
        if (once.seconds < result.seconds) {
            result.seconds = once.seconds;
            result.cpuSeconds = once.cpuSeconds;
        }
        result.peakKiB = std::max(result.peakKiB, once.peakKiB);
    }
    return result;
}

// The characters quelmar-font --all-gb2312 draws, in the same order, as UTF-8
// for lv_font_conv's --symbols.
std::string gb2312Characters(std::size_t *count) {
    std::u16string characters;
    for (std::uint32_t code = 0; code < 0x10000; ++code) {
        if ((gb2312::kCells[code / 64] >> (code % 64) & 1) != 0) {
            if (const auto unit =
                    Cp936Decoding::instance().unitOf(static_cast<std::uint16_t>(code))) {
                characters.push_back(*unit);
            }
        }
    }
    *count = characters.size();
    return text_encoding::toUtf8(characters);
}

struct Row {
    std::string font;
    int sizePx;
    bool lvFontConvReads;
    // Droid lacks some of GB 2312's symbols, which lv_font_conv leaves out
    // without a word, and draws a few full-width signs past their cell, which
    // it keeps whole: blank and cropped cells are quelmar-font's equivalent.
    bool blankMissing;
};

std::string firstExisting(const std::vector<std::string> &paths) {
    for (const std::string &path : paths) {
        if (std::filesystem::exists(path)) {
            return path;
        }
    }
    return {};
}

std::string megabytes(long kiB) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(kiB) / 1024);
    return text;
}

std::string milliseconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", seconds * 1e3);
    return text;
}

std::string times(double ratio) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1fx", ratio);
    return text;
}

std::string part(double ratio) {
    char text[32];
    std::snprintf(text, sizeof text, "1/%.1f", ratio);
    return text;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2 || argc > 3) {
        std::fputs("usage: font_program_bench QUELMAR_FONT [LV_FONT_CONV]\n", stderr);
        return 2;
    }
    const std::string quelmarFont = argv[1];
    std::optional<std::string> lvFontConv =
        argc == 3 ? std::optional<std::string>(argv[2]) : findOnPath("lv_font_conv");
    const std::optional<std::string> node = findOnPath("node");
    if (!lvFontConv || !node) {
        std::printf("note: %s not found: quelmar-font alone\n",
                    !lvFontConv ? "lv_font_conv" : "node");
        lvFontConv.reset();
    }

    // Debian's paths: xfonts-wqy (16 px) or unifont for the bitmap font,
    // fonts-droid-fallback for the outlines.
    const std::string pcf = firstExisting({"/usr/share/fonts/X11/misc/wenquanyi_12pt.pcf",
                                           "/usr/share/fonts/X11/misc/unifont.pcf.gz"});
    const std::string droid = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
    std::vector<Row> rows;
    if (!pcf.empty()) {
        rows.push_back({pcf, 16, false, false});
    } else {
        std::puts("note: no 16 px GB 2312 PCF (xfonts-wqy or unifont): its row is left out");
    }
    if (std::filesystem::exists(droid)) {
        rows.push_back({droid, 16, true, true});
        rows.push_back({droid, 32, true, true});
    } else {
        std::printf("note: no %s (fonts-droid-fallback): its rows are left out\n", droid.c_str());
    }

    std::size_t characterCount = 0;
    const std::string symbols = gb2312Characters(&characterCount);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("font-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string image = (folder / "quelmar.bin").string();
    const std::string cFile = (folder / "quelmar.c").string();
    const std::string lvFont = (folder / "lv_font_conv.bin").string();
    const std::string log = (folder / "stderr.txt").string();

    std::printf("cores: %u; characters: %zu (GB 2312); quelmar-font best of 7 runs, "
                "lv_font_conv best of 3\n",
                std::thread::hardware_concurrency(), characterCount);
    std::printf("%-28s %4s %10s %10s %10s %12s %8s %8s %10s %10s %10s %8s %10s %10s\n", "font",
                "px", "--binary", "cpu", "-o C file", "lv_font_conv", "speed", "speed C", "bin RSS",
                "C RSS", "lv RSS", "memory", "image", "lv bytes");
    for (const Row &row : rows) {
        const std::string size = std::to_string(row.sizePx);
        std::vector<std::string> common{quelmarFont, "--font", row.font,
                                        "--size",    size,     "--all-gb2312"};
        if (row.blankMissing) {
            common.insert(common.end(), {"--missing", "blank", "--crop"});
        }
        std::vector<std::string> toImage = common;
        toImage.insert(toImage.end(), {"--binary", image});
        std::vector<std::string> toC = common;
        toC.insert(toC.end(), {"--no-pictures", "-o", cFile});
        const Measure ours = best(toImage, log, 7);
        const Measure oursC = best(toC, log, 7);

        const std::string name = row.font.substr(row.font.rfind('/') + 1);
        std::string theirTime = "-", speed = "-", speedC = "-", theirPeak = "-", memory = "-",
                    theirBytes = "-";
        if (lvFontConv && row.lvFontConvReads) {
            const Measure theirs =
                best({*node, *lvFontConv, "--font", row.font, "--size", size, "--bpp", "1",
                      "--format", "bin", "--no-compress", "--symbols", symbols, "-o", lvFont},
                     log, 3);
            theirTime = milliseconds(theirs.seconds);
            speed = times(theirs.seconds / ours.seconds);
            speedC = times(theirs.seconds / oursC.seconds);
            theirPeak = megabytes(theirs.peakKiB);
            memory = part(static_cast<double>(theirs.peakKiB) /
                          static_cast<double>(std::max(ours.peakKiB, oursC.peakKiB)));
            theirBytes = std::to_string(std::filesystem::file_size(lvFont));
        }
        std::printf(
            "%-28s %4d %10s %10s %10s %12s %8s %8s %10s %10s %10s %8s %10ju %10s\n", name.c_str(),
            row.sizePx, milliseconds(ours.seconds).c_str(), milliseconds(ours.cpuSeconds).c_str(),
            milliseconds(oursC.seconds).c_str(), theirTime.c_str(), speed.c_str(), speedC.c_str(),
            megabytes(ours.peakKiB).c_str(), megabytes(oursC.peakKiB).c_str(), theirPeak.c_str(),
            memory.c_str(), static_cast<std::uintmax_t>(std::filesystem::file_size(image)),
            theirBytes.c_str());
        if (row.sizePx == 16) {
            const Measure decoded = best({quelmarFont, "--decode", image, "--all-gb2312", "--cell",
                                          "16x16", "-o", (folder / "glyphs.txt").string(),
                                          "--preview", (folder / "sheet.png").string()},
                                         log, 7);
            std::printf("  --decode of its image (%ju bytes) to the glyphs and their sheet: %s "
                        "(cpu %s, RSS %s)\n",
                        static_cast<std::uintmax_t>(std::filesystem::file_size(image)),
                        milliseconds(decoded.seconds).c_str(),
                        milliseconds(decoded.cpuSeconds).c_str(),
                        megabytes(decoded.peakKiB).c_str());
        }
        std::fflush(stdout);
    }
    std::puts("speed: lv_font_conv's time over quelmar-font's; memory: quelmar-font's larger "
              "peak as a part of lv_font_conv's");
    std::filesystem::remove_all(folder);
    return 0;
}
