#pragma once

#include "bitmap/PixelFormat.h"
#include "console/CommonOptions.h"
#include "console/LayoutOptions.h"
#include "images/Dithering.h"
#include "images/Geometry.h"
#include "images/PictureReading.h"
#include "images/Transparency.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
} // namespace CLI

// The frames of an animation taken, counted from 1, both included.
struct FrameRange {
    std::size_t first = 1;
    std::size_t last = 1;
};

// quelmar-image's options as given; the text values are checked as they are
// parsed, so that the settings below read them without a second look.
struct ImageOptions : CommonOptions {
    std::vector<std::string> images;
    std::string list;
    std::uint64_t maxPixels = kDefaultMaxPixels;
    std::string crop;
    std::string rotate;
    std::string flip;
    std::string size;
    std::string resize;
    std::string filter;
    std::optional<std::size_t> maxWidth;
    std::optional<std::size_t> maxHeight;
    std::string background = "white";
    bool mask = false;
    std::string format = "mono";
    std::string threshold;
    std::string dither;
    LayoutOptions layoutOptions;
    bool swapBytes = false;
    bool bytes = false;
    bool bgr = false;
    std::string frames;
    std::string binary;
    std::string preview;
    std::size_t previewScale = 4;
    std::optional<std::size_t> maxBytes;
    bool noPictures = false;

    PixelFormat pixelFormat() const { return *pixelFormatNamed(format); }
    Dither ditherKind() const { return dither.empty() ? Dither::none : *ditherNamed(dither); }
    // Nothing for Otsu's threshold of each picture.
    std::optional<int> thresholdValue() const;
    PictureGeometry geometry() const;
    RgbColour backgroundColour() const;
    std::optional<FrameRange> frameRange() const;
    PixelLayout pixelLayout() const;
};

void setUpImageOptions(CLI::App &app, ImageOptions &options);

// A use of the options that does not go together, or nothing.
std::string imageUsageError(const ImageOptions &options);

// The values' own checks, each giving the reason a value is wrong, or
// nothing; a parsed value is set where the pointer is not null.
namespace image_values {
std::string crop(const std::string &text, CropRectangle *crop = nullptr);
std::string size(const std::string &text, BoxSize *size = nullptr);
std::string background(const std::string &text, RgbColour *colour = nullptr);
std::string frames(const std::string &text, FrameRange *range = nullptr);
std::string threshold(const std::string &text, std::optional<int> *threshold = nullptr);
} // namespace image_values
