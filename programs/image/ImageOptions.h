#pragma once

#include "console/LayoutOptions.h"
#include "jobs/image/ImageJob.h"
#include "jobs/image/PictureDecoding.h"

#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
} // namespace CLI

// quelmar-image's options, parsed once into the job's settings; the files
// the run writes; and what the usage rules need to know was given.
struct ImageOptions {
    ImageSettings settings;
    std::string output;
    std::string binary;
    std::string preview;

    bool sizeGiven = false;
    bool resizeGiven = false;
    bool filterGiven = false;
    bool thresholdGiven = false;
    LayoutOptions layoutOptions;
    bool swapBytes = false;
    // --mask-scan and --mask-bit-order, where given.
    std::optional<Scan> maskScan;
    std::optional<BitOrder> maskBitOrder;
    bool werror = false;
    // --decode: IMAGE is a C file or a .bin read back, -o its PNGs' folder.
    bool decode = false;
    // --guess-layout's file: its mono layout guessed, nothing converted.
    std::string guessLayout;
    // The options given, by their longest names, for what --decode takes.
    std::vector<std::string> given;
};

void setUpImageOptions(CLI::App &app, ImageOptions &options);

// A use of the options that does not go together, or nothing.
std::string imageUsageError(const ImageOptions &options);

// The same for --decode, which takes the file, the layout and size it was
// written with, the name, the folder and the preview.
std::string decodeUsageError(const ImageOptions &options);

// The same for --guess-layout, which takes the file, its pictures' size,
// the name, the output and the preview.
std::string guessUsageError(const ImageOptions &options);

// --decode's settings from the options: the first IMAGE read back.
PictureDecodingSettings decodingSettings(const ImageOptions &options);

// The values' own readings, each giving the reason a value is wrong, or
// nothing when it is right and the value is set.
namespace image_values {
std::string readCrop(const std::string &text, CropRectangle &crop);
std::string readBox(const std::string &text, BoxSize &box);
std::string readBackground(const std::string &text, RgbColour &colour);
std::string readFrames(const std::string &text, FrameRange &range);
std::string readThreshold(const std::string &text, std::optional<int> &threshold);
std::string readGamma(const std::string &text, double &gamma);
std::string readBrightness(const std::string &text, int &brightness);
std::string readContrast(const std::string &text, int &contrast);
} // namespace image_values
