#include "images/PngDecoding.h"

#include "images/FileBytes.h"

#include <png.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using file_bytes::bigEndian32;

constexpr png_uint_32 kMostAncillaryChunks = 100;
constexpr png_alloc_size_t kMostChunkBytes = 8 * 1024 * 1024;

struct Size {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};

struct ChunkWalk {
    std::optional<Size> size; // IHDR's, where it is the first chunk
    bool truncated = false;
};

// The signature, then chunks of length, type, data and CRC up to IEND. A
// length past 2^31 - 1 is left for libpng to name.
ChunkWalk walkChunks(std::string_view bytes) {
    ChunkWalk walk;
    if (bytes.size() >= 24 && bigEndian32(bytes, 8) == 13 && bytes.substr(12, 4) == "IHDR") {
        walk.size = Size{bigEndian32(bytes, 16), bigEndian32(bytes, 20)};
    }
    std::size_t at = 8;
    for (;;) {
        if (bytes.size() - at < 8) {
            walk.truncated = true;
            return walk;
        }
        const std::uint64_t length = bigEndian32(bytes, at);
        if (length > 0x7FFF'FFFF) {
            return walk;
        }
        if (bytes.size() - at - 8 < length + 4) {
            walk.truncated = true;
            return walk;
        }
        const std::string_view type = bytes.substr(at + 4, 4);
        at += 12 + static_cast<std::size_t>(length);
        if (type == "IEND") {
            return walk;
        }
    }
}

// What libpng's callbacks share with the steps below. Nothing in it has a
// destructor: libpng leaves an error by longjmp, past every frame between
// the failing call and the step's setjmp.
struct PngRun {
    const unsigned char *data = nullptr;
    std::size_t size = 0;
    std::size_t at = 0;
    bool ranDry = false;
    char reason[200] = {};
};

PngRun *runOf(png_structp png) {
    return static_cast<PngRun *>(png_get_error_ptr(png));
}

void readFromMemory(png_structp png, png_bytep into, std::size_t count) {
    PngRun *run = runOf(png);
    if (run->size - run->at < count) {
        run->ranDry = true;
        png_error(png, "the file ends inside the picture");
    }
    std::memcpy(into, run->data + run->at, count);
    run->at += count;
}

void keepError(png_structp png, png_const_charp message) {
    std::snprintf(runOf(png)->reason, sizeof runOf(png)->reason, "%s", message);
    png_longjmp(png, 1);
}

// Warnings (a CRC error in a skipped chunk, a profile that does not match)
// leave the pixels as they are.
void ignoreWarning(png_structp, png_const_charp) {}

// The ancillary chunks that change the pixels; libpng skips the others.
constexpr png_byte kReadChunks[] = "tRNS";

// The steps that call libpng, each with its own setjmp and nothing with a
// destructor in its frame.
bool readHeaderSteps(png_structp png, png_infop info, png_uint_32 mostSide) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_read_fn(png, nullptr, readFromMemory);
    png_set_user_limits(png, mostSide, mostSide);
    png_set_chunk_cache_max(png, kMostAncillaryChunks);
    png_set_chunk_malloc_max(png, kMostChunkBytes);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT, kReadChunks, 1);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return true;
}

bool readRowsSteps(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

class PngReader {
public:
    explicit PngReader(PngRun &run)
        : m_png(png_create_read_struct(PNG_LIBPNG_VER_STRING, &run, keepError, ignoreWarning)),
          m_info(m_png != nullptr ? png_create_info_struct(m_png) : nullptr) {}
    ~PngReader() {
        png_destroy_read_struct(&m_png, m_info != nullptr ? &m_info : nullptr, nullptr);
    }
    PngReader(const PngReader &) = delete;
    PngReader &operator=(const PngReader &) = delete;

    png_structp png() const { return m_png; }
    png_infop info() const { return m_info; }

private:
    png_structp m_png;
    png_infop m_info;
};

bool fail(PictureError *error, PictureError failure) {
    if (error != nullptr) {
        *error = std::move(failure);
    }
    return false;
}

PictureError tooManyPixels(const Size &size, std::uint64_t limit) {
    return tooManyPixelsError(PictureFormat::png, size.width, size.height, limit);
}

// libpng's words, its first letter small where the second is too ("Not
// enough image data" but "IDAT: CRC error"), sorted into a kind.
PictureError libpngFailure(const PngRun &run) {
    if (run.ranDry) {
        return pictureError(PictureFailure::truncated, PictureFormat::png);
    }
    std::string reason = run.reason;
    if (reason.empty()) {
        reason = "unknown";
    }
    if (reason.find("ut of memory") != std::string::npos) {
        return pictureError(PictureFailure::outOfMemory, PictureFormat::png);
    }
    if (reason.size() > 1 && reason[0] >= 'A' && reason[0] <= 'Z' && reason[1] >= 'a' &&
        reason[1] <= 'z') {
        reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
    }
    const bool unsupported = reason.find("unknown critical chunk") != std::string::npos;
    return pictureError(unsupported ? PictureFailure::unsupported : PictureFailure::damaged,
                        PictureFormat::png, std::move(reason));
}

} // namespace

bool readPngPicture(std::string_view bytes, std::uint64_t maxPixels, RgbaPicture *picture,
                    PictureError *error) {
    const ChunkWalk walk = walkChunks(bytes);
    if (walk.size) {
        // A side of 0 is no picture: said as such, before libpng's words.
        if (walk.size->width == 0 || walk.size->height == 0) {
            return fail(error, pictureError(PictureFailure::damaged, PictureFormat::png,
                                            "a picture of no pixels"));
        }
        if (walk.size->width * walk.size->height > maxPixels) {
            return fail(error, tooManyPixels(*walk.size, maxPixels));
        }
    }
    if (walk.truncated) {
        return fail(error, pictureError(PictureFailure::truncated, PictureFormat::png));
    }

    PngRun run;
    run.data = reinterpret_cast<const unsigned char *>(bytes.data());
    run.size = bytes.size();
    PngReader reader(run);
    if (reader.info() == nullptr) {
        return fail(error, pictureError(PictureFailure::outOfMemory, PictureFormat::png));
    }
    const png_uint_32 mostSide =
        static_cast<png_uint_32>(std::min<std::uint64_t>(maxPixels, PNG_UINT_31_MAX));
    if (!readHeaderSteps(reader.png(), reader.info(), mostSide)) {
        return fail(error, libpngFailure(run));
    }
    const Size size{png_get_image_width(reader.png(), reader.info()),
                    png_get_image_height(reader.png(), reader.info())};
    if (size.width * size.height > maxPixels) {
        return fail(error, tooManyPixels(size, maxPixels));
    }
    const std::size_t rowBytes = static_cast<std::size_t>(size.width) * 4;
    if (png_get_rowbytes(reader.png(), reader.info()) != rowBytes) {
        return fail(error, pictureError(PictureFailure::unsupported, PictureFormat::png,
                                        "a kind that does not come out as 8-bit RGBA"));
    }

    RgbaPicture decoded;
    decoded.width = static_cast<int>(size.width);
    decoded.height = static_cast<int>(size.height);
    decoded.pixels.resize(rowBytes * static_cast<std::size_t>(size.height));
    std::vector<png_bytep> rows(static_cast<std::size_t>(size.height));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        rows[y] = decoded.pixels.data() + y * rowBytes;
    }
    if (!readRowsSteps(reader.png(), rows.data())) {
        return fail(error, libpngFailure(run));
    }
    *picture = std::move(decoded);
    return true;
}
