#pragma once

#include "bitmap/LayoutGuess.h"
#include "bitmap/PicturePreview.h"
#include "bitmap/PixelFormat.h"
#include "images/Geometry.h"
#include "jobs/BitmapOutputs.h"
#include "jobs/Diagnostic.h"
#include "jobs/EncodedTableSink.h"
#include "jobs/JobInputs.h"

#include <optional>
#include <string>
#include <vector>

// quelmar-image's way back: the pictures in a C file or a .bin file of
// bytes as PNGs, read through the same unpacking that wrote them. A C file
// written by quelmar-image says its format, layout, sizes, frames and
// masks in its head; any other file takes them from the settings.
struct PictureDecodingSettings {
    // A C file, or a file whose name ends in .bin: the bytes alone, as
    // --binary writes them. "-" is a C file on standard input.
    std::string source;
    // For a file that is not quelmar-image's own: how its bytes were packed
    // and each picture's size.
    PixelLayout layout;
    bool bgr = false;
    std::optional<BoxSize> size;
    // Whether any layout option was given: a file of quelmar-image's says
    // its own, and the options are noted as not used.
    bool layoutGiven = false;
    // One array (or picture) of several, or the .bin's pictures' name.
    std::string name;
    // The preview, its panel and scale.
    BitmapOutputs outputs;
};

// One PNG to write: its file name (NAME.png, an animation's NAME-3.png) and
// its bytes.
struct DecodedPng {
    std::string fileName;
    std::string png;
};

struct PictureDecodingResult {
    JobMessages messages;
    // Nothing when anything was an error.
    std::vector<DecodedPng> pictures;
    std::vector<PreviewPicture> preview;
    std::string previewPng;
};

// Whether a name can stand as a file's name in any folder: not empty, no
// slash or backslash, no "..", nothing a file system refuses.
bool safeFileName(const std::string &name);

struct GuessedPictureLayouts {
    JobMessages messages;
    // The best readings, a line each, as guessLines words them.
    LaidOutText lines;
    // The first picture as each of the first readings shows it.
    std::string previewPng;
    // The same readings, best first, for a window to pick one from.
    std::vector<LayoutReading> readings;
};

// --guess-layout: which mono layout (and, without settings.size, which of
// the common screens' sizes) most likely wrote the bytes of a .bin or of a C
// file's arrays (the one named). The layout settings are not used.
GuessedPictureLayouts guessPictureLayouts(const PictureDecodingSettings &settings,
                                          JobInputs &inputs);

// Every picture and frame of the source as a PNG: mono's lit pixels black on
// white, grey in its grey, colours in their colours, a mask as the alpha
// (opaque where it is 1), so that the PNGs made again with the same options
// give the same bytes.
PictureDecodingResult decodePictures(const PictureDecodingSettings &settings, JobInputs &inputs);
