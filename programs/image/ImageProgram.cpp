#include "programs/image/ImageProgram.h"

#include "bitmap/Packing.h"
#include "bitmap/PicturePreview.h"
#include "console/CommandLine.h"
#include "console/Files.h"
#include "console/Messages.h"
#include "console/OptionChecks.h"
#include "console/OutputFiles.h"
#include "console/ProgramRun.h"
#include "console/StringsReading.h"
#include "conversion/TextEncoding.h"
#include "images/PreparedPicture.h"
#include "images/Quantising.h"
#include "images/ShownPicture.h"
#include "jobs/Paths.h"
#include "jobs/image/PictureCFile.h"
#include "jobs/image/PictureNames.h"
#include "programs/image/ImageOptions.h"

#include <CLI/CLI.hpp>

#include <limits>
#include <map>

namespace {

constexpr std::string_view kProgram = "quelmar-image";

// A mono picture up to this size is drawn in a comment above its bytes.
constexpr int kLargestDrawnSide = 128;

// A picture to convert: its array's name and its file.
struct Source {
    std::string name;
    std::string path;
};

// What depends on the picture is said as gcc says it of a file.
int reportPicture(Console &console, const std::string &path, const std::string &message) {
    console.writeError(wording::shown(path) + ": error: " + wording::shown(message) + "\n");
    return 1;
}

std::string formatName(PictureFormat format) {
    switch (format) {
    case PictureFormat::png:
        return "PNG";
    case PictureFormat::jpeg:
        return "JPEG";
    case PictureFormat::bmp:
        return "BMP";
    case PictureFormat::gif:
        return "GIF";
    case PictureFormat::pnm:
        return "PNM";
    }
    return "picture";
}

std::string sizeText(std::uint64_t width, std::uint64_t height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

std::string readingFailureText(const PictureError &error) {
    const std::string format = formatName(error.format);
    const std::string reason = error.decoderReason.empty() ? "" : ": " + error.decoderReason;
    switch (error.kind) {
    case PictureFailure::notAPicture:
        return "not a PNG, JPEG, BMP, GIF or PNM picture";
    case PictureFailure::truncated:
        return "the " + format + " picture is truncated: the file ends inside it";
    case PictureFailure::damaged:
        return "the " + format + " picture is damaged" + reason;
    case PictureFailure::unsupported:
        return "a kind of " + format + " picture that cannot be read" + reason;
    case PictureFailure::tooManyPixels:
        return "the picture is " + sizeText(error.width, error.height) + ", more than the " +
               std::to_string(error.limit) + " pixels of --max-pixels";
    case PictureFailure::framesTooLarge:
        return "its " + std::to_string(error.frames) + " frames of " +
               sizeText(error.width, error.height) + " are more than " +
               std::to_string(error.limit) + " pixels together, 4 times --max-pixels";
    case PictureFailure::noFrames:
        return "the GIF holds no frame";
    case PictureFailure::outOfMemory:
        return "out of memory";
    }
    return "not a picture";
}

std::string geometryFailureText(const GeometryError &error, const ImageOptions &options) {
    switch (error.kind) {
    case GeometryFailure::cropOutside:
        return "--crop " + options.crop + " is not inside the picture of " +
               sizeText(static_cast<std::uint64_t>(error.width),
                        static_cast<std::uint64_t>(error.height)) +
               " pixels";
    case GeometryFailure::sizeOutOfRange:
        return "the picture would be " + std::to_string(error.width) + "x" +
               std::to_string(error.height) + " pixels, more than can be scaled";
    case GeometryFailure::tooManyPixels:
        return "--size " + options.size + " is more than the " + std::to_string(error.limit) +
               " pixels of --max-pixels";
    case GeometryFailure::outOfMemory:
        return "out of memory";
    }
    return "the geometry failed";
}

std::vector<std::string> outputsOf(const ImageOptions &options) {
    return {options.output, options.header, options.binary, options.preview};
}

bool checkUsage(const ImageOptions &options, Console &console, int *status) {
    std::vector<std::string> reads = options.images;
    if (!options.list.empty()) {
        reads.push_back(options.list);
    }
    return checkRunOptions(kProgram, console, imageUsageError(options), reads, outputsOf(options),
                           status);
}

bool readList(const ImageOptions &options, Console &console, std::vector<Source> &sources,
              int *status) {
    StringsReading reading;
    reading.path = options.list;
    reading.stringsFile = true;
    reading.words = {.value = "PATH", .valueNoun = "path", .named = "a picture"};
    reading.nameRule = [&options](const std::string &name) {
        return option_checks::tableName(name, options.header);
    };
    reading.nothingInFile = "the list names no picture";
    std::vector<NamedText> lines;
    if (!readStrings(reading, kProgram, console, lines, status)) {
        return false;
    }
    for (const NamedText &line : lines) {
        sources.push_back(
            {line.name, paths::besideFile(options.list, text_encoding::toUtf8(line.text))});
    }
    for (const Source &source : sources) {
        if (const std::string same = option_checks::sameFiles(source.path, outputsOf(options));
            !same.empty()) {
            *status = messages::reportFailure(console, kProgram,
                                              same + " is " + source.path + ", a picture read");
            return false;
        }
    }
    return true;
}

// The pictures and their names; two that would define one name in the C
// file are refused before any is read.
bool gatherSources(const ImageOptions &options, Console &console, std::vector<Source> &sources,
                   int *status) {
    if (!options.list.empty()) {
        if (!readList(options, console, sources, status)) {
            return false;
        }
    } else {
        for (const std::string &path : options.images) {
            const std::string name = options.name.empty() ? pictureNameOf(path) : options.name;
            if (const std::string refused = option_checks::tableName(name, options.header);
                !refused.empty()) {
                *status = reportPicture(console, path, refused);
                return false;
            }
            sources.push_back({name, path});
        }
    }
    std::map<std::string, const Source *> defined;
    for (const Source &source : sources) {
        for (const std::string &name : namesDefinedFor(source.name, options.mask)) {
            const auto [place, added] = defined.emplace(name, &source);
            if (!added) {
                *status = reportPicture(console, source.path,
                                        "its array " + source.name + " defines " + name + ", as " +
                                            wording::shown(place->second->path) + "'s " +
                                            place->second->name +
                                            " does: one of them needs another name");
                return false;
            }
        }
    }
    return true;
}

ReadingOptions readingOptions(const ImageOptions &options) {
    ReadingOptions reading;
    reading.maxPixels = options.maxPixels;
    reading.maxFramePixels = options.maxPixels > std::numeric_limits<std::uint64_t>::max() / 4
                                 ? std::numeric_limits<std::uint64_t>::max()
                                 : 4 * options.maxPixels;
    if (const std::optional<FrameRange> range = options.frameRange()) {
        reading.firstFrame = range->first;
        reading.lastFrame = range->last;
    }
    return reading;
}

PixelGrid litPixels(const ValueGrid &values) {
    PixelGrid grid(values.width, values.height);
    for (std::size_t i = 0; i < values.values.size(); ++i) {
        grid.pixels[i] = values.values[i] != 0 ? 1 : 0;
    }
    return grid;
}

ValueGrid valuesOf(const PixelGrid &grid) {
    ValueGrid values(grid.width, grid.height);
    for (std::size_t i = 0; i < grid.pixels.size(); ++i) {
        values.values[i] = grid.pixels[i];
    }
    return values;
}

void appendPacked(const ValueGrid &values, const PixelLayout &layout,
                  std::vector<std::uint8_t> &bytes) {
    const std::size_t size = bytesPerPicture(layout, values.width, values.height);
    const std::size_t at = bytes.size();
    bytes.resize(at + size);
    packPicture(values, layout, std::span<std::uint8_t>(bytes).subspan(at, size));
}

// One frame through the geometry, the format and the packing; its preview
// read back from the bytes it packed.
bool convertFrame(const ImageOptions &options, const Source &source, const PictureFrame &frame,
                  std::size_t number, PictureArray &array, std::vector<PreviewPicture> &previews,
                  Console &console, int *status) {
    const PixelLayout layout = options.pixelLayout();
    PreparedPicture prepared;
    GeometryError geometryError;
    if (!preparePicture(frame.picture, options.geometry(), options.backgroundColour(), options.mask,
                        &prepared, &geometryError)) {
        *status = reportPicture(console, source.path, geometryFailureText(geometryError, options));
        return false;
    }
    const RgbPicture &picture = prepared.picture;
    const auto width = static_cast<std::size_t>(picture.width);
    const auto height = static_cast<std::size_t>(picture.height);
    if (options.maxWidth && width > *options.maxWidth) {
        *status = reportPicture(console, source.path,
                                "the picture is " + std::to_string(width) +
                                    " px wide, more than the display's " +
                                    std::to_string(*options.maxWidth) + " px (--max-width)");
        return false;
    }
    if (options.maxHeight && height > *options.maxHeight) {
        *status = reportPicture(console, source.path,
                                "the picture is " + std::to_string(height) +
                                    " px high, more than the display's " +
                                    std::to_string(*options.maxHeight) + " px (--max-height)");
        return false;
    }
    const ValueGrid values = quantise(picture, {.format = layout.format,
                                                .threshold = options.thresholdValue(),
                                                .dither = options.ditherKind(),
                                                .bgr = options.bgr});
    array.width = picture.width;
    array.height = picture.height;
    array.frameBytes = bytesPerPicture(layout, picture.width, picture.height);
    const std::size_t at = array.bytes.size();
    appendPacked(values, layout, array.bytes);
    if (options.mask) {
        PixelLayout maskLayout = layout;
        maskLayout.layout.invert = false;
        appendPacked(valuesOf(prepared.mask), maskLayout, array.mask);
    }
    if (layout.format == PixelFormat::mono && !options.noPictures &&
        picture.width <= kLargestDrawnSide && picture.height <= kLargestDrawnSide) {
        array.pictures.push_back(litPixels(values));
    }
    array.delaysMs.push_back(static_cast<unsigned long>(frame.delay) * 10);
    if (!options.preview.empty()) {
        RgbPicture shown =
            shownPicture(std::span<const std::uint8_t>(array.bytes).subspan(at, array.frameBytes),
                         layout, picture.width, picture.height, options.bgr);
        previews.push_back(
            {.label = array.animated ? source.name + " " + std::to_string(number) : source.name,
             .width = shown.width,
             .height = shown.height,
             .rgb = std::move(shown.pixels)});
    }
    return true;
}

// Read through the console layer, which opens any file name on every
// system, then decoded by the picture core.
bool convertPicture(const ImageOptions &options, const Source &source, PictureArray &array,
                    std::vector<PreviewPicture> &previews, Console &console, int *status) {
    std::string bytes;
    std::string error;
    if (!files::readFile(source.path, bytes, &error)) {
        *status = messages::reportFailure(console, kProgram, error);
        return false;
    }
    const ReadingOptions reading = readingOptions(options);
    DecodedPicture decoded;
    PictureError pictureError;
    if (!readPicture(bytes, reading, &decoded, &pictureError)) {
        *status = reportPicture(console, source.path, readingFailureText(pictureError));
        return false;
    }
    bytes = std::string();
    if (const std::optional<FrameRange> range = options.frameRange();
        range && range->last > decoded.frameCount) {
        *status =
            reportPicture(console, source.path,
                          "--frames " + options.frames + " goes past its last frame: it has " +
                              wording::counted(decoded.frameCount, "frame"));
        return false;
    }
    array.name = source.name;
    array.source = std::string(paths::fileNameOf(source.path));
    array.animated = decoded.frameCount > 1;
    for (std::size_t i = 0; i < decoded.frames.size(); ++i) {
        if (!convertFrame(options, source, decoded.frames[i], reading.firstFrame + i, array,
                          previews, console, status)) {
            return false;
        }
        decoded.frames[i].picture = RgbaPicture();
    }
    return true;
}

std::string formatText(const ImageOptions &options) {
    const PixelFormat format = options.pixelFormat();
    std::string text(pixelFormatName(format));
    if (format == PixelFormat::mono) {
        const std::optional<int> threshold = options.thresholdValue();
        const Dither dither = options.ditherKind();
        if (dither == Dither::bayer4 || dither == Dither::bayer8) {
            text += ", " + std::string(ditherName(dither)) + " dithering";
        } else {
            text += threshold ? ", threshold " + std::to_string(*threshold)
                              : ", Otsu's threshold for each picture";
            if (dither != Dither::none) {
                text += ", " + std::string(ditherName(dither)) + " dithering";
            }
        }
    } else if (greyLevels(format) > 0) {
        text += ", " + std::to_string(greyLevels(format)) + " levels, 0 black";
        if (options.ditherKind() != Dither::none) {
            text += ", " + std::string(ditherName(options.ditherKind())) + " dithering";
        }
    } else if (format == PixelFormat::rgb565) {
        text += options.swapBytes ? ", low byte first" : ", high byte first";
        text += options.bytes ? " (byte pairs)" : options.swapBytes ? " (values swapped)" : "";
    }
    if (options.bgr) {
        text += ", blue and red exchanged (BGR)";
    }
    if (options.mask) {
        text += ", with masks (1 where opaque)";
    }
    return text;
}

std::string layoutTextOf(const ImageOptions &options) {
    const PixelLayout layout = options.pixelLayout();
    if (layout.format == PixelFormat::mono) {
        return layoutText(layout.layout);
    }
    if (bitsPerPixel(layout.format) < 8) {
        return std::string("rows, the first pixel in the ") +
               (layout.layout.bitOrder == BitOrder::msbFirst ? "high" : "low") + " bits";
    }
    return "rows";
}

std::vector<std::uint8_t> binaryOf(const std::vector<PictureArray> &arrays) {
    std::vector<std::uint8_t> bytes;
    for (const PictureArray &array : arrays) {
        bytes.insert(bytes.end(), array.bytes.begin(), array.bytes.end());
        bytes.insert(bytes.end(), array.mask.begin(), array.mask.end());
    }
    return bytes;
}

int writeFiles(const ImageOptions &options, Console &console,
               const std::vector<PictureArray> &arrays, std::string png) {
    PictureCFileHead head{
        .sources = {}, .format = formatText(options), .layout = layoutTextOf(options)};
    for (const PictureArray &array : arrays) {
        head.sources.push_back(array.source);
    }
    const ArrayType type = options.pixelFormat() == PixelFormat::rgb565 && !options.bytes
                               ? ArrayType::shorts
                               : ArrayType::bytes;
    OutputFiles::Layout source;
    if (options.binary.empty() || !options.toStandardOutput()) {
        source = [&](EncodedTableSink &sink) {
            writePictureCFile(sink, head, options.prefix, type, arrays, options.includes);
        };
    }
    OutputFiles files;
    options.addCFiles(files, console, source, [&](EncodedTableSink &sink) {
        writePictureHeader(sink, options.header, options.prefix, type, arrays, options.includes);
    });
    if (!options.binary.empty()) {
        const std::vector<std::uint8_t> binary = binaryOf(arrays);
        files.add(options.binary, std::string(binary.begin(), binary.end()));
    }
    if (!options.preview.empty()) {
        files.add(options.preview, std::move(png));
    }
    return writeRunFiles(files, kProgram, console);
}

// The phases in the order their messages come.
int convert(const ImageOptions &options, Console &console) {
    int status = 1;
    std::vector<Source> sources;
    if (!checkUsage(options, console, &status) ||
        !gatherSources(options, console, sources, &status)) {
        return status;
    }
    std::vector<PictureArray> arrays(sources.size());
    std::vector<PreviewPicture> previews;
    std::size_t total = 0;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (!convertPicture(options, sources[i], arrays[i], previews, console, &status)) {
            return status;
        }
        total += arrays[i].bytes.size() + arrays[i].mask.size();
        if (options.maxBytes && total > *options.maxBytes) {
            return reportPicture(console, sources[i].path,
                                 "the picture data comes to " + std::to_string(total) +
                                     " bytes with this picture, more than --max-bytes " +
                                     std::to_string(*options.maxBytes));
        }
    }
    std::string png;
    if (!options.preview.empty()) {
        std::string error;
        if (!picturePreviewPng(previews, options.previewScale, png, &error)) {
            return messages::reportFailure(console, kProgram, options.preview + ": " + error);
        }
    }
    return writeFiles(options, console, arrays, std::move(png));
}

} // namespace

int runImageProgram(const std::vector<std::string> &arguments, Console &console) {
    ImageOptions options;
    return runCommandLine(
        kProgram, arguments, console, [&](CLI::App &app) { setUpImageOptions(app, options); },
        [&] { return convert(options, console); });
}
