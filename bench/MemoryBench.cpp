// The peak resident memory of the console programs where the number or the
// size of their inputs could make it grow: each row one run of a child
// process, its peak from getrusage, and the target it is held to, printed
// with whether it is met and never failed on. The bench makes its inputs
// itself (zlib at its best, as gzip -9 and a PNG encoder make them):
// - 24 pictures of 4096 x 4096 zeros (a grey PNG of some 16 KB each, each
//   within the default --max-pixels) in rgb888: under 320 MiB, a bound set by
//   the largest picture alone (4 bytes each of its pixels, 64 MiB, is the
//   least a picture of it takes), not by their number;
// - quelmar-font --all-gb2312 --cell 256x256: under 300 MiB;
// - a .pcf.gz of 1 MB of zeros (a GiB unpacked), as --font and as
//   --half-font: refused within the unpacking's cap of 256 MiB, plus 64 MiB;
// - --max-pixels 18446744073709551615 --size 65535x65535 on an 8 x 8
//   picture: refused before the box is allocated, under 64 MiB;
// - with libjpeg, a phone's photo of 8000 x 6000 (48 megapixels, within the
//   default --max-pixels) to rgb565 in a 240 x 320 box: under four times its
//   decoded pixels (4 bytes each, 732 MiB), as image_program_bench holds a
//   photo to.
// - a GIF of 500 frames of 320 x 240 (each frame's composed pixels 300 KiB,
//   150 MiB in all) to mono and to rgb565: under 32 MiB, a bound set by a
//   frame or two, not by the number of frames.
// Each child runs under an address-space limit of 8 GiB, so that a program
// that would take the machine's memory fails there instead.
//
// Usage: memory_bench QUELMAR_IMAGE QUELMAR_FONT

#include "bench/ChildProcess.h"
#include "tests/images/PictureFiles.h"

#include <sys/resource.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// After <cstdio>: jpeglib.h takes FILE from it.
#ifdef QUELMAR_BENCH_LIBJPEG
#include <jpeglib.h>
#endif

namespace {

constexpr int kPictures = 24;
constexpr int kSide = 4096;
constexpr long kMebibyte = 1024; // in KiB
constexpr std::uint64_t kAddressSpace = std::uint64_t{8} << 30;

std::string contentsOf(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool writeFile(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

void appendBigEndian(std::string &to, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        to += static_cast<char>(value >> shift & 0xFF);
    }
}

void appendChunk(std::string &png, const char *type, const std::string &data) {
    appendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    png += typed;
    appendBigEndian(
        png, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef *>(typed.data()),
                                              static_cast<uInt>(typed.size()))));
}

// zlib's best over `zeros` zeros, as a zlib stream (PNG's) or a gzip file,
// a MiB at a time: a child's peak memory starts from this process's own, so
// the bench never holds much.
std::string deflatedZeros(std::size_t zeros, bool gzip) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 31 : 15, 9, Z_DEFAULT_STRATEGY);
    std::vector<Bytef> input(std::size_t{1} << 20), output(std::size_t{1} << 20);
    std::string packed;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        const std::size_t now = std::min(zeros, input.size());
        zeros -= now;
        stream.next_in = input.data();
        stream.avail_in = static_cast<uInt>(now);
        do {
            stream.next_out = output.data();
            stream.avail_out = static_cast<uInt>(output.size());
            status = deflate(&stream, zeros == 0 ? Z_FINISH : Z_NO_FLUSH);
            packed.append(reinterpret_cast<const char *>(output.data()),
                          output.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return packed;
}

// A grey PNG of zeros: every row its filter byte 0 and its black pixels.
std::string blackPng(int width, int height) {
    std::string png("\x89PNG\r\n\x1A\n", 8);
    std::string header;
    appendBigEndian(header, static_cast<std::uint32_t>(width));
    appendBigEndian(header, static_cast<std::uint32_t>(height));
    header +=
        std::string("\x08\x00\x00\x00\x00", 5); // 8 bits, grey, deflate, no filter, no interlace
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT",
                deflatedZeros(
                    static_cast<std::size_t>(width + 1) * static_cast<std::size_t>(height), false));
    appendChunk(png, "IEND", "");
    return png;
}

