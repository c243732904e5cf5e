#include "programs/image/ImageOptions.h"

#include "console/BitmapOutputOptions.h"
#include "console/CommonOptions.h"
#include "console/DisplayOption.h"
#include "console/LayoutOptions.h"
#include "console/OptionChecks.h"
#include "images/Quantising.h"
#include "jobs/CNames.h"
#include "jobs/Hex.h"
#include "jobs/Wording.h"

#include <CLI/CLI.hpp>

#include <string_view>

namespace {

std::string quoted(const std::string &text) {
    return "'" + text + "'";
}

// One of the words, each standing for its value: "'45' is none of 90, 180, 270".
template <typename Value> struct Word {
    const char *word;
    Value value;
};

template <typename Value, std::size_t count>
CLI::Option *addChoiceOption(CLI::App &app, const std::string &name,
                             const Word<Value> (&words)[count], Value &target, bool *given,
                             const std::string &description, const std::string &typeName) {
    std::string said;
    for (const Word<Value> &word : words) {
        said += (said.empty() ? "" : ", ") + std::string(word.word);
    }
    const auto rule = [&words, said](const std::string &text) {
        for (const Word<Value> &word : words) {
            if (text == word.word) {
                return std::string();
            }
        }
        return quoted(text) + " is none of " + said;
    };
    const auto take = [&words, &target, given](const std::string &text) {
        for (const Word<Value> &word : words) {
            if (text == word.word) {
                target = word.value;
            }
        }
        if (given != nullptr) {
            *given = true;
        }
    };
    return addCheckedOption(app, name, rule, take, description, typeName);
}

constexpr Word<Rotation> kRotations[] = {{"90", Rotation::clockwise90},
                                         {"180", Rotation::clockwise180},
                                         {"270", Rotation::clockwise270}};
constexpr Word<Flip> kFlips[] = {{"h", Flip::horizontal}, {"v", Flip::vertical}};
constexpr Word<ResizeMode> kResizeModes[] = {
    {"fit", ResizeMode::fit}, {"fill", ResizeMode::fill}, {"stretch", ResizeMode::stretch}};
constexpr Word<ScaleFilter> kFilters[] = {{"area", ScaleFilter::area},
                                          {"nearest", ScaleFilter::nearest}};

std::string readFormat(const std::string &text, PixelFormat &format) {
    const std::optional<PixelFormat> named = pixelFormatNamed(text);
    if (!named) {
        return quoted(text) + " is none of mono, gray2, gray4, gray8, rgb332, rgb565, rgb888";
    }
    format = *named;
    return {};
}

std::string readDither(const std::string &text, Dither &dither) {
    const std::optional<Dither> named = ditherNamed(text);
    if (!named) {
        return quoted(text) + " is none of none, floyd-steinberg, atkinson, bayer4, bayer8";
    }
    dither = *named;
    return {};
}

// An option whose value `read` checks and sets at once: checked alone, then
// read into the target.
template <typename Value>
CLI::Option *addReadOption(CLI::App &app, const std::string &name,
                           std::string (*read)(const std::string &, Value &),
                           const std::function<void(Value)> &take, const std::string &description,
                           const std::string &typeName) {
    return addCheckedOption(
        app, name,
        [read](const std::string &text) {
            Value ignored{};
            return read(text, ignored);
        },
        [read, take](const std::string &text) {
            Value value{};
            read(text, value);
            take(value);
        },
        description, typeName);
}

} // namespace

namespace image_values {

std::string readCrop(const std::string &text, CropRectangle &crop) {
    const std::vector<std::string_view> parts = wording::split(text, ',');
    const std::string wrong = quoted(text) + " is not X,Y,W,H: four whole numbers, W and H at "
                                             "least 1";
    if (parts.size() != 4) {
        return wrong;
    }
    int values[4] = {};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::optional<std::uintmax_t> number =
            wording::decimalNumber(parts[i], kMaxGeometrySide);
        if (!number || (i >= 2 && *number == 0)) {
            return wrong;
        }
        values[i] = static_cast<int>(*number);
    }
    crop = {values[0], values[1], values[2], values[3]};
    return {};
}

std::string readBox(const std::string &text, BoxSize &box) {
    const std::vector<std::string_view> parts = wording::split(text, 'x');
    if (parts.size() != 2 || !wording::decimalNumber(parts[0], UINTMAX_MAX) ||
        !wording::decimalNumber(parts[1], UINTMAX_MAX)) {
        return quoted(text) + " is not WxH, such as 128x64";
    }
    const std::optional<std::uintmax_t> width = wording::decimalNumber(parts[0], kMaxBoxSide);
    const std::optional<std::uintmax_t> height = wording::decimalNumber(parts[1], kMaxBoxSide);
    if (!width || !height || *width == 0 || *height == 0) {
        return quoted(text) + ": each side must be 1 to 65,535 pixels";
    }
    box = {static_cast<int>(*width), static_cast<int>(*height)};
    return {};
}

