// quelmar-image beside ImageMagick and Pillow doing the same work, in one
// run: a 240 × 320 photo-like PNG to rgb565 and to mono with Floyd–Steinberg,
// the same photo as a JPEG and as a BMP to rgb565, and a 128 × 64 GIF of 100
// frames to mono. ImageMagick writes a C header as quelmar-image writes a C
// file (convert IN h:OUT, with -dither FloydSteinberg -monochrome for the
// dithered mono, -coalesce +dither -monochrome for the animation); without
// ImageMagick its column is left out. Then, quelmar-image and the decoder
// alone, a hostile progressive JPEG of 6,000 repeated scans, and
// quelmar-image alone, a GIF of 200 frames of 65535 × 256 on an 8 × 8 screen
// (2 MB, 16.7 million pixels a frame of which 64 are shown). For each: the
// best wall time of several runs of each process, its processor time and its
// peak resident memory, and the same for the decoder alone on the same file,
// as the program uses it (the picture core's readPicture: libpng,
// libjpeg-turbo, its own BMP reader, giflib) in a process of this bench's
// own. The bench makes its inputs itself: the photo by stb_image_write,
// libjpeg and by hand, smooth gradients with noise; the animation by giflib,
// a ball crossing bars; the hostile files byte by byte.
//
// Targets, printed with whether each is met and never failed on: at most 1.5
// times the decoder alone, at least 5 times faster than ImageMagick, and the
// memory the program takes for the picture (its peak above the peak of its
// own --help) under four times the decoded pixels (4 bytes a pixel, every
// frame).
//
// Usage: image_program_bench QUELMAR_IMAGE
//        image_program_bench --decode FILE   (the decoder alone, as timed)

#include "bench/ChildProcess.h"
#include "bench/SamplePictures.h"
#include "images/PictureReading.h"
#include "tests/images/PictureFiles.h"

#include <gif_lib.h>
#include <unistd.h>

// libjpeg's header needs the size types and FILE declared before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace {

using sample_pictures::kGifFrames;
using sample_pictures::kGifHeight;
using sample_pictures::kGifWidth;
using sample_pictures::kPhotoHeight;
using sample_pictures::kPhotoWidth;
using sample_pictures::photoPixels;
using sample_pictures::writeAnimation;
using sample_pictures::writeFile;

std::string contentsOf(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The decoder alone: the file read whole, as the program reads it, then
// the picture core's reading, every frame of a GIF. Exits 0 once decoded, 1
// when refused.
int decodeOnly(const std::string &path) {
    const std::string bytes = contentsOf(path);
    DecodedPicture picture;
    return readPicture(bytes, {}, &picture, nullptr) ? 0 : 1;
}

bool writePhoto(const std::string &path, const std::vector<std::uint8_t> &rgb) {
    std::vector<std::uint8_t> png;
    const auto append = [](void *context, void *data, int size) {
        const auto *bytes = static_cast<const std::uint8_t *>(data);
        auto &sink = *static_cast<std::vector<std::uint8_t> *>(context);
        sink.insert(sink.end(), bytes, bytes + size);
    };
    if (stbi_write_png_to_func(append, &png, kPhotoWidth, kPhotoHeight, 3, rgb.data(),
                               kPhotoWidth * 3) == 0) {
        return false;
    }
    return writeFile(path, png.data(), png.size());
}

// Baseline, quality 90, 4:2:0, as cameras and editors save photos.
bool writeJpegPhoto(const std::string &path, const std::vector<std::uint8_t> &rgb) {
    jpeg_compress_struct compress{};
    jpeg_error_mgr errors{};
    compress.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compress);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&compress, &buffer, &size);
    compress.image_width = kPhotoWidth;
    compress.image_height = kPhotoHeight;
    compress.input_components = 3;
    compress.in_color_space = JCS_RGB;
    jpeg_set_defaults(&compress);
    jpeg_set_quality(&compress, 90, TRUE);
    jpeg_start_compress(&compress, TRUE);
    while (compress.next_scanline < compress.image_height) {
        JSAMPROW row[] = {const_cast<JSAMPLE *>(rgb.data()) +
                          std::size_t{compress.next_scanline} * kPhotoWidth * 3};
        jpeg_write_scanlines(&compress, row, 1);
    }
    jpeg_finish_compress(&compress);
    jpeg_destroy_compress(&compress);
    const bool written = writeFile(path, buffer, size);
    std::free(buffer);
    return written;
}