#ifdef QUELMAR_BENCH_LIBJPEG
constexpr int kPhotoWidth = 8000;
constexpr int kPhotoHeight = 6000;

// A photo-like JPEG, smooth gradients with noise, written a row at a time
// so that the bench holds one row: a child's peak starts from its parent's.
bool writePhotoJpeg(const std::string &path) {
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    jpeg_compress_struct compress{};
    jpeg_error_mgr errors{};
    compress.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compress);
    jpeg_stdio_dest(&compress, file);
    compress.image_width = kPhotoWidth;
    compress.image_height = kPhotoHeight;
    compress.input_components = 3;
    compress.in_color_space = JCS_RGB;
    jpeg_set_defaults(&compress);
    jpeg_set_quality(&compress, 85, TRUE);
    jpeg_start_compress(&compress, TRUE);
    std::vector<JSAMPLE> row(std::size_t{kPhotoWidth} * 3);
    std::uint32_t state = 12345;
    while (compress.next_scanline < compress.image_height) {
        const auto y = static_cast<int>(compress.next_scanline);
        for (int x = 0; x < kPhotoWidth; ++x) {
            state = state * 1103515245u + 12345u;
            const int noise = static_cast<int>(state >> 28) - 8;
            const int values[3] = {x * 255 / kPhotoWidth, y * 255 / kPhotoHeight,
                                   (x + y) * 255 / (kPhotoWidth + kPhotoHeight)};
            for (int c = 0; c < 3; ++c) {
                row[static_cast<std::size_t>(x * 3 + c)] =
                    static_cast<JSAMPLE>(std::clamp(values[c] + noise, 0, 255));
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&compress, rows, 1);
    }
    jpeg_finish_compress(&compress);
    jpeg_destroy_compress(&compress);
    return std::fclose(file) == 0;
}
#endif

// The gzip file of zeros that comes to about `packedBytes`: deflate folds
// some 1030 zeros into a byte.
std::string gzipOfZeros(std::size_t packedBytes) {
    return deflatedZeros(packedBytes * 1030, true);
}

// One run under the address-space limit, its standard output to the file.
ChildRun runLimited(const std::vector<std::string> &command, const std::string &output,
                    const std::string &errors) {
    rlimit before{};
    getrlimit(RLIMIT_AS, &before);
    rlimit limited = before;
    limited.rlim_cur = std::min<rlim_t>(before.rlim_max, kAddressSpace);
    setrlimit(RLIMIT_AS, &limited); // inherited by the child
    const ChildRun run = runChild(command, output, errors);
    setrlimit(RLIMIT_AS, &before);
    return run;
}

struct Row {
    std::string name;
    std::vector<std::string> command;
    long targetKiB;
    bool refused; // the run is to fail, with a message
};

std::string mebibytes(long kiB) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(kiB) / 1024);
    return text;
}

