/*
 * Turns the command line of a picture converter into settings and judges whether the options given
 * go together. setUpImageOptions registers the options on a CLI::App with handlers that write
 * straight into one shared ImageOptions; the readers behind them return a reason for a wrong
 * value, or an empty string. When the parse ends, a callback notes which options were given and
 * derives the layout, byte order and mask layout from the raw values. The usage checks for
 * converting, decoding and guessing, and decodingSettings, read what that callback filled in, so
 * they must run after the parse. Each check returns the first conflict it meets, or an empty
 * string.
 */
#include "programs/image/ImageOptions.h"

#include "console/BitmapOutputOptions.h"
#include "console/CommonOptions.h"
#include "console/ConfigOption.h"
#include "console/DisplayOption.h"
#include "console/LayoutOptions.h"
#include "console/OptionChecks.h"
#include "console/SettingsFile.h"
#include "images/Quantising.h"
#include "jobs/CNames.h"
#include "jobs/Hex.h"
#include "jobs/Wording.h"
#include "jobs/image/PictureWords.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <string_view>
#include <system_error>

namespace {

std::string quoted(const std::string &text) {
    return "'" + text + "'";
}

// One of the words, each standing for its value: "'45' is none of 90, 180, 270".
template <typename Value> struct Word {
    const char *word;
    Value value;
};

// Adds an option whose value must equal one word of a table; the match is exact, so case counts.
// The table is held by reference in both lambdas and must live as long as the app, which is why
// the tables passed here are at namespace scope. `given` may be null when no usage rule needs to
// know that the option was used.
template <typename Value, std::size_t count>
CLI::Option *addChoiceOption(CLI::App &app, const std::string &name,
                             const Word<Value> (&words)[count], Value &target, bool *given,
                             const std::string &description, const std::string &typeName) {
    // Joins the words for the refusal and for nothing else: {"h", "v"} becomes "h, v". The
    // separator is left out while the string is still empty, so none leads the list.
    std::string said;
    for (const Word<Value> &word : words) {
        said += (said.empty() ? "" : ", ") + std::string(word.word);
    }
    // `said` is captured by copy because it is a local of this function and the lambda is called
    // after the function has returned.
    const auto rule = [&words, said](const std::string &text) {
        for (const Word<Value> &word : words) {
            if (text == word.word) {
                return std::string();
            }
        }
        return quoted(text) + " is none of " + said;
    };
    // Counts on the rule having accepted the text: a word not in the table would leave the target
    // as it was and still set `given`.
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

// The lambdas of addChoiceOption keep references to this table and the ones below, so they must
// not become locals of setUpImageOptions.
constexpr Word<Rotation> kRotations[] = {{"90", Rotation::clockwise90},
                                         {"180", Rotation::clockwise180},
                                         {"270", Rotation::clockwise270}};
constexpr Word<Flip> kFlips[] = {{"h", Flip::horizontal}, {"v", Flip::vertical}};
constexpr Word<ResizeMode> kResizeModes[] = {
    {"fit", ResizeMode::fit}, {"fill", ResizeMode::fill}, {"stretch", ResizeMode::stretch}};
constexpr Word<ScaleFilter> kFilters[] = {{"area", ScaleFilter::area},
                                          {"nearest", ScaleFilter::nearest}};
constexpr Word<PictureForm> kForms[] = {{"arrays", PictureForm::arrays}, {"xbm", PictureForm::xbm}};

// Sets the format when the name is known and leaves it untouched otherwise. The names in the
// refusal are spelt out by hand, unlike those addChoiceOption builds from its table, so a format
// added to pixelFormatNamed has to be added here too.
std::string readFormat(const std::string &text, PixelFormat &format) {
    const std::optional<PixelFormat> named = pixelFormatNamed(text);
    if (!named) {
        return quoted(text) + " is none of mono, gray2, gray4, gray8, rgb332, rgb565, rgb888";
    }
    format = *named;
    return {};
}

// Works as readFormat does, with the same need to keep the list in the message in step with
// ditherNamed.
std::string readDither(const std::string &text, Dither &dither) {
    const std::optional<Dither> named = ditherNamed(text);
    if (!named) {
        return quoted(text) + " is none of none, floyd-steinberg, atkinson, bayer4, bayer8";
    }
    dither = *named;
    return {};
}

// A whole number with an optional sign, its size at most `most`.
std::optional<int> signedWholeNumber(const std::string &text, int most) {
    // One leading sign at most is taken off and the rest is read as a plain number, so the limit
    // applies to the size alone: with `most` 255, "-255" reads as 255 and is then negated, while
    // "-256" fails. `most` must not be negative, since it is cast to an unsigned type.
    const bool negative = !text.empty() && text[0] == '-';
    const bool sign = negative || (!text.empty() && text[0] == '+');
    // A lone "-" or "+" leaves an empty view here; substr(1) is still valid then, because a start
    // equal to the length is allowed.
    const std::optional<std::uintmax_t> number = wording::decimalNumber(
        std::string_view(text).substr(sign ? 1 : 0), static_cast<std::uintmax_t>(most));
    if (!number) {
        return std::nullopt;
    }
    return negative ? -static_cast<int>(*number) : static_cast<int>(*number);
}

// An option whose value `read` checks and sets at once: checked alone, then
// read into the target.
template <typename Value>
CLI::Option *addReadOption(CLI::App &app, const std::string &name,
                           std::string (*read)(const std::string &, Value &),
                           const std::function<void(Value)> &take, const std::string &description,
                           const std::string &typeName) {
    // The text is read twice by the same function: once into a throwaway value for the reason
    // alone, and once for the value handed to `take`. The second reading's reason is dropped, so
    // `read` must depend on nothing but its text, or `take` could receive a value that was never
    // accepted.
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

// The mask's layout as --mask-scan and --mask-bit-order give it: what one
// leaves out is the picture's (mono) or rows', and a scan given brings its
// own bit order.
std::optional<Layout> maskLayoutGiven(const ImageOptions &options) {
    // No value at all means that neither option was given, which is different from a layout that
    // happens to equal the default.
    if (!options.maskScan && !options.maskBitOrder) {
        return std::nullopt;
    }
    const bool mono = options.settings.layout.format == PixelFormat::mono;
    const Layout picture = options.layoutOptions.layout();
    Layout layout;
    // Without --mask-scan a mono picture lends the mask its scan, while a mask beside any other
    // format goes in rows.
    layout.scan = options.maskScan.value_or(mono ? picture.scan : Scan::rows);
    // The picture's bit order is borrowed in one case: a mono picture with neither mask option for
    // it. With mono, --bit-order lsb and --mask-scan pages, the mask takes the default order of
    // pages, not the picture's lsb; with gray4 and --mask-bit-order lsb, it is rows with lsb.
    layout.bitOrder = options.maskBitOrder.value_or(
        options.maskScan || !mono ? defaultBitOrder(layout.scan) : picture.bitOrder);
    // Whatever else Layout holds keeps its default and is not copied from the picture.
    return layout;
}

// What an XBM file cannot hold beside what the job refuses: a layout not
// X11's own.
std::string xbmLayoutError(const ImageOptions &options) {
    // Looks at the raw options rather than the finished layout, so that the refusal can name the
    // option to drop.
    const LayoutOptions &layout = options.layoutOptions;
    const auto notIts = [](std::string_view given) {
        return wording::joined({"--form xbm writes rows, lsb first, a lit pixel 1, as X11 does: ",
                                given, " does not go with it"});
    };
    if (layout.scan != Scan::rows) {
        return notIts(wording::joined({"--scan ", scanName(layout.scan)}));
    }
    if (layout.bitOrder == BitOrder::msbFirst) {
        return notIts("--bit-order msb");
    }
    if (layout.invert) {
        return notIts("--invert");
    }
    // A scan of rows passes even when spelt out, since it is what XBM has anyway.
    if (options.maskScan && *options.maskScan != Scan::rows) {
        return notIts(wording::joined({"--mask-scan ", scanName(*options.maskScan)}));
    }
    // An empty optional compares unequal to any value, so leaving --mask-bit-order out is no
    // conflict; only an explicit msb is.
    if (options.maskBitOrder == BitOrder::msbFirst) {
        return notIts("--mask-bit-order msb");
    }
    return {};
}

// The format and layout options that do not go together.
std::string pixelOptionsError(const ImageOptions &options) {
    // Used for converting and for decoding alike. The checks need the final format, so they cannot
    // be done while single options are read: --format may stand after the option it rules out.
    const ImageSettings &settings = options.settings;
    const PixelFormat format = settings.layout.format;
    const bool mono = format == PixelFormat::mono;
    const std::string formatName(pixelFormatName(format));
    // Tests the flag, not the threshold's value: the settings hold a threshold whether or not one
    // was asked for.
    if (options.thresholdGiven && !mono) {
        return "--threshold is mono's: " + formatName + " has no threshold";
    }
    if (!ditherSuits(format, settings.dither)) {
        return "--dither " + std::string(ditherName(settings.dither)) + " does not suit " +
               formatName + ": it keeps every level, with nothing between them to dither";
    }
    if (!mono && options.layoutOptions.scan != Scan::rows) {
        return "--scan is mono's: " + formatName + " goes in rows";
    }
    // Zero grey levels marks a colour format here, so rgb565 with --invert is refused while gray4
    // passes.
    if (greyLevels(format) == 0 && options.layoutOptions.invert) {
        return "--invert is for mono and the grey formats: " + formatName +
               "'s colours are not inverted (a TFT inverts them itself, with its INVON "
               "command)";
    }
    // Below 8 bits several pixels share a byte and their order in it matters: gray4 puts two in
    // one, so --bit-order is accepted. From 8 bits up, as with gray8 or rgb565, there is nothing
    // to order.
    if (bitsPerPixel(format) >= 8 && options.layoutOptions.bitOrder) {
        return "--bit-order places the pixels that share a byte: " + formatName +
               " has a byte or more a pixel";
    }
    // The condition guarantees that at least one of the two was given, so the last branch can name
    // --bytes without testing it. The message names just what the user wrote.
    if ((options.swapBytes || settings.bytePairs) && format != PixelFormat::rgb565) {
        return options.swapBytes && settings.bytePairs
                   ? "--swap-bytes and --bytes need --format rgb565"
               : options.swapBytes ? "--swap-bytes needs --format rgb565"
                                   : "--bytes needs --format rgb565";
    }
    if (settings.bgr && format != PixelFormat::rgb565 && format != PixelFormat::rgb888) {
        return "--bgr needs --format rgb565 or rgb888";
    }
    return {};
}

} // namespace

namespace image_values {

// Parses the rectangle "0,8,16,32" as x 0, y 8, width 16 and height 32. Whether it lies inside a
// picture is not decided here, since no picture is known yet.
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
        // Indexes 2 and 3 are the width and the height, where zero is refused; indexes 0 and 1 are
        // the corner, where zero is fine. So "0,0,16,8" passes and "0,0,0,8" stops at index 2.
        if (!number || (i >= 2 && *number == 0)) {
            return wrong;
        }
        values[i] = static_cast<int>(*number);
    }
    // Assigned once all four numbers are good, so a refused text leaves the caller's rectangle
    // unchanged.
    crop = {values[0], values[1], values[2], values[3]};
    return {};
}

std::string readBox(const std::string &text, BoxSize &box) {
    const std::vector<std::string_view> parts = wording::split(text, 'x');
    // Judges the form alone, with the widest limit there is, so that a well-formed but oversized
    // value goes on to the message about size. "128" fails here for having one part; "70000x10"
    // passes here and fails the second reading.
    if (parts.size() != 2 || !wording::decimalNumber(parts[0], UINTMAX_MAX) ||
        !wording::decimalNumber(parts[1], UINTMAX_MAX)) {
        return quoted(text) + " is not WxH, such as 128x64";
    }
    const std::optional<std::uintmax_t> width = wording::decimalNumber(parts[0], kMaxBoxSide);
    const std::optional<std::uintmax_t> height = wording::decimalNumber(parts[1], kMaxBoxSide);
    // A zero side is well formed, so "0x64" gets this message and not the one about WxH.
    if (!width || !height || *width == 0 || *height == 0) {
        return quoted(text) + ": each side must be 1 to 65,535 pixels";
    }
    box = {static_cast<int>(*width), static_cast<int>(*height)};
    return {};
}

// Takes two lower-case names or a # with exactly six hex digits; the short three-digit form is
// refused by the length test.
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
        // Channel i has its digits at 1 + 2i and 2 + 2i, just after the #. For "#102030" these are
        // positions 1-2, 3-4 and 5-6, giving 16, 32 and 48. The length was checked above, so the
        // index stays in range.
        const int high = hexDigit(text[1 + 2 * i]);
        const int low = hexDigit(text[2 + 2 * i]);
        // hexDigit answers below zero for a character that is no digit, so this must be tested
        // before the two are combined.
        if (high < 0 || low < 0) {
            return quoted(text) + " is none of white, black, #RRGGBB";
        }
        channels[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    colour = {channels[0], channels[1], channels[2]};
    return {};
}

// Both ends are included and counted from 1. The end is not compared with the number of frames,
// which is unknown until a picture is read.
std::string readFrames(const std::string &text, FrameRange &range) {
    const std::vector<std::string_view> parts = wording::split(text, '-');
    const std::string wrong =
        quoted(text) + " is not A-B: frames A to B, counted from 1, B at least A";
    if (parts.size() > 2) {
        return wrong;
    }
    const std::optional<std::uintmax_t> first = wording::decimalNumber(parts[0], SIZE_MAX);
    // A single number stands for a range of one frame: "3" becomes 3 to 3, and "2-5" becomes 2 to
    // 5.
    const std::optional<std::uintmax_t> last =
        parts.size() == 2 ? wording::decimalNumber(parts[1], SIZE_MAX) : first;
    // The two presence tests come first so that neither number is read when missing. "0-4" is
    // refused for its zero start and "5-2" for running backwards.
    if (!first || !last || *first == 0 || *last < *first) {
        return wrong;
    }
    range = {static_cast<std::size_t>(*first), static_cast<std::size_t>(*last)};
    return {};
}

// An empty optional is the value for auto, not a sign that the option is missing. That is why
// setUpImageOptions also sets thresholdGiven, which the usage rules test.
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

// Accepts plain decimals such as "2", "1.5" or ".5", and leaves gamma unchanged on any other text.
std::string readGamma(const std::string &text, double &gamma) {
    const std::string wrong = quoted(text) + " is not a number from 0.1 to 10";
    // Digits with at most one point among them: no sign, exponent or space.
    std::size_t digits = 0;
    std::size_t points = 0;
    for (const char c : text) {
        // Counting both kinds and comparing the sum with the length finds any foreign character.
        // "1.5" gives 2 digits and 1 point for 3 characters; "1e1" gives 2 and 0 for 3 characters
        // and is refused.
        digits += c >= '0' && c <= '9' ? 1 : 0;
        points += c == '.' ? 1 : 0;
    }
    // This screen has to stand before from_chars, which by itself would also read an exponent, a
    // minus sign, "inf" or "nan".
    if (digits == 0 || points > 1 || digits + points != text.size() || text.size() > 20) {
        return wrong;
    }
    double value = 0;
    const std::from_chars_result read =
        std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // pointer is compared too. Both limits are included: "0.1" and the constant 0.1 round to the
    // same double.
    if (read.ec != std::errc() || read.ptr != text.data() + text.size() || value < 0.1 ||
        value > 10) {
        return wrong;
    }
    gamma = value;
    return {};
}

// A sign is optional, so "40" and "+40" both give 40 and "-40" gives -40.
std::string readBrightness(const std::string &text, int &brightness) {
    const std::optional<int> number = signedWholeNumber(text, 255);
    if (!number) {
        return quoted(text) + " is not a whole number from -255 to 255";
    }
    brightness = *number;
    return {};
}

std::string readContrast(const std::string &text, int &contrast) {
    const std::optional<int> number = signedWholeNumber(text, 100);
    if (!number) {
        return quoted(text) + " is not a whole number of percent from -100 to 100";
    }
    contrast = *number;
    return {};
}

} // namespace image_values

