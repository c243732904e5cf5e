/*
 * Writes pictures as C source: a C file with a comment head, includes, constants, delays, frames
 * and masks, and a header that declares the same arrays extern. Both texts take their constants,
 * sizes and element types from the same small helpers, so a change to a name or dimension in one
 * writer has to be matched in the other. Picture bytes come either straight from each array or,
 * when a fetch function is given, one frame at a time through a small cache. A frame that cannot
 * be fetched is still written at its full length, and the C file's writer then reports failure.
 */
#include "jobs/image/PictureCFile.h"

#include "bitmap/Packing.h"
#include "jobs/ByteArrays.h"
#include "jobs/Declarations.h"
#include "jobs/Wording.h"

#include <optional>
#include <span>

namespace {

void putLine(EncodedTableSink &sink, const std::string &line) {
    sink.ascii(line);
    sink.lineBreak();
}

ElementWidth widthOf(ArrayType type) {
    return type == ArrayType::shorts ? ElementWidth::bits16 : ElementWidth::bits8;
}

std::string_view typeOf(ArrayType type) {
    return unsignedTypeOf(widthOf(type));
}

// An array's C dimension counts elements, not bytes: a 256-byte frame is 128 shorts or 256 chars.
// The division drops an odd byte, so a frame written as shorts needs an even byte count.
std::size_t elementsOf(ArrayType type, std::size_t bytes) {
    return type == ArrayType::shorts ? bytes / 2 : bytes;
}

// The _bytes constant is the size of one frame in bytes, even where the array is declared in
// shorts and its dimension is half that.
std::vector<NamedConstant> constantsOf(const PictureArray &array) {
    std::vector<NamedConstant> constants{
        {array.name + "_width", static_cast<std::size_t>(array.width)},
        {array.name + "_height", static_cast<std::size_t>(array.height)},
        {array.name + "_bytes", array.frameBytes}};
    if (array.animated) {
        constants.push_back({array.name + "_frame_count", array.frames()});
    }
    if (array.masked && array.maskOwnLayout) {
        constants.push_back({array.name + "_mask_bytes", array.maskFrameBytes});
    }
    return constants;
}

// The frame last fetched of one array, so that its drawing and its row take
// one read.
struct FetchedFrame {
    // Borrowed from the caller, so it must outlive this object.
    const FrameBytes *fetch = nullptr;
    std::size_t array = 0;
    // A frame's bytes, and its mask's, which has a layout of its own.
    std::size_t frameSize = 0;
    std::size_t maskSize = 0;
    // Empty until the first fetch, so that frame 0 is not taken for one already held.
    std::optional<std::size_t> frame;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> mask;
    // Stays set once any frame fails, so one check after the array is written covers all its
    // frames.
    bool failed = false;

