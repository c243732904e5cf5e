/*
 * Turns the option text of quelmar-image into typed settings and refuses values and combinations
 * that make no sense. setUpImageOptions binds the options to the fields of an ImageOptions and
 * attaches checks, and the image_values parsers run there without a destination, just for their
 * message. After parsing, imageUsageError looks at how the options go together. The ImageOptions
 * methods then run the same parsers again, this time with a destination, and drop the message.
 * They therefore depend on the checks having passed: refused text would leave a default value in
 * place without a word.
 */
#include "programs/image/ImageOptions.h"

#include "console/OptionChecks.h"
#include "images/Quantising.h"

#include <CLI/CLI.hpp>

#include <string_view>

namespace {

// Decimal digits alone, at most `most`; none for anything else.
std::optional<std::uint64_t> wholeNumber(std::string_view text, std::uint64_t most) {
    // UINT64_MAX has 20 digits, so longer text is refused by its length, leading zeros included.
    // Empty text is refused too, which is how a missing part such as the one in "1,,2,3" is
    // caught.
    if (text.empty() || text.size() > 20) {
        return std::nullopt;
    }
    std::uint64_t number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, so number cannot overflow. With most 255 and number 25, a
        // digit 5 gives (255 - 5) / 10 = 25 and passes, while a 6 gives 24 and is refused. The
        // subtraction is unsigned, so most has to be at least 9.
        if (number > (most - digit) / 10) {
            return std::nullopt;
        }
        number = number * 10 + digit;
    }
    return number;
}

// Empty parts are kept and the result has at least one part, even for empty text, so callers may
// read parts[0] unasked. The parts are views into text, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        // Without a further separator the count is npos, which takes the rest of the text as the
        // last part.
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

std::string quoted(const std::string &text) {
    return "'" + text + "'";
}

// CLI11 takes an empty string from a validator as accepted and other text as the error to show.
// The rule is a plain function pointer, so a lambda passed here must capture nothing.
CLI::Validator checked(std::string (*rule)(const std::string &)) {
    return CLI::Validator([rule](const std::string &text) { return rule(text); }, "");
}

// The validator owns its words, since it runs at parsing time, long after this call has returned.
// The comparison is exact: "H" does not match "h".
CLI::Validator oneOf(std::vector<std::string> words, std::string said) {
    return CLI::Validator(
        [words = std::move(words), said = std::move(said)](const std::string &text) {
            for (const std::string &word : words) {
                if (text == word) {
                    return std::string();
                }
            }
            return quoted(text) + " is none of " + said;
        },
        "");
}

// What passes here is what pixelFormat() later dereferences without a test, so both have to go by
// pixelFormatNamed. The names in the message are written by hand and have to be kept in step with
// it.
std::string checkedFormat(const std::string &text) {
    return pixelFormatNamed(text)
               ? std::string()
               : quoted(text) + " is none of mono, gray2, gray4, gray8, rgb332, rgb565, rgb888";
}

// Runs when --dither is given. An option left out stays empty, and ditherKind() turns that into
// Dither::none without a lookup.
std::string checkedDither(const std::string &text) {
    return ditherNamed(text)
               ? std::string()
               : quoted(text) + " is none of none, floyd-steinberg, atkinson, bayer4, bayer8";
}

// Takes both letter cases. -1 marks any other character, and the caller must test for it before
// combining two digits.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

namespace image_values {

// "10,0,64,32" becomes X 10, Y 0, width 64 and height 32. The destination is written after all
// four numbers have passed, so refused text leaves it untouched.
std::string crop(const std::string &text, CropRectangle *crop) {
    const std::vector<std::string_view> parts = split(text, ',');
    const std::string wrong = quoted(text) + " is not X,Y,W,H: four whole numbers, W and H at "
                                             "least 1";
    if (parts.size() != 4) {
        return wrong;
    }
    int values[4] = {};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::optional<std::uint64_t> number = wholeNumber(parts[i], kMaxGeometrySide);
        // Parts 2 and 3 are W and H, where 0 would be an empty rectangle; X and Y may be 0.
        // Whether the rectangle lies inside the picture cannot be known here, and comes out when
        // the geometry is applied.
        if (!number || (i >= 2 && *number == 0)) {
            return wrong;
        }
        // The cast relies on kMaxGeometrySide fitting an int, the bound wholeNumber has just
        // applied.
        values[i] = static_cast<int>(*number);
    }
    if (crop != nullptr) {
        *crop = {values[0], values[1], values[2], values[3]};
    }
    return {};
}