// Registers everything and reads nothing itself; the values arrive when the app parses. `options`
// is held by reference throughout, so it must stay in place and outlive the parse.
void setUpImageOptions(CLI::App &app, ImageOptions &options) {
    // Lambdas below that capture these two aliases by reference refer to the objects inside
    // `options`, not to anything local, so they stay valid after this function returns.
    ImageSettings &settings = options.settings;
    PictureGeometry &geometry = settings.geometry;
    describeProgram(
        app,
        {.description =
             "Writes pictures (PNG, JPEG, BMP, GIF with every frame, PBM, PGM, PPM, XBM) "
             "as C arrays in the byte layout and pixel format a display takes.",
         .footer = "A list file (--list) holds one NAME=PATH a line, the paths relative to it.\n"
                   "Exit status: 0 when everything was written, 1 for a picture that could not "
                   "be read or does not fit the limits, a file that could not be read or "
                   "written, or a warning under --werror, 2 for a wrong option."});
    addConfigOption(app, kImageSetting);
    app.add_option("IMAGE", settings.pictures,
                   "Pictures, each an array named after its file; - (once) is standard input, "
                   "named image unless -n names it")
        ->type_name("");
    addFileOption(app, "--list", settings.list, "Read NAME=PATH lines from FILE instead", "FILE");
    addCFileOptions(
        app, settings.cFile, options.output,
        {.output = "Write the C file to FILE, whole or not at all, instead of standard output",
         .header = "Also write FILE.h declaring the arrays extern",
         .name = "Name of a single IMAGE's array",
         .named = "an array"});
    // get_option throws when the name is unknown, so this must follow addCFileOptions, which
    // registers -o.
    app.get_option("-o")->type_name("FILE.c");
    addNumberOption(app, "--max-pixels", settings.maxPixels,
                    "Refuse a picture of more than N pixels before decoding it (default: "
                    "67108864)",
                    "N:POSITIVE", {.least = 1});
    // Each geometry option just stores its own field, so their order on the command line does not
    // matter; the order in which they are applied is the fixed one told in the help texts.
    addReadOption<CropRectangle>(
        app, "--crop", image_values::readCrop,
        [&geometry](CropRectangle crop) { geometry.crop = crop; },
        "Take the W x H pixels from X,Y first", "X,Y,W,H");
    addChoiceOption(app, "--rotate", kRotations, geometry.rotation, nullptr,
                    "90, 180 or 270: turn clockwise, after --crop", "DEGREES");
    addChoiceOption(app, "--flip", kFlips, geometry.flip, nullptr,
                    "h (left and right) or v (top and bottom): mirror, after --rotate", "h|v");
    // sizeGiven is kept beside the size because --resize and --filter are refused without --size,
    // and a .bin cannot be decoded without it.
    addReadOption<BoxSize>(
        app, "--size", image_values::readBox,
        [&options](BoxSize box) {
            options.settings.geometry.size = box;
            options.sizeGiven = true;
        },
        "Scale into a box of W x H pixels, last", "WxH");
    // The flag lets imageUsageError tell a spelt-out fit from the default fit: --resize fit
    // without --size is still refused.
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
                 "Also write NAME_mask, 1 where the alpha is 128 or more: in the picture's "
                 "layout with mono, else in rows, msb first");
    // The result of scanNamed is dereferenced with no test, which rests on scanRefusal having
    // turned down the names it does not know.
    addCheckedOption(
        app, "--mask-scan", scanRefusal,
        [&options](const std::string &name) { options.maskScan = *scanNamed(name); },
        "rows, columns, pages or row-bands: the order of the mask's bytes", "ORDER");
    addCheckedOption(
        app, "--mask-bit-order", bitOrderRefusal,
        [&options](const std::string &name) { options.maskBitOrder = bitOrderNamed(name); },
        "msb or lsb: the bit of a mask's byte that holds its first pixel (default: its "
        "scan's, as --bit-order's)",
        "ORDER");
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
    // Whether the method suits the format is left to pixelOptionsError, as --format may still
    // follow on the command line.
    addReadOption<Dither>(
        app, "--dither", readDither, [&settings](Dither dither) { settings.dither = dither; },
        "floyd-steinberg, atkinson, bayer4 or bayer8 (mono, gray2, gray4, rgb332, rgb565)",
        "METHOD");
    // The tone, done in this order after the geometry and the background.
    app.add_flag("--normalize", settings.tone.normalize,
                 "Stretch the luminance (each channel for colour) so that its darkest and "
                 "lightest 0.5 % become 0 and 255");
    addReadOption<int>(
        app, "--contrast", image_values::readContrast,
        [&settings](int contrast) { settings.tone.contrast = contrast; },
        "-100 to 100 percent: steepen or flatten around mid-grey 128 (default 0)", "N");
    addReadOption<int>(
        app, "--brightness", image_values::readBrightness,
        [&settings](int brightness) { settings.tone.brightness = brightness; },
        "-255 to 255: added to each channel (default 0)", "N");
    addReadOption<double>(
        app, "--gamma", image_values::readGamma,
        [&settings](double gamma) { settings.tone.gamma = gamma; },
        "0.1 to 10: 255 (v / 255)^(1 / G), above 1 lightens the mid-tones (default 1)", "G");
    addDisplayOption(app, DisplayWork::pictures);
    addLayoutOptions(app, options.layoutOptions);
    // Must follow addLayoutOptions, which registers --invert; the text is replaced because here
    // the option also covers the grey formats.
    app.get_option("--invert")
        ->description(
            "Mono: a lit pixel is 0, not 1; gray2, gray4, gray8: level v written as L - 1 - v");
    // Kept outside the settings as a plain flag and turned into a ByteOrder by the callback at the
    // end.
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
    addChoiceOption(app, "--form", kForms, settings.form, nullptr,
                    "arrays (default): C arrays; xbm: an XBM file, as X11 writes it, of mono "
                    "pictures",
                    "FORM");
    app.add_flag("--werror", options.werror,
                 "Make every warning an error: exit status 1, nothing written");
    // This and --guess-layout are merely recorded here. Each has its own usage check, which lists
    // the options it accepts.
    app.add_flag("--decode", options.decode,
                 "Read IMAGE, a C file or a .bin, back as pictures: NAME.png (frames "
                 "NAME-1.png ...) in the folder -o names");
    app.add_option("--guess-layout", options.guessLayout,
                   "Guess the mono layout (and, without --size, the screen's size) of the "
                   "pictures of a C file or a .bin: the best five, as the options that would "
                   "write them")
        ->type_name("FILE");
    // CLI11 calls this once the options have been read, so values that depend on several options
    // are put together here whatever order they came in.
    app.callback([&options, &app] {
        // get_name gives the first long name, or the positional's own name: -o is noted as
        // "--output" and a picture as "IMAGE". The tables in guessUsageError and decodeUsageError
        // must use these spellings. Names are appended, so one ImageOptions serves one parse.
        for (const CLI::Option *option : app.get_options()) {
            if (option->count() > 0) {
                options.given.push_back(option->get_name());
            }
        }
        options.settings.layout.layout = options.layoutOptions.layout();
        // An rgb565 value of 0xF800 goes out as F8 00 by default and as 00 F8 with --swap-bytes.
        options.settings.layout.byteOrder =
            options.swapBytes ? ByteOrder::lowFirst : ByteOrder::highFirst;
        // Needs the picture's format and layout options in their final state, since a mono picture
        // lends them to the mask.
        options.settings.maskLayout = maskLayoutGiven(options);
        finishCFileOptions(options.settings.cFile, options.output);
        finishBitmapOutputs(options.settings.outputs, options.binary, options.preview);
    });
}