std::string readBackground(const std::string &text, RgbColour &colour) {
    if (text == "white") {
        colour = {255, 255, 255};
        return {};
    }
    if (text == "black") {
        colour = {0, 0, 0};
        return {};
    }
    if (text.size() != 7 || text[0] != '#') {
        return quoted(text) + " is none of white, black, #RRGGBB";
    }
    std::uint8_t channels[3] = {};
    for (std::size_t i = 0; i < 3; ++i) {
        const int high = hexDigit(text[1 + 2 * i]);
        const int low = hexDigit(text[2 + 2 * i]);
        if (high < 0 || low < 0) {
            return quoted(text) + " is none of white, black, #RRGGBB";
        }
        channels[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    colour = {channels[0], channels[1], channels[2]};
    return {};
}

std::string readFrames(const std::string &text, FrameRange &range) {
    const std::vector<std::string_view> parts = wording::split(text, '-');
    const std::string wrong =
        quoted(text) + " is not A-B: frames A to B, counted from 1, B at least A";
    if (parts.size() > 2) {
        return wrong;
    }
    const std::optional<std::uintmax_t> first = wording::decimalNumber(parts[0], SIZE_MAX);
    const std::optional<std::uintmax_t> last =
        parts.size() == 2 ? wording::decimalNumber(parts[1], SIZE_MAX) : first;
    if (!first || !last || *first == 0 || *last < *first) {
        return wrong;
    }
    range = {static_cast<std::size_t>(*first), static_cast<std::size_t>(*last)};
    return {};
}

std::string readThreshold(const std::string &text, std::optional<int> &threshold) {
    if (text == "auto") {
        threshold = std::nullopt;
        return {};
    }
    const std::optional<std::uintmax_t> number = wording::decimalNumber(text, 255);
    if (!number) {
        return quoted(text) + " is neither auto nor a whole number from 0 to 255";
    }
    threshold = static_cast<int>(*number);
    return {};
}

} // namespace image_values

void setUpImageOptions(CLI::App &app, ImageOptions &options) {
    ImageSettings &settings = options.settings;
    PictureGeometry &geometry = settings.geometry;
    describeProgram(
        app,
        {.description = "Writes pictures (PNG, JPEG, BMP, GIF with every frame, PBM, PGM, PPM) "
                        "as C arrays in the byte layout and pixel format a display takes.",
         .footer = "A list file (--list) holds one NAME=PATH a line, the paths relative to it.\n"
                   "Exit status: 0 when everything was written, 1 for a picture that could not "
                   "be read or does not fit the limits, or a file that could not be read or "
                   "written, 2 for a wrong option."});
    app.add_option("IMAGE", settings.pictures, "Pictures, each an array named after its file")
        ->type_name("");
    addFileOption(app, "--list", settings.list, "Read NAME=PATH lines from FILE instead", "FILE");
    addCFileOptions(
        app, settings.cFile, options.output,
        {.output = "Write the C file to FILE, whole or not at all, instead of standard output",
         .header = "Also write FILE.h declaring the arrays extern",
         .name = "Name of a single IMAGE's array",
         .named = "an array"});
    app.get_option("-o")->type_name("FILE.c");
    addNumberOption(app, "--max-pixels", settings.maxPixels,
                    "Refuse a picture of more than N pixels before decoding it (default: "
                    "16777216)",
                    "N:POSITIVE", {.least = 1});
    addReadOption<CropRectangle>(
        app, "--crop", image_values::readCrop,
        [&geometry](CropRectangle crop) { geometry.crop = crop; },
        "Take the W x H pixels from X,Y first", "X,Y,W,H");
    addChoiceOption(app, "--rotate", kRotations, geometry.rotation, nullptr,
                    "90, 180 or 270: turn clockwise, after --crop", "DEGREES");
    addChoiceOption(app, "--flip", kFlips, geometry.flip, nullptr,
                    "h (left and right) or v (top and bottom): mirror, after --rotate", "h|v");
    addReadOption<BoxSize>(
        app, "--size", image_values::readBox,
        [&options](BoxSize box) {
            options.settings.geometry.size = box;
            options.sizeGiven = true;
        },
        "Scale into a box of W x H pixels, last", "WxH");
    addChoiceOption(app, "--resize", kResizeModes, geometry.resize, &options.resizeGiven,
                    "fit (default: keep the aspect, pad), fill (keep the aspect, cut) or stretch",
                    "MODE");
    addChoiceOption(app, "--filter", kFilters, geometry.filter, &options.filterGiven,
                    "area (default: the mean of the pixels covered) or nearest (pixel art)",
                    "FILTER");
    addMaxWidthOption(app, settings.outputs,
                      "Refuse a picture wider than PX pixels, the display's width");
    addMaxHeightOption(app, settings.outputs,
                       "Refuse a picture taller than PX pixels, the display's height");
    addReadOption<RgbColour>(
        app, "--background", image_values::readBackground,
        [&settings](RgbColour colour) { settings.background = colour; },
        "white (default), black or #RRGGBB: what transparent pixels show", "COLOUR");
    app.add_flag("--mask", settings.mask,
                 "With mono, also write NAME_mask: 1 where the alpha is 128 or more");
    addReadOption<PixelFormat>(
        app, "--format", readFormat,
        [&settings](PixelFormat format) { settings.layout.format = format; },
        "mono (default), gray2, gray4, gray8, rgb332, rgb565 or rgb888", "FORMAT");
    addReadOption<std::optional<int>>(
        app, "--threshold", image_values::readThreshold,
        [&options](std::optional<int> threshold) {
            options.settings.threshold = threshold;
            options.thresholdGiven = true;
        },
        "Mono: lit where the luminance is under N (0 to 255, default 128), or auto "
        "(Otsu's, for each picture)",
        "N|auto");
    addReadOption<Dither>(
        app, "--dither", readDither, [&settings](Dither dither) { settings.dither = dither; },
        "floyd-steinberg, atkinson, bayer4 or bayer8 (mono); floyd-steinberg (gray2, "
        "gray4)",
        "METHOD");
    addDisplayOption(app, DisplayWork::pictures);
    addLayoutOptions(app, options.layoutOptions);
    app.add_flag("--swap-bytes", options.swapBytes,
                 "rgb565: each value's low byte first, for a little-endian MCU");
    app.add_flag("--bytes", settings.bytePairs, "rgb565: unsigned char pairs, not unsigned short");
    app.add_flag("--bgr", settings.bgr, "rgb565, rgb888: red and blue exchanged, for BGR panels");
    addReadOption<FrameRange>(
        app, "--frames", image_values::readFrames,
        [&settings](FrameRange range) { settings.frames = range; },
        "Take frames A to B of an animation, from 1", "A-B");
    addNoPicturesOption(app, settings.outputs,
                        "Leave each mono picture's drawing out of the C file");
    addMaxBytesOption(app, settings.outputs, "Fail when the picture data is larger than N bytes");
    addBinaryOption(app, options.binary,
                    "Also write the bytes alone, one picture and frame after another");
    addPreviewOptions(app, settings.outputs, options.preview,
                      "Also draw every picture and frame as the module shows it");
    app.callback([&options] {
        options.settings.layout.layout = options.layoutOptions.layout();
        options.settings.layout.byteOrder =
            options.swapBytes ? ByteOrder::lowFirst : ByteOrder::highFirst;
        finishCFileOptions(options.settings.cFile, options.output);
        finishBitmapOutputs(options.settings.outputs, options.binary, options.preview);
    });
}

std::string imageUsageError(const ImageOptions &options) {
    const ImageSettings &settings = options.settings;
    const PixelFormat format = settings.layout.format;
    const bool mono = format == PixelFormat::mono;
    const std::string formatName(pixelFormatName(format));
    if (const std::string error = cFileUsageError(settings.cFile, "the picture arrays");
        !error.empty()) {
        return error;
    }
    if (!settings.list.empty() && !settings.pictures.empty()) {
        return "--list names the pictures: give no IMAGE beside it";
    }
    if (settings.list.empty() && settings.pictures.empty()) {
        return "no IMAGE given";
    }
    if (!settings.cFile.name.empty() && (settings.pictures.size() != 1 || !settings.list.empty())) {
        return "--name names a single IMAGE; several take their files' names or --list";
    }
    if (const std::string refused =
            c_names::declaredName(settings.cFile.name, settings.cFile.header, "an array");
        !settings.cFile.name.empty() && !refused.empty()) {
        return wording::joined({"--name: ", refused});
    }
    if (!options.sizeGiven && (options.resizeGiven || options.filterGiven)) {
        return "--resize and --filter need --size";
    }
    if (settings.mask && !mono) {
        return "--mask needs --format mono";
    }
    if (options.thresholdGiven && !mono) {
        return "--threshold is mono's: " + formatName + " has no threshold";
    }
    if (!ditherSuits(format, settings.dither)) {
        return "--dither " + std::string(ditherName(settings.dither)) + " does not suit " +
               formatName +
               ": mono takes every method, gray2 and gray4 floyd-steinberg, the others none";
    }
    if (!mono && (options.layoutOptions.scan != Scan::rows || options.layoutOptions.invert)) {
        return "--scan and --invert are mono's: " + formatName + " goes in rows";
    }
    if (bitsPerPixel(format) >= 8 && options.layoutOptions.bitOrder) {
        return "--bit-order places the pixels that share a byte: " + formatName +
               " has a byte or more a pixel";
    }
    if ((options.swapBytes || settings.bytePairs) && format != PixelFormat::rgb565) {
        return "--swap-bytes and --bytes need --format rgb565";
    }
    if (settings.bgr && format != PixelFormat::rgb565 && format != PixelFormat::rgb888) {
        return "--bgr needs --format rgb565 or rgb888";
    }
    return bitmapOutputsUsageError(options.binary, options.preview);
}