std::string size(const std::string &text, BoxSize *size) {
    const std::vector<std::string_view> parts = split(text, 'x');
    // The shape is tested first with the widest bound and the range afterwards, so each mistake
    // gets its own message: "128" is not WxH, while "70000x64" is well formed but too wide.
    if (parts.size() != 2 || !wholeNumber(parts[0], UINT64_MAX) ||
        !wholeNumber(parts[1], UINT64_MAX)) {
        return quoted(text) + " is not WxH, such as 128x64";
    }
    const std::optional<std::uint64_t> width = wholeNumber(parts[0], kMaxBoxSide);
    const std::optional<std::uint64_t> height = wholeNumber(parts[1], kMaxBoxSide);
    // The emptiness tests come first because the zero tests dereference the results. The 65,535 in
    // the message is written out and has to follow kMaxBoxSide.
    if (!width || !height || *width == 0 || *height == 0) {
        return quoted(text) + ": each side must be 1 to 65,535 pixels";
    }
    if (size != nullptr) {
        *size = {static_cast<int>(*width), static_cast<int>(*height)};
    }
    return {};
}

// The names are matched exactly, in lower case, while the hex digits may be of either case. The
// result goes through a local colour, so a bad digit in the last channel leaves the destination as
// it was.
std::string background(const std::string &text, RgbColour *colour) {
    RgbColour chosen;
    if (text == "white") {
        chosen = {255, 255, 255};
    } else if (text == "black") {
        chosen = {0, 0, 0};
    } else {
        // The length is settled before the loop reads text[1] to text[6].
        if (text.size() != 7 || text[0] != '#') {
            return quoted(text) + " is none of white, black, #RRGGBB";
        }
        std::uint8_t channels[3] = {};
        for (std::size_t i = 0; i < 3; ++i) {
            // Channel i has its digits at 1 + 2i and 2 + 2i. For "#FF8000" and i = 1 these are '8'
            // and '0', giving 8 * 16 + 0 = 128 for green.
            const int high = hexDigit(text[1 + 2 * i]);
            const int low = hexDigit(text[2 + 2 * i]);
            if (high < 0 || low < 0) {
                return quoted(text) + " is none of white, black, #RRGGBB";
            }
            channels[i] = static_cast<std::uint8_t>(high * 16 + low);
        }
        chosen = {channels[0], channels[1], channels[2]};
    }
    if (colour != nullptr) {
        *colour = chosen;
    }
    return {};
}

// A single number is a range of one frame: "5" gives 5 to 5. Whether the animation has that many
// frames is tested in the program once the picture is decoded.
std::string frames(const std::string &text, FrameRange *range) {
    const std::vector<std::string_view> parts = split(text, '-');
    const std::string wrong =
        quoted(text) + " is not A-B: frames A to B, counted from 1, B at least A";
    if (parts.size() > 2) {
        return wrong;
    }
    const std::optional<std::uint64_t> first = wholeNumber(parts[0], SIZE_MAX);
    // A lone part serves as its own end. "3-" has two parts, the second empty, so it is refused
    // and not read as an open range.
    const std::optional<std::uint64_t> last =
        parts.size() == 2 ? wholeNumber(parts[1], SIZE_MAX) : first;
    // Frames count from 1, so "0-4" is refused, as is "4-2". With this, a range that passes has
    // first at most last, and later code need compare just last with the frame count.
    if (!first || !last || *first == 0 || *last < *first) {
        return wrong;
    }
    if (range != nullptr) {
        *range = {static_cast<std::size_t>(*first), static_cast<std::size_t>(*last)};
    }
    return {};
}