    // Fetches only when another frame is asked for, and returns a view into this object's own
    // buffers, good until the next fetch overwrites them. A fetch that succeeds with the wrong
    // number of bytes counts as failed, but the mask's size is checked only when the mask is what
    // was asked for.
    std::span<const std::uint8_t> of(std::size_t at, bool ofMask) {
        if (frame != at) {
            frame = at;
            if (!(*fetch)(array, at, bytes, mask) || bytes.size() != frameSize ||
                (ofMask && mask.size() != maskSize)) {
                // Written as zeros, and the text failed.
                failed = true;
                // Full-length zeros keep the row and its drawing within the size the array is
                // declared with.
                bytes.assign(frameSize, 0);
                mask.assign(maskSize, 0);
            }
        }
        return ofMask ? mask : bytes;
    }
};

// A still picture's NAME[N], or an animation's NAME[F][N] a frame a row,
// from the bytes given, or fetched a frame at a time.
void putFrames(EncodedTableSink &sink, std::string_view prefix, ArrayType type,
               const PictureArray &array, const std::string &name,
               std::span<const std::uint8_t> bytes, std::size_t frameBytes, bool pictures,
               FetchedFrame *fetched, bool ofMask) {
    // Frames held in memory lie end to end: with 128 bytes a frame, frame 2 is bytes 256 to 383.
    const auto frameAt = [bytes, frameBytes, fetched, ofMask](std::size_t frame) {
        return fetched != nullptr ? fetched->of(frame, ofMask)
                                  : bytes.subspan(frame * frameBytes, frameBytes);
    };
    // Left empty for a mask, or for a picture without drawnIn, so no drawing is supplied for its
    // rows.
    RowPicture picture;
    if (pictures && array.drawnIn) {
        picture = [&array, frameAt](std::size_t frame) {
            return unpackGlyph(frameAt(frame), *array.drawnIn, array.width, array.height);
        };
    }
    ByteArray frames{.name = name,
                     .rowBytes = frameBytes,
                     .bytes = bytes,
                     .picture = std::move(picture),
                     .shape = array.animated ? ByteArrayShape::frames : ByteArrayShape::flat,
                     .width = widthOf(type)};
    // The bytes span may be empty here, its contents having been taken away, so the rows and their
    // count come from the fetch and from the array's own frame count.
    if (fetched != nullptr) {
        frames.rowAt = frameAt;
        frames.rowCount = array.frames();
    }
    RowComment delay;
    if (array.animated) {
        // Numbered as the file numbers its frames, as --frames and the
        // preview do.
        delay = [&array, pictures](EncodedTableSink &to, std::size_t frame) {
            // With firstFrame 5, the row at index 2 is labelled frame 7. The delay is looked up by
            // the index, not the label, so delaysMs needs an entry for each frame written.
            std::string line = "// frame " + std::to_string(array.firstFrame + frame) + ", " +
                               std::to_string(array.delaysMs[frame]) + " ms";
            // A threshold is named only beside the picture's rows, not its mask's, and only where
            // the frame has one.
            if (pictures && frame < array.thresholds.size()) {
                line += ", threshold " + std::to_string(array.thresholds[frame]);
            }
            putLine(to, line);
        };
    }
    writeByteArray(sink, prefix, frames, delay);
}

// Shared by the C file's head and the header, so both describe an array alike. Sizes are per
// frame, with the total added for an animation: 3 frames of 128 bytes come to 384 in all.
std::string extentText(const PictureArray &array) {
    std::string text = wording::sizeText(array.width, array.height) + ", ";
    if (array.animated) {
        text += wording::counted(array.frames(), "frame") + " of " +
                std::to_string(array.frameBytes) + " bytes, " +
                std::to_string(array.frameBytes * array.frames()) + " bytes in all";
    } else {
        text += std::to_string(array.frameBytes) + " bytes";
    }
    // Chosen by size alone, so a mask in a layout of its own that happens to take as many bytes is
    // worded this way too.
    if (array.masked && array.maskFrameBytes == array.frameBytes) {
        text += ", and as many in its mask";
    } else if (array.masked) {
        text += ", and " + std::to_string(array.maskFrameBytes) +
                (array.animated ? " bytes a frame in its mask" : " bytes in its mask");
    }
    // An animation's thresholds, one a frame, stand by its frames.
    if (!array.thresholds.empty()) {
        text += array.animated ? ", Otsu's threshold by each frame"
                               : ", Otsu's threshold " + std::to_string(array.thresholds.front());
    }
    return text;
}

} // namespace

// Uses only the arrays' descriptions, not their bytes, so it can be written after the bytes have
// been moved elsewhere. Every picture's size line comes before the first note on a changed name.
void putPictureHead(EncodedTableSink &sink, const PictureCFileHead &head,
                    const std::vector<PictureArray> &arrays) {
    putLine(sink, "// Pictures for the display, written by quelmar-image.");
    if (!head.target.empty()) {
        putLine(sink, head.target);
    }
    std::string from = "// From ";
    for (std::size_t i = 0; i < head.files.size(); ++i) {
        from += i == 0 ? "" : ", ";
        from += wording::shown(head.files[i]);
    }
    // A full stop ends the line, so that no file name ends it in a splice.
    putLine(sink, from + ".");
    putLine(sink, "// Format: " + head.format + "; layout: " + head.layout + ".");
    if (!head.maskLayout.empty()) {
        putLine(sink, "// Masks: " + head.maskLayout + ".");
    }
    for (const PictureArray &array : arrays) {
        putLine(sink, "// " + array.name + ": " + extentText(array) + ".");
    }
    for (const PictureArray &array : arrays) {
        if (!array.changed.empty()) {
            putLine(sink, wording::joined({"// ", wording::shown(array.file), " gives ", array.name,
                                           ", not its own name: ", array.changed, "."}));
        }
    }
}