void putLittle(std::string &out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
    }
}

// 24 bits a pixel, BI_RGB, bottom up, as Paint saves it.
bool writeBmpPhoto(const std::string &path, const std::vector<std::uint8_t> &rgb) {
    const std::uint32_t stride = (kPhotoWidth * 3 + 3) / 4 * 4;
    const std::uint32_t imageSize = stride * kPhotoHeight;
    std::string out = "BM";
    for (const auto &[value, bytes] :
         std::vector<std::pair<std::uint32_t, int>>{{54 + imageSize, 4},
                                                    {0, 4},
                                                    {54, 4},
                                                    {40, 4},
                                                    {kPhotoWidth, 4},
                                                    {kPhotoHeight, 4},
                                                    {1, 2},
                                                    {24, 2},
                                                    {0, 4},
                                                    {imageSize, 4},
                                                    {2835, 4},
                                                    {2835, 4},
                                                    {0, 4},
                                                    {0, 4}}) {
        putLittle(out, value, bytes);
    }
    for (int y = kPhotoHeight - 1; y >= 0; --y) {
        std::string line;
        for (int x = 0; x < kPhotoWidth; ++x) {
            const std::uint8_t *p = &rgb[static_cast<std::size_t>((y * kPhotoWidth + x) * 3)];
            line += {static_cast<char>(p[2]), static_cast<char>(p[1]), static_cast<char>(p[0])};
        }
        line.resize(stride, '\0');
        out += line;
    }
    return writeFile(path, out.data(), out.size());
}

// The coded data of an AC scan that ends the band of every one of blocks
// blocks: EOB14's code 0, then 14 one bits (a run of 32,767 blocks), as many
// times as it takes, padded with one bits, each 0xFF byte stuffed.
std::string endOfBandRuns(std::size_t blocks) {
    std::string data;
    unsigned byte = 0;
    int bits = 0;
    const auto put = [&](unsigned bit) {
        byte = byte << 1 | bit;
        if (++bits == 8) {
            data.push_back(static_cast<char>(byte));
            if (byte == 0xFF) {
                data.push_back('\0');
            }
            byte = 0;
            bits = 0;
        }
    };
    for (std::size_t left = blocks; left > 0; left -= std::min<std::size_t>(left, 32767)) {
        put(0);
        for (int i = 0; i < 14; ++i) {
            put(1);
        }
    }
    while (bits != 0) {
        put(1);
    }
    return data;
}

// A 4096 x 4096 grey progressive JPEG, as many pixels as --max-pixels allows
// unless told: its DC scan, then the same AC scan 6,000 times, each ending
// the band of every block. Each scan is some 30 bytes, and each makes a
// decoder walk all 262,144 blocks again.
bool writeRepeatedScansJpeg(const std::string &path) {
    const auto bytes = [](std::initializer_list<int> values) {
        std::string out;
        for (const int value : values) {
            out.push_back(static_cast<char>(value));
        }
        return out;
    };
    constexpr std::size_t kBlocks = 512 * 512;
    std::string out = bytes({0xFF, 0xD8, 0xFF, 0xDB, 0, 67, 0}) + std::string(64, '\x01');
    out += bytes({0xFF, 0xC2, 0, 11, 8, 0x10, 0, 0x10, 0, 1, 1, 0x11, 0});
    // One code of 1 bit each: DC difference 0, and EOB14 (0xE0).
    out += bytes({0xFF, 0xC4, 0, 20, 0x00, 1}) + std::string(15, '\0') + bytes({0x00});
    out += bytes({0xFF, 0xC4, 0, 20, 0x10, 1}) + std::string(15, '\0') + bytes({0xE0});
    out += bytes({0xFF, 0xDA, 0, 8, 1, 1, 0x00, 0, 0, 0x00}) + std::string(kBlocks / 8, '\0');
    const std::string acBits = endOfBandRuns(kBlocks);
    for (int scan = 0; scan < 6000; ++scan) {
        out += bytes({0xFF, 0xDA, 0, 8, 1, 1, 0x00, 1, 63, 0x00}) + acBits;
    }
    out += bytes({0xFF, 0xD9});
    return writeFile(path, out.data(), out.size());
}

struct Measure {
    double seconds;
    double cpuSeconds;
    long peakKiB;
    bool refused = false;
};