// An empty optional stands for auto, so "auto" and a number share one destination. A null pointer
// asks for the check alone.
std::string threshold(const std::string &text, std::optional<int> *threshold) {
    if (text == "auto") {
        if (threshold != nullptr) {
            *threshold = std::nullopt;
        }
        return {};
    }
    const std::optional<std::uint64_t> number = wholeNumber(text, 255);
    if (!number) {
        return quoted(text) + " is neither auto nor a whole number from 0 to 255";
    }
    if (threshold != nullptr) {
        *threshold = static_cast<int>(*number);
    }
    return {};
}

} // namespace image_values

// Three cases meet here: no option gives 128, "auto" gives nothing, and a number gives itself. The
// field stays empty when the option is absent, so that imageUsageError can tell a given threshold
// from the default. Inside the class a plain threshold is the string field, hence the
// image_values:: before the call.
std::optional<int> ImageOptions::thresholdValue() const {
    std::optional<int> value = 128;
    if (!threshold.empty()) {
        image_values::threshold(threshold, &value);
    }
    return value;
}

// crop and size are set when they were given and otherwise left as PictureGeometry starts them.
// The remaining texts become enumerators.
PictureGeometry ImageOptions::geometry() const {
    PictureGeometry geometry;
    if (!crop.empty()) {
        CropRectangle rectangle;
        image_values::crop(crop, &rectangle);
        geometry.crop = rectangle;
    }
    // An absent --rotate is an empty string and falls through to none. Other text would land there
    // too, which the check in setUpImageOptions prevents.
    geometry.rotation = rotate == "90"    ? Rotation::clockwise90
                        : rotate == "180" ? Rotation::clockwise180
                        : rotate == "270" ? Rotation::clockwise270
                                          : Rotation::none;
    geometry.flip = flip == "h" ? Flip::horizontal : flip == "v" ? Flip::vertical : Flip::none;
    if (!size.empty()) {
        BoxSize box;
        image_values::size(size, &box);
        geometry.size = box;
    }
    // The default and its explicit name share the last branch: both an empty string and "fit" give
    // fit, and the filter below treats "area" the same way.
    geometry.resize = resize == "fill"      ? ResizeMode::fill
                      : resize == "stretch" ? ResizeMode::stretch
                                            : ResizeMode::fit;
    geometry.filter = filter == "nearest" ? ScaleFilter::nearest : ScaleFilter::area;
    geometry.maxPixels = maxPixels;
    return geometry;
}

// The field starts as "white", so there is text to parse even without the option.
RgbColour ImageOptions::backgroundColour() const {
    RgbColour colour;
    image_values::background(background, &colour);
    return colour;
}

std::optional<FrameRange> ImageOptions::frameRange() const {
    if (frames.empty()) {
        return std::nullopt;
    }
    FrameRange range;
    image_values::frames(frames, &range);
    return range;
}

// The byte order is filled in for all formats, though imageUsageError lets --swap-bytes through
// for rgb565 alone.
PixelLayout ImageOptions::pixelLayout() const {
    return {.format = pixelFormat(),
            .layout = layoutOptions.layout(),
            .byteOrder = swapBytes ? ByteOrder::lowFirst : ByteOrder::highFirst};
}

