#pragma once

#include "bitmap/PixelFormat.h"
#include "images/Geometry.h"
#include "images/PictureError.h"
#include "images/PictureReading.h"
#include "images/Tone.h"

#include <string>
#include <vector>

struct FrameRange;
struct ImageSettings;

// The picture core's failures in quelmar-image's words, and how its C file's
// head names what it was made with.

// "3-7", as --frames takes it.
std::string framesText(const FrameRange &frames);

std::string readingFailureText(const PictureError &error);
// What the reader read in spite of a fault, as notes.
std::vector<std::string> readingNotes(const DecodedPicture &picture);
std::string geometryFailureText(const GeometryError &error, const PictureGeometry &geometry);

// A mono picture or frame of which no pixel, or every pixel, is lit, and
// its likely cause: the firmware would draw nothing, or a filled box.
struct BlankFrame {
    enum class Cause {
        lightOnTransparency, // none lit: light opaque pixels beside clear ones, over a light
                             // background
        darkOnTransparency,  // every one lit: dark beside clear, over a dark background
        oneShade,            // every pixel of one luminance
        threshold,           // every luminance on one side of the threshold
        dithering,           // too light (or dark) for the dithering
    };
    bool everyPixelLit = false;
    Cause cause = Cause::threshold;
    int luminance = 0; // oneShade's
    int threshold = 0; // the one used, given or Otsu's
    bool otsu = false;
    bool whiteBackground = false;
    bool inverted = false;
    // Whether --threshold auto, not in use, would light some pixels and not others.
    bool thresholdAutoHelps = false;

    bool operator==(const BlankFrame &) const = default;
};
// "no pixel is lit: the picture is light on transparency, ...; --background
// black --invert ...": the cause, and the options that would help and are
// not in use.
std::string blankFrameText(const BlankFrame &frame);

// Whether each picture is made with its own threshold, which its C file says.
bool usesOtsusThreshold(const ImageSettings &settings);
// "2.2": a gamma in the fewest digits that give it back.
std::string gammaText(double gamma);
// "normalized, contrast 20 %, brightness -10, gamma 2.2", in the order they
// are done; nothing when the tone leaves the picture as it is.
std::string toneText(const Tone &tone);
// "mono, threshold 128", "rgb565, high byte first".
std::string formatText(const ImageSettings &settings);
// The layout of the pixels in their bytes: a mono layout's words, or rows.
std::string pictureLayoutText(const PixelLayout &layout);
// A mask's own layout: "rows, msb first".
std::string maskLayoutText(const Layout &layout);

// Why the settings cannot be written as an XBM file, or nothing when they
// can (or are not for one).
std::string xbmRefusal(const ImageSettings &settings);