// Returns false after the first array with a frame that could not be read back. The sink then
// already holds that array with zeros in it and lacks the later ones, so the text is not to be
// used. Without a fetch function the bytes are read from the arrays and the result is true.
bool writePictureCFile(EncodedTableSink &sink, const PictureCFileHead &head,
                       std::string_view prefix, ArrayType type,
                       const std::vector<PictureArray> &arrays,
                       const std::vector<std::string> &includes, std::string_view ownHeader,
                       const FrameBytes &frameBytes) {
    putPictureHead(sink, head, arrays);
    if (!includes.empty() || !ownHeader.empty()) {
        sink.lineBreak();
        putCFileIncludes(sink, ownHeader, includes);
    }
    for (std::size_t at = 0; at < arrays.size(); ++at) {
        const PictureArray &array = arrays[at];
        FetchedFrame fetched;
        fetched.fetch = &frameBytes;
        fetched.array = at;
        fetched.frameSize = array.frameBytes;
        fetched.maskSize = array.maskFrameBytes;
        // Null when no fetch function was given, which makes putFrames read the array's own bytes.
        FetchedFrame *fetching = frameBytes ? &fetched : nullptr;
        sink.lineBreak();
        // Defined twice, the enum would not compile.
        if (ownHeader.empty()) {
            putConstants(sink, constantsOf(array));
        }
        if (array.animated) {
            // The dimension comes from frames() and the values from delaysMs, so the two must
            // agree: C refuses more values than the dimension and fills missing ones with zero.
            // Three frames might give _delays_ms[3] = {40,40,100}.
            std::string delays = wordsBefore(prefix) + "unsigned long " + array.name +
                                 "_delays_ms[" + std::to_string(array.frames()) + "] = {";
            for (std::size_t i = 0; i < array.delaysMs.size(); ++i) {
                delays += i == 0 ? "" : ",";
                delays += std::to_string(array.delaysMs[i]);
            }
            putLine(sink, delays + "};");
        }
        // An animation's array gets the suffix _frames and a still picture's is the bare name; the
        // header's extern declarations choose between them the same way.
        putFrames(sink, prefix, type, array, array.animated ? array.name + "_frames" : array.name,
                  array.bytes, array.frameBytes, true, fetching, false);
        if (array.masked) {
            // Forgets the frame held from the picture's pass. A still picture's mask is also frame
            // 0, so without this it would be served from the cache with its size never checked.
            fetched.frame.reset();
            // A mask is written as bytes even when the picture is in shorts, matching the header's
            // unsigned char.
            putFrames(sink, prefix, ArrayType::bytes, array, array.name + "_mask", array.mask,
                      array.maskFrameBytes, false, fetching, true);
        }
        if (fetched.failed) {
            return false;
        }
    }
    return true;
}

void writePictureHeader(EncodedTableSink &sink, std::string_view headerPath,
                        std::string_view prefix, ArrayType type,
                        const std::vector<PictureArray> &arrays,
                        const std::vector<std::string> &includes) {
    beginHeader(sink, headerPath,
                "The pictures written by quelmar-image, for the files that use them.", includes);
    for (const PictureArray &array : arrays) {
        sink.lineBreak();
        putLine(sink, "// " + array.name + ": " + extentText(array) + ".");
        putConstants(sink, constantsOf(array));
        // Per frame, as the C file's rows are: an animation of 3 frames of 256 bytes in shorts is
        // declared [3][128].
        const std::size_t elements = elementsOf(type, array.frameBytes);
        if (array.animated) {
            putExternArray(sink, prefix, "unsigned long", array.name + "_delays_ms",
                           {array.frames()});
            putExternArray(sink, prefix, typeOf(type), array.name + "_frames",
                           {array.frames(), elements});
        } else {
            putExternArray(sink, prefix, typeOf(type), array.name, {elements});
        }
        if (array.masked) {
            std::vector<std::size_t> dimensions{array.maskFrameBytes};
            if (array.animated) {
                // The frame count goes in front, the outer dimension, so 3 frames of 32 mask bytes
                // are declared [3][32]; a still picture's mask keeps the single dimension.
                dimensions.insert(dimensions.begin(), array.frames());
            }
            putExternArray(sink, prefix, "unsigned char", array.name + "_mask", dimensions);
        }
    }
    endHeader(sink);
}