// Checks a conversion from the general to the particular: names and sources first, then the
// pixels, then the form, then the outputs. With several conflicts, the earliest in this order is
// the one reported.
std::string imageUsageError(const ImageOptions &options) {
    const ImageSettings &settings = options.settings;
    if (const std::string error = cFileUsageError(settings.cFile, "the picture arrays");
        !error.empty()) {
        return error;
    }
    // Together with the next check this leaves exactly one source of pictures: the list or the
    // IMAGE arguments.
    if (!settings.list.empty() && !settings.pictures.empty()) {
        return "--list names the pictures: give no IMAGE beside it";
    }
    if (settings.list.empty() && settings.pictures.empty()) {
        return "no IMAGE given";
    }
    if (std::count(settings.pictures.begin(), settings.pictures.end(), "-") > 1) {
        return "'-' is given twice: standard input holds one picture";
    }
    // With --list there are no IMAGE arguments, so a name is refused there as well, even for a
    // list of one line.
    if (!settings.cFile.name.empty() && (settings.pictures.size() != 1 || !settings.list.empty())) {
        return "--name names a single IMAGE; several take their files' names or --list";
    }
    // The initialiser runs before the condition, so declaredName is asked even about an empty
    // name; its answer counts only when --name was given.
    if (const std::string refused =
            c_names::declaredName(settings.cFile.name, settings.cFile.header, "an array");
        !settings.cFile.name.empty() && !refused.empty()) {
        return wording::joined({"--name: ", refused});
    }
    if (!options.sizeGiven && (options.resizeGiven || options.filterGiven)) {
        return options.resizeGiven && options.filterGiven ? "--resize and --filter need --size"
               : options.resizeGiven                      ? "--resize needs --size"
                                                          : "--filter needs --size";
    }
    if ((options.maskScan || options.maskBitOrder) && !settings.mask) {
        return "--mask-scan and --mask-bit-order need --mask";
    }
    if (const std::string error = pixelOptionsError(options); !error.empty()) {
        return error;
    }
    // Asked whatever the form is, so a non-empty answer stops a run that writes arrays too. It
    // sees the job's settings alone, which is why the layout options are checked separately below.
    if (const std::string refused = xbmRefusal(settings); !refused.empty()) {
        return refused;
    }
    if (settings.form == PictureForm::xbm) {
        if (const std::string refused = xbmLayoutError(options); !refused.empty()) {
            return refused;
        }
    }
    return bitmapOutputsUsageError(options.binary, options.preview);
}

