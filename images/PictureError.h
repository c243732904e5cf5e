#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

// The formats the reader knows, told apart by their first bytes; pnm is
// PBM, PGM and PPM (P1 to P6), xbm X11's bitmaps.
enum class PictureFormat { png, jpeg, bmp, gif, pnm, xbm };

// Why a picture was not read; the front end words it.
enum class PictureFailure {
    notAPicture,    // its first bytes are no PNG, JPEG, BMP, GIF, PNM or XBM's
    truncated,      // the file ends inside the picture
    damaged,        // the decoder found it broken: decoderReason says how
    unsupported,    // a kind of the format the decoder does not read: decoderReason
    tooManyPixels,  // width x height is over limit, refused before decoding
    pastMostPixels, // width x height is over limit = kMostPicturePixels, refused the same way
    framesTooLarge, // frames frames of width x height together are over limit pixels
    noFrames,       // a GIF without a single frame
    outOfMemory,
};

struct PictureError {
    PictureFailure kind = PictureFailure::notAPicture;
    PictureFormat format = PictureFormat::png; // any but with notAPicture
    std::string decoderReason;                 // the decoder's own words, or the reader's
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    std::uint64_t frames = 0;
    std::uint64_t limit = 0;
    // Where in a text picture (XBM) the fault is, from 1; 0 when not known.
    std::size_t line = 0;
    std::size_t column = 0;

    bool operator==(const PictureError &) const = default;
};

inline PictureError pictureError(PictureFailure kind, PictureFormat format,
                                 std::string decoderReason = {}) {
    PictureError error;
    error.kind = kind;
    error.format = format;
    error.decoderReason = std::move(decoderReason);
    return error;
}

// A picture of width x height refused before decoding, its limit said.
inline PictureError tooManyPixelsError(PictureFormat format, std::uint64_t width,
                                       std::uint64_t height, std::uint64_t limit) {
    PictureError error = pictureError(PictureFailure::tooManyPixels, format);
    error.width = width;
    error.height = height;
    error.limit = limit;
    return error;
}