// CLI11 keeps references to the fields and writes them while parsing, so options must outlive app.
// Many options stay text here: an empty string then means "not given", which the defaults and
// imageUsageError depend on.
void setUpImageOptions(CLI::App &app, ImageOptions &options) {
    describeProgram(
        app,
        {.description = "Writes pictures (PNG, JPEG, BMP, GIF with every frame, PBM, PGM, PPM) "
                        "as C arrays in the byte layout and pixel format a display takes.",
         .footer = "A list file (--list) holds one NAME=PATH a line, the paths relative to it.\n"
                   "Exit status: 0 when everything was written, 1 for a picture that could not "
                   "be read or does not fit the limits, or a file that could not be read or "
                   "written, 2 for a wrong option."});
    app.add_option("IMAGE", options.images, "Pictures, each an array named after its file")
        ->type_name("");
    addFileOption(app, "--list", options.list, "Read NAME=PATH lines from FILE instead", "FILE");
    addFileOption(app, "-o,--output", options.output,
                  "Write the C file to FILE, whole or not at all, instead of standard output",
                  "FILE.c");
    addFileOption(app, "--header", options.header, "Also write FILE.h declaring the arrays extern",
                  "FILE.h");
    app.add_option("-n,--name", options.name, "Name of a single IMAGE's array")
        ->type_name("NAME")
        ->check(checked(option_checks::arrayName));
    app.add_option("--prefix", options.prefix,
                   "Words before the types, such as const or __code (sdcc)")
        ->type_name("WORDS")
        ->check(checked(option_checks::prefix));
    addIncludeOption(app, options);
    // The default in the help text is written by hand and has to follow kDefaultMaxPixels.
    addNumberOption(app, "--max-pixels", options.maxPixels,
                    "Refuse a picture of more than N pixels before decoding it (default: "
                    "16777216)",
                    "N:POSITIVE", {.least = 1});
    // The lambda is needed because image_values::crop has a second parameter. Its default argument
    // does not make it fit the one-parameter pointer checked takes.
    app.add_option("--crop", options.crop, "Take the W x H pixels from X,Y first")
        ->type_name("X,Y,W,H")
        ->check(checked([](const std::string &text) { return image_values::crop(text); }));
    app.add_option("--rotate", options.rotate, "90, 180 or 270: turn clockwise, after --crop")
        ->type_name("DEGREES")
        ->check(oneOf({"90", "180", "270"}, "90, 180, 270"));
    app.add_option("--flip", options.flip,
                   "h (left and right) or v (top and bottom): mirror, after --rotate")
        ->type_name("h|v")
        ->check(oneOf({"h", "v"}, "h, v"));
    app.add_option("--size", options.size, "Scale into a box of W x H pixels, last")
        ->type_name("WxH")
        ->check(checked([](const std::string &text) { return image_values::size(text); }));
    app.add_option("--resize", options.resize,
                   "fit (default: keep the aspect, pad), fill (keep the aspect, cut) or stretch")
        ->type_name("MODE")
        ->check(oneOf({"fit", "fill", "stretch"}, "fit, fill, stretch"));
    app.add_option("--filter", options.filter,
                   "area (default: the mean of the pixels covered) or nearest (pixel art)")
        ->type_name("FILTER")
        ->check(oneOf({"area", "nearest"}, "area, nearest"));
    addNumberOption(app, "--max-width", options.maxWidth,
                    "Refuse a picture wider than PX pixels, the display's width", "PX:POSITIVE",
                    {.least = 1});
    addNumberOption(app, "--max-height", options.maxHeight,
                    "Refuse a picture taller than PX pixels, the display's height", "PX:POSITIVE",
                    {.least = 1});
    app.add_option("--background", options.background,
                   "white (default), black or #RRGGBB: what transparent pixels show")
        ->type_name("COLOUR")
        ->check(checked([](const std::string &text) { return image_values::background(text); }));
    app.add_flag("--mask", options.mask,
                 "With mono, also write NAME_mask: 1 where the alpha is 128 or more");
    app.add_option("--format", options.format,
                   "mono (default), gray2, gray4, gray8, rgb332, rgb565 or rgb888")
        ->type_name("FORMAT")
        ->check(checked(checkedFormat));
    app.add_option("--threshold", options.threshold,
                   "Mono: lit where the luminance is under N (0 to 255, default 128), or auto "
                   "(Otsu's, for each picture)")
        ->type_name("N|auto")
        ->check(checked([](const std::string &text) { return image_values::threshold(text); }));
    app.add_option("--dither", options.dither,
                   "floyd-steinberg, atkinson, bayer4 or bayer8 (mono); floyd-steinberg (gray2, "
                   "gray4)")
        ->type_name("METHOD")
        ->check(checked(checkedDither));
    addLayoutOptions(app, options.layoutOptions);
    app.add_flag("--swap-bytes", options.swapBytes,
                 "rgb565: each value's low byte first, for a little-endian MCU");
    app.add_flag("--bytes", options.bytes, "rgb565: unsigned char pairs, not unsigned short");
    app.add_flag("--bgr", options.bgr, "rgb565, rgb888: red and blue exchanged, for BGR panels");
    app.add_option("--frames", options.frames, "Take frames A to B of an animation, from 1")
        ->type_name("A-B")
        ->check(checked([](const std::string &text) { return image_values::frames(text); }));
    app.add_flag("--no-pictures", options.noPictures,
                 "Leave each mono picture's drawing out of the C file");
    addNumberOption(app, "--max-bytes", options.maxBytes,
                    "Fail when the picture data is larger than N bytes", "N", {});
    addFileOption(app, "--binary", options.binary,
                  "Also write the bytes alone, one picture and frame after another", "FILE.bin");
    addFileOption(app, "--preview", options.preview,
                  "Also draw every picture and frame as the module shows it", "FILE.png");
    // The range stands twice, in the type name for the help and in the limits that are enforced;
    // change both together.
    addNumberOption(app, "--preview-scale", options.previewScale,
                    "Screen pixels a module pixel in the preview (default: 4)", "N:INT in [1 - 64]",
                    {.least = 1, .most = 64});
}

