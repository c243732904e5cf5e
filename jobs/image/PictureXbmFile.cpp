/*
 * Writes pictures as XBM, each as two size #defines and an array of bytes. xbmPicturesOf breaks an
 * array into frames and masks, and the writer and the frame comments both walk that list, so their
 * names agree. The pictures go out first and the head follows them, because an XBM file begins
 * with its first #define. The bytes come from the arrays or, when one is given, from a callback
 * asked frame by frame.
 */
#include "jobs/image/PictureXbmFile.h"

#include "jobs/Declarations.h"
#include "jobs/Wording.h"

#include <span>

namespace {

// XWriteBitmapFile's: twelve values a line, each after three spaces or ", ".
constexpr std::size_t kBytesPerLine = 12;
constexpr std::string_view kIndent = "   ";

void putLine(EncodedTableSink &sink, const std::string &line) {
    sink.ascii(line);
    sink.lineBreak();
}

// "0x3c": lower-case digits, as X11 writes them.
void appendLowerHex(std::string &text, std::uint8_t byte) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    text += "0x";
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
}

void putXbmPicture(EncodedTableSink &sink, std::string_view prefix, const std::string &name,
                   int width, int height, std::span<const std::uint8_t> bytes) {
    putLine(sink, wording::joined({"#define ", name, "_width ", std::to_string(width)}));
    putLine(sink, wording::joined({"#define ", name, "_height ", std::to_string(height)}));
    std::string line = "static ";
    line += wordsBefore(prefix);
    line += "unsigned char ";
    line += name;
    line += "_bits[] = {";
    const std::string indent(kIndent);
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        // A line is held back until the next value shows whether it needs a comma. Fourteen bytes
        // give the declaration, a line of twelve ending in a comma, and a line of two closed by
        // the brace. With no bytes the brace closes on the declaration's own line.
        if (k == 0 || k % kBytesPerLine == 0) {
            if (k != 0) {
                line += ',';
            }
            putLine(sink, line);
            line = indent;
        } else {
            line += ", ";
        }
        appendLowerHex(line, bytes[k]);
    }
    putLine(sink, line + "};");
}

// Where each animated array's pictures come from, after the head: their
// frames' delays, which an XBM picture has no place for, and thresholds.
void putFrameLines(EncodedTableSink &sink, const std::vector<PictureArray> &arrays) {
    for (const PictureArray &array : arrays) {
        if (!array.animated) {
            continue;
        }
        for (const XbmPicture &picture : xbmPicturesOf(array)) {
            if (picture.mask) {
                continue;
            }
            // The delay is read without a check, so an animated array needs one for every frame;
            // thresholds may be fewer or none.
            std::string line = wording::joined(
                {"// ", picture.name, ": frame ", std::to_string(array.firstFrame + picture.frame),
                 ", ", std::to_string(array.delaysMs[picture.frame]), " ms"});
            if (picture.frame < array.thresholds.size()) {
                line += ", threshold " + std::to_string(array.thresholds[picture.frame]);
            }
            putLine(sink, line + ".");
        }
    }
}

} // namespace

std::vector<XbmPicture> xbmPicturesOf(const PictureArray &array) {
    std::vector<XbmPicture> pictures;
    // The index counts from 0 to find the bytes, the name from firstFrame: two masked frames from
    // 3 give NAME_3, NAME_3_mask, NAME_4 and NAME_4_mask. A mask must come right after its
    // picture, as writePictureXbm relies on it.
    for (std::size_t frame = 0; frame < array.frames(); ++frame) {
        const std::string name = array.animated
                                     ? array.name + "_" + std::to_string(array.firstFrame + frame)
                                     : array.name;
        pictures.push_back({name, frame, false});
        if (array.masked) {
            pictures.push_back({name + "_mask", frame, true});
        }
    }
    return pictures;
}

std::vector<std::string> xbmNamesOf(const std::string &picture) {
    return {picture + "_width", picture + "_height", picture + "_bits"};
}

bool writePictureXbm(EncodedTableSink &sink, const PictureCFileHead &head, std::string_view prefix,
                     const std::vector<PictureArray> &arrays, const FrameBytes &frameBytes) {
    // Both buffers outlive a turn of the loop, since the mask fetched with a frame is written on
    // the next turn.
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> mask;
    for (std::size_t at = 0; at < arrays.size(); ++at) {
        const PictureArray &array = arrays[at];
        for (const XbmPicture &picture : xbmPicturesOf(array)) {
            if (at != 0 || picture.frame != 0 || picture.mask) {
                sink.lineBreak();
            }
            const std::size_t size = picture.mask ? array.maskFrameBytes : array.frameBytes;
            std::span<const std::uint8_t> shown;
            if (frameBytes) {
                // A frame is fetched once, for its picture; its mask follows it.
                if (!picture.mask && !frameBytes(at, picture.frame, bytes, mask)) {
                    return false;
                }
                shown = picture.mask ? mask : bytes;
                // A wrong length ends the writing. Earlier pictures have gone to the sink by then,
                // so the caller must heed the false.
                if (shown.size() != size) {
                    return false;
                }
            } else {
                // Frames lie end to end: at 128 bytes each, frame 2 starts at byte 256. subspan
                // promises no check, so the array must hold all its frames.
                shown = std::span<const std::uint8_t>(picture.mask ? array.mask : array.bytes)
                            .subspan(picture.frame * size, size);
            }
            putXbmPicture(sink, prefix, picture.name, array.width, array.height, shown);
        }
    }
    sink.lineBreak();
    putPictureHead(sink, head, arrays);
    putFrameLines(sink, arrays);
    return true;
}