// Works from a list of what is accepted, not of what is refused, so a newly added option is turned
// down here until it is entered in the table. A picture given as IMAGE is refused too, since the
// file to guess from is the option's own value.
std::string guessUsageError(const ImageOptions &options) {
    static constexpr std::string_view kTaken[] = {"--guess-layout", "--output",  "--name",
                                                  "--size",         "--preview", "--preview-scale",
                                                  "--panel"};
    for (const std::string &given : options.given) {
        if (std::find(std::begin(kTaken), std::end(kTaken), given) == std::end(kTaken)) {
            return wording::joined({given, " does not go with --guess-layout, which finds how "
                                           "the pictures were written"});
        }
    }
    if (options.guessLayout == "-") {
        return "--guess-layout reads a file, not standard input";
    }
    return bitmapOutputsUsageError(options.binary, options.preview);
}

std::string decodeUsageError(const ImageOptions &options) {
    // The options that say how the bytes were written, and where the
    // pictures go; the display's limits and fitting come with --display and
    // say nothing of reading.
    static constexpr std::string_view kTaken[] = {
        "--decode",     "--output",  "--name",          "--scan",    "--bit-order",
        "--invert",     "--format",  "--swap-bytes",    "--bytes",   "--bgr",
        "--size",       "--preview", "--preview-scale", "--panel",   "--max-width",
        "--max-height", "--resize",  "--filter",        "--display", "IMAGE"};
    // Runs before the other checks, so an option that plays no part in reading back, such as
    // --dither or --crop, is reported first.
    for (const std::string &given : options.given) {
        if (std::find(std::begin(kTaken), std::end(kTaken), given) == std::end(kTaken)) {
            return wording::joined({given, " does not go with --decode, which reads pictures "
                                           "back as they were written"});
        }
    }
    const ImageSettings &settings = options.settings;
    // The table lets IMAGE through but does not limit how often, so the count is checked here;
    // zero pictures are refused as well. The call to front() below depends on it.
    if (settings.pictures.size() != 1) {
        return "--decode reads one FILE: a C file or a .bin";
    }
    if (options.output == "-") {
        return "--decode writes PNG files: -o names their folder, not standard output";
    }
    // Goes by the end of the name, in lower case; the content is not opened here. A C file is not
    // asked for a size at this point.
    if (settings.pictures.front().ends_with(".bin") && !options.sizeGiven) {
        return "a .bin holds the bytes alone: --decode needs --size WxH to read it";
    }
    // The same pixel rules hold for reading as for writing, so --swap-bytes without rgb565 is
    // refused here too. The threshold rule cannot apply, because the table above has already
    // turned --threshold down.
    if (const std::string error = pixelOptionsError(options); !error.empty()) {
        return error;
    }
    return bitmapOutputsUsageError(options.binary, options.preview);
}

// Copies what reading back needs out of the options. It depends on `given`, which the parse
// callback fills, so before a parse layoutGiven would come out false.
PictureDecodingSettings decodingSettings(const ImageOptions &options) {
    const ImageSettings &settings = options.settings;
    const auto given = [&options](std::string_view name) {
        return std::find(options.given.begin(), options.given.end(), name) != options.given.end();
    };
    // With no picture the source is left empty, because front() on an empty vector is undefined.
    // layoutGiven turns true when at least one option that describes the bytes was given, even if
    // its value equals the default: --format mono counts, while --resize or --panel does not.
    return {.source = settings.pictures.empty() ? std::string() : settings.pictures.front(),
            .layout = settings.layout,
            .bgr = settings.bgr,
            .size = settings.geometry.size,
            .layoutGiven = given("--scan") || given("--bit-order") || given("--invert") ||
                           given("--format") || given("--swap-bytes") || given("--bytes") ||
                           given("--bgr") || given("--size"),
            .name = settings.cFile.name,
            .outputs = settings.outputs};
}