// The first conflict found is the one reported, so the order of the tests decides the message. It
// expects values that passed their own checks, since pixelFormat() and ditherKind() dereference a
// lookup by name.
std::string imageUsageError(const ImageOptions &options) {
    const PixelFormat format = options.pixelFormat();
    const bool mono = format == PixelFormat::mono;
    const std::string formatName(pixelFormatName(format));
    if (const std::string error = option_checks::prefixWithHeader(options.prefix, options.header);
        !error.empty()) {
        return error;
    }
    if (!options.list.empty() && !options.images.empty()) {
        return "--list names the pictures: give no IMAGE beside it";
    }
    if (options.list.empty() && options.images.empty()) {
        return "no IMAGE given";
    }
    // One name cannot serve several arrays, and lines of a list bring their own names.
    if (!options.name.empty() && (options.images.size() != 1 || !options.list.empty())) {
        return "--name names a single IMAGE; several take their files' names or --list";
    }
    if (options.size.empty() && (!options.resize.empty() || !options.filter.empty())) {
        return "--resize and --filter need --size";
    }
    if (options.mask && !mono) {
        return "--mask needs --format mono";
    }
    if (!options.threshold.empty() && !mono) {
        return "--threshold is mono's: " + formatName + " has no threshold";
    }
    if (!ditherSuits(format, options.ditherKind())) {
        return "--dither " + options.dither + " does not suit " + formatName +
               ": mono takes every method, gray2 and gray4 floyd-steinberg, the others none";
    }
    // scan is compared with "rows" and not with empty text, so an explicit --scan rows is accepted
    // for any format.
    if (!mono && (options.layoutOptions.scan != "rows" || options.layoutOptions.invert)) {
        return "--scan and --invert are mono's: " + formatName + " goes in rows";
    }
    // Unlike scan, any given bit order is refused here, because at 8 bits or more no two pixels
    // share a byte.
    if (bitsPerPixel(format) >= 8 && !options.layoutOptions.bitOrder.empty()) {
        return "--bit-order places the pixels that share a byte: " + formatName +
               " has a byte or more a pixel";
    }
    if ((options.swapBytes || options.bytes) && format != PixelFormat::rgb565) {
        return "--swap-bytes and --bytes need --format rgb565";
    }
    if (options.bgr && format != PixelFormat::rgb565 && format != PixelFormat::rgb888) {
        return "--bgr needs --format rgb565 or rgb888";
    }
    if (options.binary == "-" || options.preview == "-" || options.header == "-") {
        return "only the C file can go to standard output";
    }
    return {};
}
