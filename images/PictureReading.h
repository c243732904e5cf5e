#pragma once

#include "images/Picture.h"
#include "images/PictureError.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

// Reads a picture from the bytes of its file, in these steps:
// - the format from its first bytes (pictureFormatOf);
// - its size from its header, by the reader's own reading of it, and a
//   picture of more than maxPixels, or of more than kMostPicturePixels
//   whatever maxPixels says, refused before anything is decoded (a GIF's
//   screen, and each frame's rectangle, count; its frames together are held
//   to 4 times kMostPicturePixels the same way);
// - its structure walked, so that a file that ends early is told truncated
//   (PNG: to IEND; JPEG: to EOI; BMP: the rows its header promises; GIF and
//   PNM as they are read);
// - then decoded: PNG by libpng (every bit depth and colour type, tRNS,
//   interlaced; 16 bits a sample rounded to 8, v * 255 / 65535 to the
//   nearest; images/PngDecoding.h), JPEG by libjpeg-turbo (baseline,
//   progressive and arithmetic-coded, 8 bits a sample, a progressive file
//   of at most kMostJpegScans scans; images/JpegDecoding.h), GIF's structure by
//   giflib and its LZW data by the reader, every frame clipped to the screen
//   and composed (images/GifDecoding.h); BMP (1 to 32 bits a pixel,
//   uncompressed or bit fields; images/BmpDecoding.h), PBM, PGM and PPM
//   (images/PnmDecoding.h) and X11's XBM (images/XbmDecoding.h) by the
//   reader itself.
// Colour profiles, gamma and JPEG orientation are not applied: a display
// takes the pixels as the file holds them.

// 64 Mi: a phone's 48-megapixel photo passes.
inline constexpr std::uint64_t kDefaultMaxPixels = 67'108'864;

struct ReadingOptions {
    std::uint64_t maxPixels = kDefaultMaxPixels;
    // A GIF's frames kept, each of its screen's size, together.
    std::uint64_t maxFramePixels = 4 * kDefaultMaxPixels;
    // The frames kept, counted from 1, both included. Every frame is still
    // read and composed, since each is drawn over those before it.
    std::size_t firstFrame = 1;
    std::size_t lastFrame = std::numeric_limits<std::size_t>::max();
};

struct PictureFrame {
    RgbaPicture picture;
    int delay = 0; // hundredths of a second it shows before the next; 0 for a still picture
};

struct DecodedPicture {
    PictureFormat format = PictureFormat::png;
    std::vector<PictureFrame> frames; // those in the options' range, in order
    std::size_t frameCount = 0;       // every frame of the file: 1 for a still picture
    // A GIF whose frames are whole but whose one-byte trailer is missing: read
    // as browsers read it, and worth a note.
    bool trailerMissing = false;
};

std::optional<PictureFormat> pictureFormatOf(std::string_view bytes);

// A kept frame as soon as it is read, for a caller that makes each frame at
// once and keeps none of them: picture lives until the sink returns. letGo
// is a still picture's own pixels, which the sink may let go once it has
// what it needs; an animation's canvas, which the next frame is drawn over,
// comes with none. False from the sink stops the reading.
using FrameSink = std::function<bool(const RgbaPicture &picture, int delay, RgbaPicture *letGo)>;

// Fails with the error's kind and data; error may be null.
bool readPicture(std::string_view bytes, const ReadingOptions &options, DecodedPicture *picture,
                 PictureError *error);

// The same, each kept frame handed to the sink instead of kept, so that an
// animation takes the memory of its screen, not of its frames; summary
// gets the rest, its frames empty. False where the sink stopped the
// reading too, with error left as it was.
bool readPictureFrames(std::string_view bytes, const ReadingOptions &options, const FrameSink &sink,
                       DecodedPicture *summary, PictureError *error);