// The first line a program said, for the table.
std::string firstLine(const std::string &text) {
    const std::string line = text.substr(0, text.find('\n'));
    return line.size() > 110 ? line.substr(0, 107) + "..." : line;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fputs("usage: memory_bench QUELMAR_IMAGE QUELMAR_FONT\n", stderr);
        return 2;
    }
    const std::string image = argv[1];
    const std::string font = argv[2];
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("memory-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto at = [&folder](const std::string &name) { return (folder / name).string(); };

    std::vector<std::string> pictures;
    const std::string black = blackPng(kSide, kSide);
    for (int i = 0; i < kPictures; ++i) {
        pictures.push_back(at("black" + std::to_string(i) + ".png"));
        writeFile(pictures.back(), black);
    }
    writeFile(at("small.png"), blackPng(8, 8));
    std::vector<RunFrame> longFrames;
    for (int i = 0; i < 500; ++i) {
        longFrames.push_back({0, 0, 320, 240, static_cast<std::uint8_t>(i % 4)});
    }
    writeFile(at("long.gif"), runFramesGif(320, 240, {kRed, kGreen, kBlue, kWhite}, longFrames));
    const std::string bomb = gzipOfZeros(1'000'000);
    writeFile(at("zeros.pcf.gz"), bomb);
    std::printf("inputs: %d PNGs of %dx%d zeros, %zu bytes each; a .pcf.gz of %zu bytes\n",
                kPictures, kSide, kSide, black.size(), bomb.size());

    const std::array<const char *, 3> fonts{
        "/usr/share/fonts/X11/misc/unifont.pcf.gz", "/usr/share/fonts/truetype/unifont/unifont.ttf",
        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"};
    std::string gbFont;
    for (const char *path : fonts) {
        if (std::filesystem::exists(path)) {
            gbFont = path;
            break;
        }
    }

    std::vector<Row> rows;
    std::vector<std::string> many{image, "--format", "rgb888", "-o", at("pictures.c")};
    many.insert(many.end(), pictures.begin(), pictures.end());
    rows.push_back(
        {"quelmar-image, 24 pictures of 4096x4096, rgb888", many, 320 * kMebibyte, false});
    if (!gbFont.empty()) {
        rows.push_back({"quelmar-font --all-gb2312 --cell 256x256",
                        {font, "--font", gbFont, "--size", "16", "--all-gb2312", "--missing",
                         "blank", "--crop", "--cell", "256x256", "-o", at("font.c")},
                        300 * kMebibyte,
                        false});
        rows.push_back({"quelmar-font, 1 MB .pcf.gz of zeros as --half-font",
                        {font, "--font", gbFont, "--size", "16", "--half-font", at("zeros.pcf.gz"),
                         "-o", at("half.c"), at("text.txt")},
                        (256 + 64) * kMebibyte,
                        true});
    } else {
        std::puts("note: no GB 2312 font (xfonts-unifont or fonts-droid-fallback): the font rows "
                  "but the bomb as --font are left out");
    }
    writeFile(at("text.txt"), "中文\n");
    rows.push_back(
        {"quelmar-font, 1 MB .pcf.gz of zeros as --font",
         {font, "--font", at("zeros.pcf.gz"), "--size", "16", "-o", at("bomb.c"), at("text.txt")},
         (256 + 64) * kMebibyte,
         true});
    rows.push_back({"quelmar-image --max-pixels 2^64-1 --size 65535x65535, 8x8",
                    {image, "--max-pixels", "18446744073709551615", "--size", "65535x65535", "-o",
                     at("box.c"), at("small.png")},
                    64 * kMebibyte,
                    true});

#ifdef QUELMAR_BENCH_LIBJPEG
    if (writePhotoJpeg(at("photo.jpg"))) {
        const long decodedKiB = long{kPhotoWidth} * kPhotoHeight * 4 / 1024;
        rows.push_back({"quelmar-image, a 48 MP JPEG photo to rgb565 240x320",
                        {image, "--format", "rgb565", "--size", "240x320", "--resize", "fill", "-o",
                         at("photo.c"), at("photo.jpg")},
                        4 * decodedKiB,
                        false});
    } else {
        std::puts("note: the photo could not be written: its row is left out");
    }
#else
    std::puts("note: built without libjpeg (libjpeg-dev): the 48 MP photo's row is left out");
#endif
    rows.push_back({"quelmar-image, GIF of 500 frames of 320x240, mono",
                    {image, "-o", at("long.c"), at("long.gif")},
                    32 * kMebibyte,
                    false});
    rows.push_back({"quelmar-image, GIF of 500 frames of 320x240, rgb565",
                    {image, "--format", "rgb565", "-o", at("long565.c"), at("long.gif")},
                    32 * kMebibyte,
                    false});

    std::printf("%-58s %12s %12s %6s  %s\n", "row", "peak", "target", "met", "exit / message");
    bool allMet = true;
    for (const Row &row : rows) {
        const ChildRun run = runLimited(row.command, "/dev/null", at("stderr.txt"));
        const bool asMeant = run.succeeded != row.refused;
        const bool met = asMeant && run.peakKiB < row.targetKiB;
        allMet = allMet && met;
        const std::string said = firstLine(contentsOf(at("stderr.txt")));
        std::printf("%-58s %12s %12s %6s  %s%s\n", row.name.c_str(), mebibytes(run.peakKiB).c_str(),
                    mebibytes(row.targetKiB).c_str(), met ? "yes" : "NO",
                    run.succeeded ? "exit 0" : "failed: ", run.succeeded ? "" : said.c_str());
        std::fflush(stdout);
    }
    std::puts(allMet ? "every target met" : "some target not met");
    std::filesystem::remove_all(folder);
    return 0;
}
