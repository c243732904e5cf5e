#include "images/JpegDecoding.h"

#include "images/FileBytes.h"

// libjpeg's header needs the size types and FILE declared before it.
#include <cstddef>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using file_bytes::bigEndian16;
using file_bytes::byteAt;

// Tables, markers and row buffers, whatever the picture's size; the sides
// are at most 65535, so a row of every component fits many times over.
constexpr long kMemoryBesidesCoefficients = 64L * 1024 * 1024;

struct Size {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};

struct MarkerWalk {
    std::optional<Size> size;  // the first frame header's
    const char *unsupported{}; // a kind of JPEG that libjpeg-turbo does not decode
    bool truncated = false;
};

// SOF markers of the processes libjpeg-turbo does not decode.
const char *unsupportedJpegKind(std::uint8_t marker) {
    switch (marker) {
    case 0xC3:
        return "lossless JPEG";
    case 0xC5:
    case 0xC6:
    case 0xC7:
        return "hierarchical JPEG";
    case 0xCB:
        return "lossless arithmetic-coded JPEG";
    case 0xCD:
    case 0xCE:
    case 0xCF:
        return "hierarchical arithmetic-coded JPEG";
    default:
        return nullptr;
    }
}

// Markers from SOI to EOI: a segment's length skips it, and after a scan's
// header the coded data runs to the next marker that is neither a stuffed
// 0xFF00 nor a restart. Anything else the walk leaves to libjpeg.
MarkerWalk walkMarkers(std::string_view bytes) {
    MarkerWalk walk;
    std::size_t at = 2;
    const std::size_t end = bytes.size();
    for (;;) {
        if (at >= end) {
            walk.truncated = true;
            return walk;
        }
        if (byteAt(bytes, at) != 0xFF) {
            return walk;
        }
        while (at < end && byteAt(bytes, at) == 0xFF) {
            ++at;
        }
        if (at >= end) {
            walk.truncated = true;
            return walk;
        }
        const std::uint8_t marker = byteAt(bytes, at++);
        if (marker == 0xD9) {
            return walk;
        }
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            continue;
        }
        if (marker == 0x00) {
            return walk;
        }
        if (end - at < 2) {
            walk.truncated = true;
            return walk;
        }
        const std::size_t length = bigEndian16(bytes, at);
        if (length < 2) {
            return walk;
        }
        const bool frameHeader =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frameHeader && length >= 8 && end - at >= 7 && !walk.size) {
            walk.size = Size{bigEndian16(bytes, at + 5), bigEndian16(bytes, at + 3)};
        }
        if (end - at < length) {
            walk.truncated = true;
            return walk;
        }
        if (const char *kind = unsupportedJpegKind(marker); frameHeader && kind != nullptr) {
            walk.unsupported = kind;
            return walk;
        }
        at += length;
        if (marker != 0xDA) {
            continue;
        }
        for (;;) {
            const void *found = std::memchr(bytes.data() + at, 0xFF, end - at);
            if (found == nullptr) {
                walk.truncated = true;
                return walk;
            }
            at = static_cast<std::size_t>(static_cast<const char *>(found) - bytes.data());
            if (end - at < 2) {
                walk.truncated = true;
                return walk;
            }
            const std::uint8_t next = byteAt(bytes, at + 1);
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
                at += 2;
            } else if (next == 0xFF) {
                ++at;
            } else {
                break;
            }
        }
    }
}

enum class Stop { none, ranDry, tooManyScans, damagedData };