// The best wall time of the runs, its processor time, and the largest peak;
// nothing if a run failed, with what it said, unless every outcome counts
// (a hostile file), where refused says whether the runs refused it. A first
// run, not counted, brings the program and its files into the cache.
std::optional<Measure> best(const std::vector<std::string> &command, const std::string &log,
                            int runs, bool anyOutcome = false) {
    Measure result{1e9, 0, 0};
    for (int run = anyOutcome ? 0 : -1; run < runs; ++run) {
        const ChildRun once = runChild(command, "/dev/null", log);
        result.refused = !once.succeeded;
        if (!once.succeeded && !anyOutcome) {
            std::printf("note: %s failed: %s\n", command[0].c_str(), contentsOf(log).c_str());
            return std::nullopt;
        }
        if (run < 0) {
            continue;
        }
        if (once.seconds < result.seconds) {
            result.seconds = once.seconds;
            result.cpuSeconds = once.cpuSeconds;
        }
        result.peakKiB = std::max(result.peakKiB, once.peakKiB);
    }
    return result;
}

// ImageMagick's own program: Debian names ImageMagick 6's convert-im6.q16
// (convert is a link to it), ImageMagick 7's is magick. A convert of another
// kind first on PATH is not taken for it: it must say it is ImageMagick.
std::optional<std::vector<std::string>> findImageMagick(const std::string &log) {
    if (const auto magick = findOnPath("magick")) {
        return std::vector<std::string>{*magick, "convert"};
    }
    if (const auto convert = findOnPath("convert-im6.q16")) {
        return std::vector<std::string>{*convert};
    }
    if (const auto convert = findOnPath("convert")) {
        runChild({*convert, "-version"}, log, "/dev/null");
        if (contentsOf(log).find("ImageMagick") != std::string::npos) {
            return std::vector<std::string>{*convert};
        }
    }
    return std::nullopt;
}

// A Python that imports PIL: Debian's python3-pil is for /usr/bin/python3,
// which another python3 first on PATH may not see.
std::optional<std::string> findPillow(const std::string &log) {
    std::vector<std::string> pythons{"/usr/bin/python3"};
    if (const auto onPath = findOnPath("python3")) {
        pythons.push_back(*onPath);
    }
    for (const std::string &python : pythons) {
        if (access(python.c_str(), X_OK) == 0 &&
            runChild({python, "-c", "import PIL"}, "/dev/null", log).succeeded) {
            return python;
        }
    }
    return std::nullopt;
}

std::string field(const char *format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string mebibytes(long kiB) {
    return field("%.1f MiB", static_cast<double>(kiB) / 1024);
}

void printRow(const char *tool, const std::optional<Measure> &measure) {
    if (!measure) {
        std::printf("  %-34s %10s %10s %10s\n", tool, "-", "-", "-");
        return;
    }
    std::printf("  %-34s %10s %10s %10s\n", tool, field("%.1f ms", measure->seconds * 1e3).c_str(),
                field("%.1f ms", measure->cpuSeconds * 1e3).c_str(),
                mebibytes(measure->peakKiB).c_str());
}

const char *verdict(bool met) {
    return met ? "met" : "NOT met";
}

struct Task {
    std::string title;
    std::string input;
    std::vector<std::string> quelmarOptions;
    std::vector<std::string> imageMagickOptions; // between the input and the output
    std::string imageMagickOutput;
    std::string pillowScript; // sys.argv[1] the input, sys.argv[2] the output
    std::uint64_t decodedBytes;
    bool hostile = false; // every run timed, whether it refuses the file or not
};

} // namespace

