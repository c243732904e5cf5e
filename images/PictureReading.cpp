/*
 * Picks a decoder by a file's first bytes and hands the wanted frames to a sink. readPictureFrames
 * does the work: it lowers the limits, wraps the sink, sends a GIF to its own reader and other
 * formats through readStill, and fills the summary only on success. readPicture runs it with a
 * sink that gathers the frames, then joins them to the summary.
 */
#include "images/PictureReading.h"

#include "images/BmpDecoding.h"
#include "images/GifDecoding.h"
#include "images/JpegDecoding.h"
#include "images/PngDecoding.h"
#include "images/PnmDecoding.h"
#include "images/XbmDecoding.h"

#include <algorithm>
#include <new>
#include <utility>

std::optional<PictureFormat> pictureFormatOf(std::string_view bytes) {
    if (bytes.starts_with("\x89PNG\r\n\x1A\n")) {
        return PictureFormat::png;
    }
    if (bytes.starts_with("\xFF\xD8\xFF")) {
        return PictureFormat::jpeg;
    }
    if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) {
        return PictureFormat::gif;
    }
    if (bytes.starts_with("BM")) {
        return PictureFormat::bmp;
    }
    // P1 to P6, then white space or a comment.
    if (bytes.size() >= 3 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '6') {
        // The third byte keeps other text out: "P5\n" passes, "P50" does not.
        const char next = bytes[2];
        if (next == ' ' || next == '\t' || next == '\n' || next == '\v' || next == '\f' ||
            next == '\r' || next == '#') {
            return PictureFormat::pnm;
        }
    }
    if (beginsLikeXbm(bytes)) {
        return PictureFormat::xbm;
    }
    return std::nullopt;
}

namespace {

bool readStillFrame(std::string_view bytes, PictureFormat format, std::uint64_t maxPixels,
                    RgbaPicture *picture, PictureError *error) {
    switch (format) {
    case PictureFormat::png:
        return readPngPicture(bytes, maxPixels, picture, error);
    case PictureFormat::jpeg:
        return readJpegPicture(bytes, maxPixels, picture, error);
    case PictureFormat::bmp:
        return readBmpPicture(bytes, maxPixels, picture, error);
    case PictureFormat::xbm:
        return readXbmPicture(bytes, maxPixels, picture, error);
    // Takes pnm. A GIF does not get here, since readPictureFrames sends it to readGifFrames; a
    // format added without its own case would be read as PNM.
    default:
        return readPnmPicture(bytes, maxPixels, picture, error);
    }
}

bool readStill(std::string_view bytes, PictureFormat format, const ReadingOptions &options,
               const FrameSink &sink, DecodedPicture &decoded, PictureError *error) {
    decoded.frameCount = 1;
    RgbaPicture picture;
    if (!readStillFrame(bytes, format, options.maxPixels, &picture, error)) {
        return false;
    }
    // A still picture is frame 1: with a range of 2 to 5 it is still decoded and counted, and the
    // reading succeeds without calling the sink.
    if (options.firstFrame <= 1 && options.lastFrame >= 1) {
        return sink(picture, 0, &picture);
    }
    return true;
}

} // namespace

bool readPictureFrames(std::string_view bytes, const ReadingOptions &options, const FrameSink &sink,
                       DecodedPicture *summary, PictureError *error) {
    const std::optional<PictureFormat> format = pictureFormatOf(bytes);
    if (!format) {
        if (error != nullptr) {
            *error = pictureError(PictureFailure::notAPicture, PictureFormat::png);
        }
        return false;
    }
    // Past what memory may hold, whatever the options allow.
    ReadingOptions held = options;
    held.maxPixels = std::min(options.maxPixels, kMostPicturePixels);
    held.maxFramePixels = std::min(options.maxFramePixels, 4 * kMostPicturePixels);
    // The sink's own failure is the caller's to word.
    bool stopped = false;
    // Both a refusing sink and a failing decoder end in false; stopped tells them apart, so that
    // error is left alone after a refusal.
    const FrameSink stopping = [&sink, &stopped](const RgbaPicture &picture, int delay,
                                                 RgbaPicture *letGo) {
        stopped = !sink(picture, delay, letGo);
        return !stopped;
    };
    try {
        DecodedPicture decoded;
        decoded.format = *format;
        // Filled instead of the caller's error, which may be null.
        PictureError failure;
        const bool read = *format == PictureFormat::gif
                              ? readGifFrames(bytes, held, stopping, &decoded, &failure)
                              : readStill(bytes, *format, held, stopping, decoded, &failure);
        if (read) {
            *summary = std::move(decoded);
        } else if (error != nullptr && !stopped) {
            // Only where the held limit is the tighter one: with maxPixels at 2^28, a refusal at
            // 2^27 becomes pastMostPixels; with maxPixels at 1000 it stays tooManyPixels.
            if (failure.kind == PictureFailure::tooManyPixels &&
                held.maxPixels < options.maxPixels) {
                failure.kind = PictureFailure::pastMostPixels;
            }
            *error = std::move(failure);
        }
        return read;
    } catch (const std::bad_alloc &) {
        // An allocation that fails in the sink under readStill is reported here too.
        if (error != nullptr) {
            *error = pictureError(PictureFailure::outOfMemory, *format);
        }
        return false;
    }
}

bool readPicture(std::string_view bytes, const ReadingOptions &options, DecodedPicture *picture,
                 PictureError *error) {
    std::vector<PictureFrame> frames;
    // Never stops the reading, so when readPictureFrames returns false here, error, if given, has
    // been set.
    const auto keep = [&frames](const RgbaPicture &frame, int delay, RgbaPicture *letGo) {
        frames.push_back({letGo != nullptr ? std::move(*letGo) : frame, delay});
        return true;
    };
    DecodedPicture decoded;
    if (!readPictureFrames(bytes, options, keep, &decoded, error)) {
        return false;
    }
    // Reached only after success: a failure midway drops the frames gathered so far and leaves the
    // caller's picture untouched.
    decoded.frames = std::move(frames);
    *picture = std::move(decoded);
    return true;
}