// What libjpeg's callbacks share with the steps below. Nothing in it has a
// destructor: an error leaves libjpeg by longjmp, past every frame between
// the failing call and the step's setjmp.
struct JpegRun {
    jpeg_decompress_struct decompress{};
    jpeg_error_mgr errors{};
    jpeg_source_mgr source{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump{};
    Stop stop = Stop::none;
    int code = 0; // libjpeg's message code
    char reason[JMSG_LENGTH_MAX] = {};
};

JpegRun *runOf(j_common_ptr common) {
    return static_cast<JpegRun *>(common->client_data);
}

[[noreturn]] void stopWith(j_common_ptr common, Stop stop) {
    JpegRun *run = runOf(common);
    run->stop = stop;
    run->code = common->err->msg_code;
    (*common->err->format_message)(common, run->reason);
    std::longjmp(run->jump, 1);
}

[[noreturn]] void keepError(j_common_ptr common) {
    stopWith(common, Stop::none);
}

// A warning about the coded data means blocks filled with grey: the picture
// is damaged. Others (bytes between markers, an unknown JFIF revision) leave
// the pixels as they are.
void onMessage(j_common_ptr common, int level) {
    if (level >= 0) {
        return;
    }
    switch (common->err->msg_code) {
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_NOT_SEQUENTIAL:
        stopWith(common, Stop::damagedData);
    default:
        return;
    }
}

void onProgress(j_common_ptr common) {
    const auto *decompress = reinterpret_cast<j_decompress_ptr>(common);
    if (decompress->input_scan_number > kMostJpegScans) {
        stopWith(common, Stop::tooManyScans);
    }
}

// The whole file is the buffer from the start: asked for more, it has run dry.
void startSource(j_decompress_ptr) {}

boolean refillSource(j_decompress_ptr decompress) {
    JpegRun *run = runOf(reinterpret_cast<j_common_ptr>(decompress));
    run->stop = Stop::ranDry;
    std::longjmp(run->jump, 1);
}

void skipSource(j_decompress_ptr decompress, long count) {
    jpeg_source_mgr *source = decompress->src;
    if (count <= 0) {
        return;
    }
    if (static_cast<unsigned long>(count) > source->bytes_in_buffer) {
        refillSource(decompress);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= static_cast<std::size_t>(count);
}

void endSource(j_decompress_ptr) {}

// The steps that call libjpeg, each with its own setjmp and nothing with a
// destructor in its frame.
bool readHeaderSteps(JpegRun &run, std::string_view bytes) {
    if (setjmp(run.jump)) {
        return false;
    }
    jpeg_decompress_struct &decompress = run.decompress;
    decompress.err = jpeg_std_error(&run.errors);
    run.errors.error_exit = keepError;
    run.errors.emit_message = onMessage;
    decompress.client_data = &run;
    jpeg_create_decompress(&decompress);
    decompress.mem->max_memory_to_use = kMemoryBesidesCoefficients;
    run.source.next_input_byte = reinterpret_cast<const JOCTET *>(bytes.data());
    run.source.bytes_in_buffer = bytes.size();
    run.source.init_source = startSource;
    run.source.fill_input_buffer = refillSource;
    run.source.skip_input_data = skipSource;
    run.source.resync_to_restart = jpeg_resync_to_restart;
    run.source.term_source = endSource;
    decompress.src = &run.source;
    run.progress.progress_monitor = onProgress;
    decompress.progress = &run.progress;
    jpeg_read_header(&decompress, TRUE);
    // Adobe's CMYK and YCCK come out as CMYK, made RGB below; the rest as
    // RGBA straight away.
    const bool cmyk =
        decompress.jpeg_color_space == JCS_CMYK || decompress.jpeg_color_space == JCS_YCCK;
    decompress.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    decompress.dct_method = JDCT_ISLOW;
    decompress.do_fancy_upsampling = TRUE;
    return true;
}

// A progressive file's scans are all read here, before the pixels have
// memory of their own.
bool startSteps(JpegRun &run) {
    if (setjmp(run.jump)) {
        return false;
    }
    jpeg_decompress_struct &decompress = run.decompress;
    jpeg_start_decompress(&decompress);
    if (decompress.output_components != 4) {
        ERREXIT(&decompress, JERR_CONVERSION_NOTIMPL);
    }
    return true;
}

bool readRowsSteps(JpegRun &run, JSAMPARRAY rows) {
    if (setjmp(run.jump)) {
        return false;
    }
    jpeg_decompress_struct &decompress = run.decompress;
    while (decompress.output_scanline < decompress.output_height) {
        jpeg_read_scanlines(&decompress, rows + decompress.output_scanline,
                            decompress.output_height - decompress.output_scanline);
    }
    jpeg_finish_decompress(&decompress);
    return true;
}

class JpegReader {
public:
    explicit JpegReader(JpegRun &run) : m_run(run) {}
    ~JpegReader() { jpeg_destroy_decompress(&m_run.decompress); }
    JpegReader(const JpegReader &) = delete;
    JpegReader &operator=(const JpegReader &) = delete;

private:
    JpegRun &m_run;
};

bool fail(PictureError *error, PictureError failure) {
    if (error != nullptr) {
        *error = std::move(failure);
    }
    return false;
}

PictureError tooManyPixels(const Size &size, std::uint64_t limit) {
    return tooManyPixelsError(PictureFormat::jpeg, size.width, size.height, limit);
}

// libjpeg's words, its first letter small where the second is too ("Bogus
// Huffman table definition" but "JPEG datastream contains no image"),
// sorted into a kind.
PictureError libjpegFailure(const JpegRun &run) {
    switch (run.stop) {
    case Stop::ranDry:
        // The walk found every segment and EOI: libjpeg read past a
        // segment's end into the next ones and on.
        return pictureError(PictureFailure::damaged, PictureFormat::jpeg,
                            "a marker segment whose contents are longer than its length");
    case Stop::tooManyScans:
        return pictureError(PictureFailure::unsupported, PictureFormat::jpeg,
                            "a progressive JPEG of more than " + std::to_string(kMostJpegScans) +
                                " scans");
    default:
        break;
    }
    if (run.code == JERR_OUT_OF_MEMORY || run.code == JERR_NO_BACKING_STORE) {
        return pictureError(PictureFailure::outOfMemory, PictureFormat::jpeg);
    }
    std::string reason = run.reason[0] != '\0' ? run.reason : "unknown";
    if (reason.size() > 1 && reason[0] >= 'A' && reason[0] <= 'Z' && reason[1] >= 'a' &&
        reason[1] <= 'z') {
        reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
    }
    const bool unsupported = run.code == JERR_CONVERSION_NOTIMPL ||
                             run.code == JERR_SOF_UNSUPPORTED || run.code == JERR_BAD_PRECISION ||
                             run.code == JERR_NOT_COMPILED;
    return pictureError(unsupported ? PictureFailure::unsupported : PictureFailure::damaged,
                        PictureFormat::jpeg, std::move(reason));
}

// Adobe's CMYK, inverted as Photoshop stores it, to RGB: each of C, M and Y
// times K, over 255 to the nearest; the fourth byte becomes opaque alpha.
void cmykToRgba(std::vector<std::uint8_t> &pixels) {
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        const unsigned k = pixels[i + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            const unsigned t = unsigned{pixels[i + c]} * k + 128;
            pixels[i + c] = static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
        }
        pixels[i + 3] = 255;
    }
}

} // namespace