int main(int argc, char **argv) {
    if (argc == 3 && std::string(argv[1]) == "--decode") {
        return decodeOnly(argv[2]);
    }
    if (argc != 2) {
        std::fputs("usage: image_program_bench QUELMAR_IMAGE\n", stderr);
        return 2;
    }
    const std::string quelmarImage = argv[1];
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("image-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string photo = (folder / "photo.png").string();
    const std::string jpegPhoto = (folder / "photo.jpg").string();
    const std::string bmpPhoto = (folder / "photo.bmp").string();
    const std::string animation = (folder / "animation.gif").string();
    const std::string repeatedScans = (folder / "repeated-scans.jpg").string();
    const std::string log = (folder / "stderr.txt").string();
    const std::string output = (folder / "out").string();
    const std::vector<std::uint8_t> rgb = photoPixels();
    if (!writePhoto(photo, rgb) || !writeJpegPhoto(jpegPhoto, rgb) ||
        !writeBmpPhoto(bmpPhoto, rgb) || !writeAnimation(animation) ||
        !writeRepeatedScansJpeg(repeatedScans)) {
        std::fputs("could not write the bench's pictures\n", stderr);
        return 1;
    }

    const std::optional<std::vector<std::string>> imageMagick = findImageMagick(log);
    if (!imageMagick) {
        std::puts("note: no ImageMagick (magick, convert-im6.q16 or convert; Debian's "
                  "imagemagick): its rows are left out");
    }
    const std::optional<std::string> python = findPillow(log);
    if (!python) {
        std::puts("note: no Python with Pillow (Debian's python3-pil): its rows are left out");
    }

    const std::uint64_t photoBytes = std::uint64_t{kPhotoWidth} * kPhotoHeight * 4;
    const std::uint64_t animationBytes = std::uint64_t{kGifWidth} * kGifHeight * 4 * kGifFrames;
    const std::string pillowOpen = "import sys\nfrom PIL import Image, ImageMath, ImageSequence\n"
                                   "picture = Image.open(sys.argv[1])\n";
    const std::string pillowRgb565 =
        pillowOpen + "r, g, b = [c.convert('I') for c in picture.convert('RGB').split()]\n"
                     "value = ImageMath.eval('(r >> 3 << 11) | (g >> 2 << 5) | (b >> 3)', "
                     "r=r, g=g, b=b)\n"
                     "open(sys.argv[2], 'wb').write(value.tobytes('raw', 'I;16B'))\n";
    std::vector<Task> tasks{
        {"240x320 photo-like PNG to rgb565",
         photo,
         {"--format", "rgb565"},
         {},
         "h:" + output + ".h",
         pillowRgb565,
         photoBytes},
        {"240x320 photo-like JPEG to rgb565",
         jpegPhoto,
         {"--format", "rgb565"},
         {},
         "h:" + output + ".h",
         pillowRgb565,
         photoBytes},
        {"240x320 photo-like BMP to rgb565",
         bmpPhoto,
         {"--format", "rgb565"},
         {},
         "h:" + output + ".h",
         pillowRgb565,
         photoBytes},
        {"240x320 photo-like PNG to mono, Floyd-Steinberg",
         photo,
         {"--dither", "floyd-steinberg"},
         {"-dither", "FloydSteinberg", "-monochrome"},
         "h:" + output + ".h",
         pillowOpen +
             "open(sys.argv[2], 'wb').write(picture.convert('L').convert('1').tobytes())\n",
         photoBytes},
        {"128x64 GIF of 100 frames to mono",
         animation,
         {},
         {"-coalesce", "+dither", "-monochrome"},
         "h:" + output + ".h",
         pillowOpen + "out = open(sys.argv[2], 'wb')\n"
                      "for frame in ImageSequence.Iterator(picture):\n"
                      "    out.write(frame.convert('L').convert('1', "
                      "dither=Image.Dither.NONE).tobytes())\n",
         animationBytes},
    };
    // quelmar-image and the decoder alone only, each run timed whether it
    // refuses the file or decodes it; a decoder that walks every scan takes
    // seconds a run.
    tasks.push_back({"4096x4096 progressive JPEG of 6,000 repeated scans",
                     repeatedScans,
                     {},
                     {},
                     {},
                     {},
                     std::uint64_t{4096} * 4096 * 4,
                     true});

    constexpr int kOurRuns = 15;
    constexpr int kTheirRuns = 5;
    constexpr int kHostileRuns = 2;
    const std::optional<Measure> idle = best({quelmarImage, "--help"}, log, kOurRuns);
    std::printf("quelmar-image best of %d runs, the decoder alone best of %d, ImageMagick and "
                "Pillow best of %d; cores: %ld\n",
                kOurRuns, kOurRuns, kTheirRuns, sysconf(_SC_NPROCESSORS_ONLN));
    printRow("quelmar-image --help (idle)", idle);
    std::printf("  %-34s %10s %10s %10s\n", "", "wall", "cpu", "peak RSS");
    for (const Task &task : tasks) {
        std::printf("%s\n", task.title.c_str());
        std::vector<std::string> toC{quelmarImage};
        toC.insert(toC.end(), task.quelmarOptions.begin(), task.quelmarOptions.end());
        std::vector<std::string> toBinary = toC;
        toC.insert(toC.end(), {"-o", output + ".c", task.input});
        toBinary.insert(toBinary.end(), {"--binary", output + ".bin", task.input});
        const int runs = task.hostile ? kHostileRuns : kOurRuns;
        const std::optional<Measure> ours = best(toC, log, runs, task.hostile);
        const std::optional<Measure> oursBinary = best(toBinary, log, runs, task.hostile);
        const std::optional<Measure> decoder =
            best({self, "--decode", task.input}, log, runs, task.hostile);
        std::optional<Measure> theirs;
        if (imageMagick && !task.hostile) {
            std::vector<std::string> command = *imageMagick;
            command.push_back(task.input);
            command.insert(command.end(), task.imageMagickOptions.begin(),
                           task.imageMagickOptions.end());
            command.push_back(task.imageMagickOutput);
            theirs = best(command, log, kTheirRuns);
        }
        std::optional<Measure> pillow;
        if (python && !task.hostile) {
            pillow = best({*python, "-c", task.pillowScript, task.input, output + ".raw"}, log,
                          kTheirRuns);
        }
        printRow("quelmar-image -o C file", ours);
        printRow("quelmar-image --binary", oursBinary);
        printRow(task.input.ends_with(".gif")   ? "decoder alone (giflib)"
                 : task.input.ends_with(".png") ? "decoder alone (libpng)"
                 : task.input.ends_with(".bmp") ? "decoder alone (own BMP reader)"
                                                : "decoder alone (libjpeg-turbo)",
                 decoder);
        printRow("ImageMagick", theirs);
        printRow("Pillow", pillow);
        if (ours && task.hostile) {
            std::printf("  quelmar-image %s it\n", ours->refused ? "refused" : "decoded");
        }
        if (!ours || task.hostile) {
            std::fflush(stdout);
            continue;
        }
        if (decoder) {
            const double ratio = ours->seconds / decoder->seconds;
            std::printf("  time over the decoder alone: %.2fx (target at most 1.5x): %s\n", ratio,
                        verdict(ratio <= 1.5));
        }
        if (theirs) {
            const double ratio = theirs->seconds / ours->seconds;
            std::printf("  ImageMagick's time over quelmar-image's: %.1fx (target at least 5x): "
                        "%s\n",
                        ratio, verdict(ratio >= 5));
        }
        if (pillow) {
            std::printf("  Pillow's time over quelmar-image's: %.1fx\n",
                        pillow->seconds / ours->seconds);
        }
        if (idle) {
            const long taken =
                std::max(ours->peakKiB, oursBinary ? oursBinary->peakKiB : 0L) - idle->peakKiB;
            const double ratio =
                static_cast<double>(taken) * 1024 / static_cast<double>(task.decodedBytes);
            std::printf("  memory above idle: %s, %.2fx the decoded pixels' %s (target under 4x): "
                        "%s\n",
                        mebibytes(taken).c_str(), ratio,
                        mebibytes(static_cast<long>(task.decodedBytes / 1024)).c_str(),
                        verdict(ratio < 4));
        }
        std::fflush(stdout);
    }
    // Decoded whole, as giflib decodes it, this file took 10 s; clipped, it
    // is worth a few milliseconds.
    const std::string wide = (folder / "wide.gif").string();
    std::vector<RunFrame> frames;
    for (int i = 0; i < 200; ++i) {
        frames.push_back({i % 10, i % 3, 65535, 256, static_cast<std::uint8_t>(i % 4)});
    }
    const std::string wideGif = runFramesGif(8, 8, {kRed, kGreen, kBlue, kWhite}, frames);
    std::ofstream(wide, std::ios::binary)
        .write(wideGif.data(), static_cast<std::streamsize>(wideGif.size()));
    std::printf("200 frames of 65535x256 on an 8x8 screen, %zu bytes, to mono\n", wideGif.size());
    const std::optional<Measure> clipped = best({quelmarImage, "-o", output + ".c", wide}, log, 5);
    printRow("quelmar-image -o C file", clipped);
    if (clipped) {
        std::printf("  well under a second (target under 0.25 s): %s\n",
                    verdict(clipped->seconds < 0.25));
    }
    std::filesystem::remove_all(folder);
    return 0;
}