bool readJpegPicture(std::string_view bytes, std::uint64_t maxPixels, RgbaPicture *picture,
                     PictureError *error) {
    const MarkerWalk walk = walkMarkers(bytes);
    if (walk.size) {
        // A side of 0 is no picture: said as such, before libjpeg's words.
        if (walk.size->width == 0 || walk.size->height == 0) {
            return fail(error, pictureError(PictureFailure::damaged, PictureFormat::jpeg,
                                            "a picture of no pixels"));
        }
        if (walk.size->width * walk.size->height > maxPixels) {
            return fail(error, tooManyPixels(*walk.size, maxPixels));
        }
    }
    if (walk.unsupported != nullptr) {
        return fail(error, pictureError(PictureFailure::unsupported, PictureFormat::jpeg,
                                        walk.unsupported));
    }
    if (walk.truncated) {
        return fail(error, pictureError(PictureFailure::truncated, PictureFormat::jpeg));
    }

    JpegRun run;
    JpegReader reader(run);
    if (!readHeaderSteps(run, bytes)) {
        return fail(error, libjpegFailure(run));
    }
    jpeg_decompress_struct &decompress = run.decompress;
    const Size size{decompress.image_width, decompress.image_height};
    if (size.width == 0 || size.height == 0) {
        return fail(error, pictureError(PictureFailure::damaged, PictureFormat::jpeg,
                                        "a picture of no pixels"));
    }
    if (size.width * size.height > maxPixels) {
        return fail(error, tooManyPixels(size, maxPixels));
    }
    // A progressive file keeps every coefficient, 2 bytes a sample, of up to
    // 4 components, over its sides rounded up to whole MCUs.
    const std::uint64_t mcuWidth = 8 * static_cast<std::uint64_t>(decompress.max_h_samp_factor);
    const std::uint64_t mcuHeight = 8 * static_cast<std::uint64_t>(decompress.max_v_samp_factor);
    const std::uint64_t padded = (size.width + mcuWidth - 1) / mcuWidth * mcuWidth *
                                 ((size.height + mcuHeight - 1) / mcuHeight * mcuHeight);
    const std::uint64_t coefficients = std::min<std::uint64_t>(8 * padded, 0x7000'0000);
    decompress.mem->max_memory_to_use =
        kMemoryBesidesCoefficients + static_cast<long>(coefficients);
    if (!startSteps(run)) {
        return fail(error, libjpegFailure(run));
    }

    RgbaPicture decoded;
    decoded.width = static_cast<int>(size.width);
    decoded.height = static_cast<int>(size.height);
    const std::size_t rowBytes = static_cast<std::size_t>(size.width) * 4;
    decoded.pixels.resize(rowBytes * static_cast<std::size_t>(size.height));
    std::vector<JSAMPROW> rows(static_cast<std::size_t>(size.height));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        rows[y] = decoded.pixels.data() + y * rowBytes;
    }
    if (!readRowsSteps(run, rows.data())) {
        return fail(error, libjpegFailure(run));
    }
    if (decompress.out_color_space == JCS_CMYK) {
        cmykToRgba(decoded.pixels);
    }
    *picture = std::move(decoded);
    return true;
}
