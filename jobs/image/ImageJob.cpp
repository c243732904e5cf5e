#include "jobs/image/ImageJob.h"

#include "bitmap/Packing.h"
#include "conversion/TextEncoding.h"
#include "images/PreparedPicture.h"
#include "images/Quantising.h"
#include "images/ShownPicture.h"
#include "jobs/CNames.h"
#include "jobs/Declarations.h"
#include "jobs/Paths.h"
#include "jobs/StringsReading.h"
#include "jobs/Wording.h"
#include "jobs/image/PictureCFile.h"
#include "jobs/image/PictureNames.h"
#include "jobs/image/PictureWords.h"

#include <limits>
#include <memory>

namespace {

// A mono picture up to this size is drawn in a comment above its bytes.
constexpr int kLargestDrawnSide = 128;

// What depends on the picture is said as gcc says it of a file.
void failOf(JobMessages &messages, const std::string &path, std::string words) {
    messages.failOf(path, std::move(words), WholeFileForm::gcc);
}

bool namesAreOnce(const std::vector<NamedPicture> &pictures, bool mask, JobMessages &messages) {
    std::map<std::string, const NamedPicture *> defined;
    for (const NamedPicture &picture : pictures) {
        for (const std::string &name : namesDefinedFor(picture.name, mask)) {
            const auto [place, added] = defined.emplace(name, &picture);
            if (!added) {
                failOf(messages, picture.path,
                       "its array " + picture.name + " defines " + name + ", as " +
                           wording::shown(place->second->path) + "'s " + place->second->name +
                           " does: one of them needs another name");
                return false;
            }
        }
    }
    return true;
}

ReadingOptions readingOf(const ImageSettings &settings) {
    ReadingOptions reading;
    reading.maxPixels = settings.maxPixels;
    reading.maxFramePixels = settings.maxPixels > std::numeric_limits<std::uint64_t>::max() / 4
                                 ? std::numeric_limits<std::uint64_t>::max()
                                 : 4 * settings.maxPixels;
    if (settings.frames) {
        reading.firstFrame = settings.frames->first;
        reading.lastFrame = settings.frames->last;
    }
    return reading;
}

void appendPacked(const ValueGrid &values, const PixelLayout &layout,
                  std::vector<std::uint8_t> &bytes) {
    const std::size_t size = bytesPerPicture(layout, values.width, values.height);
    const std::size_t at = bytes.size();
    bytes.resize(at + size);
    packPicture(values, layout, std::span<std::uint8_t>(bytes).subspan(at, size));
}

// One frame through the geometry, the format and the packing; its preview
// read back from the bytes it packed. A frame decoded for this run alone
// (letGo) is let go once prepared, before the format's values are made.
bool makeFrame(const ImageSettings &settings, const NamedPicture &named, const RgbaPicture &frame,
               int delay, RgbaPicture *letGo, std::size_t number, PictureArray &array,
               std::vector<PreviewPicture> &previews, JobMessages &messages) {
    const PixelLayout &layout = settings.layout;
    // The box is held to --max-pixels as the picture is.
    PictureGeometry geometry = settings.geometry;
    geometry.maxPixels = settings.maxPixels;
    PreparedPicture prepared;
    GeometryError geometryError;
    if (!preparePicture(frame, geometry, settings.background, settings.mask, &prepared,
                        &geometryError)) {
        failOf(messages, named.path, geometryFailureText(geometryError, geometry));
        return false;
    }
    if (letGo != nullptr) {
        *letGo = RgbaPicture();
    }
    const RgbPicture &picture = prepared.picture;
    const auto width = static_cast<std::size_t>(picture.width);
    const auto height = static_cast<std::size_t>(picture.height);
    if (settings.outputs.maxWidth && width > *settings.outputs.maxWidth) {
        failOf(messages, named.path,
               "the picture is " + std::to_string(width) + " px wide, more than the display's " +
                   std::to_string(*settings.outputs.maxWidth) + " px (--max-width)");
        return false;
    }
    if (settings.maxHeight && height > *settings.maxHeight) {
        failOf(messages, named.path,
               "the picture is " + std::to_string(height) + " px high, more than the display's " +
                   std::to_string(*settings.maxHeight) + " px (--max-height)");
        return false;
    }
    int threshold = 0;
    const ValueGrid values = quantise(picture,
                                      {.format = layout.format,
                                       .threshold = settings.threshold,
                                       .dither = settings.dither,
                                       .bgr = settings.bgr},
                                      &threshold);
    if (usesOtsusThreshold(settings)) {
        array.thresholds.push_back(threshold);
    }
    // Its colours are in the values now: let go before the bytes are made.
    std::vector<std::uint8_t>().swap(prepared.picture.pixels);
    array.width = picture.width;
    array.height = picture.height;
    array.frameBytes = bytesPerPicture(layout, picture.width, picture.height);
    ++array.frameCount;
    array.masked = settings.mask;
    const std::size_t start = array.bytes.size();
    appendPacked(values, layout, array.bytes);
    if (settings.mask) {
        PixelLayout maskLayout = layout;
        maskLayout.layout.invert = false;
        appendPacked(valuesOf(prepared.mask), maskLayout, array.mask);
    }
    // Mono bytes are a glyph's: its drawing is unpacked from them as written.
    if (layout.format == PixelFormat::mono && settings.outputs.pictures &&
        picture.width <= kLargestDrawnSide && picture.height <= kLargestDrawnSide) {
        array.drawnIn = layout.layout;
    }
    array.delaysMs.push_back(static_cast<unsigned long>(delay) * 10);
    if (settings.outputs.preview) {
        RgbPicture shown = shownPicture(
            std::span<const std::uint8_t>(array.bytes).subspan(start, array.frameBytes), layout,
            picture.width, picture.height, settings.bgr);
        previews.push_back(
            {.label = array.animated ? named.name + " " + std::to_string(number) : named.name,
             .width = shown.width,
             .height = shown.height,
             .rgb = std::move(shown.pixels)});
    }
    return true;
}

// The picture's file decoded, or the one decoded before for the same reading.
const DecodedPicture *decodedPicture(const NamedPicture &named, const ReadingOptions &reading,
                                     JobInputs &inputs, DecodedPictures *decoded,
                                     DecodedPicture &own, JobMessages &messages) {
    if (decoded != nullptr) {
        if (const DecodedPicture *kept = decoded->find(named.path, reading)) {
            return kept;
        }
    }
    std::string bytes;
    if (const std::optional<std::string> failure = inputs.read(named.path, bytes)) {
        messages.fail(*failure);
        return nullptr;
    }
    PictureError pictureError;
    if (!readPicture(bytes, reading, &own, &pictureError)) {
        failOf(messages, named.path, readingFailureText(pictureError));
        return nullptr;
    }
    return decoded != nullptr ? &decoded->keep(named.path, reading, std::move(own)) : &own;
}

// What the files say of a picture once it is read, and the check of
// --frames against the frames it has.
bool finishPicture(const ImageSettings &settings, const NamedPicture &named,
                   const DecodedPicture &picture, JobMessages &messages) {
    // Said on every run, also of a picture a window decoded before.
    for (std::string &note : readingNotes(picture)) {
        messages.add({named.path, {0, 0, std::move(note), Severity::note}, WholeFileForm::gcc});
    }
    if (settings.frames && settings.frames->last > picture.frameCount) {
        failOf(messages, named.path,
               "--frames " + framesText(*settings.frames) + " goes past its last frame: it has " +
                   wording::counted(picture.frameCount, "frame"));
        return false;
    }
    return true;
}

void nameArray(const NamedPicture &named, const ReadingOptions &reading, PictureArray &array) {
    array.name = named.name;
    array.file = std::string(paths::fileNameOf(named.path));
    array.changed = named.changed;
    array.firstFrame = reading.firstFrame;
}

// Every frame of a picture read whole, made in turn; the frames of one
// decoded for this run alone (own) let go frame by frame.
bool makeDecodedFrames(const ImageSettings &settings, const NamedPicture &named,
                       const ReadingOptions &reading, const DecodedPicture &picture,
                       DecodedPicture *own, PictureArray &array,
                       std::vector<PreviewPicture> &previews, JobMessages &messages) {
    nameArray(named, reading, array);
    array.animated = picture.frameCount > 1;
    for (std::size_t i = 0; i < picture.frames.size(); ++i) {
        RgbaPicture *letGo = own != nullptr ? &own->frames[i].picture : nullptr;
        if (!makeFrame(settings, named, picture.frames[i].picture, picture.frames[i].delay, letGo,
                       reading.firstFrame + i, array, previews, messages)) {
            return false;
        }
    }
    return true;
}

// A picture a window keeps decoded: every frame read, then made.
bool makeKeptPicture(const ImageSettings &settings, const NamedPicture &named, JobInputs &inputs,
                     DecodedPictures *decoded, PictureArray &array,
                     std::vector<PreviewPicture> &previews, JobMessages &messages) {
    const ReadingOptions reading = readingOf(settings);
    DecodedPicture own;
    const DecodedPicture *picture = decodedPicture(named, reading, inputs, decoded, own, messages);
    if (picture == nullptr || !finishPicture(settings, named, *picture, messages)) {
        return false;
    }
    return makeDecodedFrames(settings, named, reading, *picture, picture == &own ? &own : nullptr,
                             array, previews, messages);
}

// A picture decoded for this run alone: each frame made as soon as it is
// read, so that an animation holds its screen and one frame's work, not
// every frame composed.
bool makeStreamedPicture(const ImageSettings &settings, const NamedPicture &named,
                         JobInputs &inputs, PictureKeeper *keeper, std::size_t index,
                         PictureArray &array, std::vector<PreviewPicture> &previews,
                         JobMessages &messages) {
    const ReadingOptions reading = readingOf(settings);
    std::string bytes;
    if (const std::optional<std::string> failure = inputs.read(named.path, bytes)) {
        messages.fail(*failure);
        return false;
    }
    // A still picture's file is let go before its pixels are worked on: only
    // an animation is made as it is read, from its file.
    if (pictureFormatOf(bytes) != PictureFormat::gif) {
        DecodedPicture own;
        PictureError pictureError;
        const bool read = readPicture(bytes, reading, &own, &pictureError);
        std::string().swap(bytes);
        if (!read) {
            failOf(messages, named.path, readingFailureText(pictureError));
            return false;
        }
        if (!finishPicture(settings, named, own, messages) ||
            !makeDecodedFrames(settings, named, reading, own, &own, array, previews, messages)) {
            return false;
        }
        if (keeper != nullptr) {
            keeper->keep(index, array);
        }
        return true;
    }
    nameArray(named, reading, array);
    // Whether it is an animation is known at its end: until then a second
    // frame says so, and the first frame's preview is named again then.
    const std::size_t firstPreview = previews.size();
    std::size_t number = reading.firstFrame;
    const FrameSink make = [&](const RgbaPicture &frame, int delay, RgbaPicture *letGo) {
        array.animated = array.animated || number > 1;
        if (!makeFrame(settings, named, frame, delay, letGo, number++, array, previews, messages)) {
            return false;
        }
        // Each frame's bytes leave memory as soon as they are made.
        if (keeper != nullptr) {
            keeper->keep(index, array);
        }
        return true;
    };
    DecodedPicture picture;
    PictureError pictureError;
    if (!readPictureFrames(bytes, reading, make, &picture, &pictureError)) {
        if (!messages.failed()) {
            failOf(messages, named.path, readingFailureText(pictureError));
        }
        return false;
    }
    if (!finishPicture(settings, named, picture, messages)) {
        return false;
    }
    array.animated = picture.frameCount > 1;
    if (array.animated && settings.outputs.preview) {
        for (std::size_t i = firstPreview; i < previews.size(); ++i) {
            previews[i].label =
                named.name + " " + std::to_string(reading.firstFrame + i - firstPreview);
        }
    }
    return true;
}

bool makePicture(const ImageSettings &settings, const NamedPicture &named, JobInputs &inputs,
                 DecodedPictures *decoded, PictureKeeper *keeper, std::size_t index,
                 PictureArray &array, std::vector<PreviewPicture> &previews,
                 JobMessages &messages) {
    return decoded != nullptr
               ? makeKeptPicture(settings, named, inputs, decoded, array, previews, messages)
               : makeStreamedPicture(settings, named, inputs, keeper, index, array, previews,
                                     messages);
}

// What the C file and the header are laid out from, held by both layouts:
// the arrays, and where their bytes were kept, if not in them.
struct PictureFiles {
    PictureCFileHead head;
    ArrayType type = ArrayType::bytes;
    CFileSettings cFile;
    std::vector<PictureArray> arrays;
    std::shared_ptr<PictureKeeper> keeper;

    // Frame f of array i, from the array where its bytes stayed in it.
    bool frameOf(std::size_t i, std::size_t f, std::vector<std::uint8_t> &bytes,
                 std::vector<std::uint8_t> &mask) const {
        const PictureArray &array = arrays[i];
        if (array.bytes.empty() && keeper) {
            return keeper->fetch(i, f, bytes, mask);
        }
        const auto at = static_cast<std::ptrdiff_t>(f * array.frameBytes);
        const auto size = static_cast<std::ptrdiff_t>(array.frameBytes);
        bytes.assign(array.bytes.begin() + at, array.bytes.begin() + at + size);
        if (array.masked) {
            mask.assign(array.mask.begin() + at, array.mask.begin() + at + size);
        } else {
            mask.clear();
        }
        return true;
    }
};

// Every picture's bytes and then its mask, one picture after another, a
// frame at a time from the keeper.
bool binaryOf(PictureFiles &files, std::string &bytes) {
    std::size_t size = 0;
    for (const PictureArray &array : files.arrays) {
        size += array.dataBytes();
    }
    bytes.reserve(size);
    std::vector<std::uint8_t> frame;
    std::vector<std::uint8_t> mask;
    for (std::size_t i = 0; i < files.arrays.size(); ++i) {
        const PictureArray &array = files.arrays[i];
        if (!files.keeper) {
            bytes.append(array.bytes.begin(), array.bytes.end());
            bytes.append(array.mask.begin(), array.mask.end());
            continue;
        }
        for (const bool ofMask : {false, true}) {
            if (ofMask && !array.masked) {
                continue;
            }
            for (std::size_t f = 0; f < array.frames(); ++f) {
                if (!files.frameOf(i, f, frame, mask)) {
                    return false;
                }
                const std::vector<std::uint8_t> &part = ofMask ? mask : frame;
                bytes.append(part.begin(), part.end());
            }
        }
    }
    return true;
}

void writeFiles(const ImageSettings &settings, std::vector<PictureArray> arrays,
                std::shared_ptr<PictureKeeper> keeper, ImageResult &result) {
    auto files = std::make_shared<PictureFiles>();
    files->head = {
        .files = {}, .format = formatText(settings), .layout = pictureLayoutText(settings.layout)};
    for (const PictureArray &array : arrays) {
        files->head.files.push_back(array.file);
    }
    files->type = settings.layout.format == PixelFormat::rgb565 && !settings.bytePairs
                      ? ArrayType::shorts
                      : ArrayType::bytes;
    files->cFile = settings.cFile;
    files->arrays = std::move(arrays);
    files->keeper = std::move(keeper);
    if (settings.outputs.binary && !binaryOf(*files, result.binary)) {
        result.messages.fail("the pictures' bytes, kept until written, cannot be read back");
        return;
    }
    const std::shared_ptr<PictureFiles> held = std::move(files);
    if (settings.outputs.cFile) {
        result.cFile = {held->cFile.encoding, held->cFile.lineEnds, [held](EncodedTableSink &sink) {
                            FrameBytes fromKeeper;
                            if (held->keeper) {
                                fromKeeper = [&held](std::size_t i, std::size_t frame,
                                                     std::vector<std::uint8_t> &bytes,
                                                     std::vector<std::uint8_t> &mask) {
                                    return held->frameOf(i, frame, bytes, mask);
                                };
                            }
                            const bool whole = writePictureCFile(
                                sink, held->head, held->cFile.prefix, held->type, held->arrays,
                                held->cFile.includes, headerIncludeOf(held->cFile), fromKeeper);
                            if (!whole) {
                                sink.fail();
                            }
                        }};
    }
    if (!held->cFile.header.empty()) {
        result.header = {held->cFile.encoding, held->cFile.lineEnds,
                         [held](EncodedTableSink &sink) {
                             writePictureHeader(sink, held->cFile.header, held->cFile.prefix,
                                                held->type, held->arrays, held->cFile.includes);
                         }};
    }
}

} // namespace

DecodedPictures::Key DecodedPictures::keyOf(const std::string &path,
                                            const ReadingOptions &reading) {
    return {path, reading.maxPixels, reading.maxFramePixels, reading.firstFrame, reading.lastFrame};
}

const DecodedPicture *DecodedPictures::find(const std::string &path,
                                            const ReadingOptions &reading) const {
    const auto found = kept.find(keyOf(path, reading));
    return found == kept.end() ? nullptr : &found->second;
}

const DecodedPicture &DecodedPictures::keep(const std::string &path, const ReadingOptions &reading,
                                            DecodedPicture picture) {
    return kept.insert_or_assign(keyOf(path, reading), std::move(picture)).first->second;
}

std::optional<std::vector<NamedPicture>> listPictures(const ImageSettings &settings,
                                                      JobInputs &inputs, JobMessages &messages) {
    std::vector<NamedPicture> pictures;
    const std::string &header = settings.cFile.header;
    if (settings.list.empty()) {
        for (const std::string &path : settings.pictures) {
            if (settings.cFile.name.empty()) {
                PictureName named = pictureNameOf(path, header);
                pictures.push_back({std::move(named.name), path, std::move(named.changed)});
                continue;
            }
            const std::string &name = settings.cFile.name;
            if (const std::string refused = c_names::declaredName(name, header, "an array");
                !refused.empty()) {
                failOf(messages, path, refused);
                return std::nullopt;
            }
            pictures.push_back({name, path});
        }
        return pictures;
    }
    StringsReading reading;
    reading.path = settings.list;
    // UTF-8 (or UTF-16 with its mark): quelmar-image has no --from to hint at.
    reading.encoding = InputEncoding::utf8;
    reading.stringsFile = true;
    reading.words = {.value = "PATH", .valueNoun = "path", .named = "an array"};
    reading.nameRule = [&header](const std::string &name) {
        return c_names::declaredName(name, header, "an array");
    };
    reading.nothingInFile = "the list names no picture";
    const std::optional<std::vector<NamedText>> lines = readStrings(reading, inputs, messages);
    if (!lines) {
        return std::nullopt;
    }
    for (const NamedText &line : *lines) {
        pictures.push_back(
            {line.name, paths::besideFile(settings.list, text_encoding::toUtf8(line.text))});
    }
    return pictures;
}

namespace {

ImageResult makeAll(const ImageSettings &settings, const std::vector<NamedPicture> &pictures,
                    JobInputs &inputs, DecodedPictures *decoded,
                    std::shared_ptr<PictureKeeper> keeper) {
    ImageResult result;
    if (!namesAreOnce(pictures, settings.mask, result.messages)) {
        return result;
    }
    std::vector<PictureArray> arrays(pictures.size());
    std::size_t total = 0;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (!makePicture(settings, pictures[i], inputs, decoded, keeper.get(), i, arrays[i],
                         result.preview, result.messages)) {
            return result;
        }
        total += arrays[i].dataBytes();
        if (settings.outputs.maxBytes && total > *settings.outputs.maxBytes) {
            failOf(result.messages, pictures[i].path,
                   "the picture data comes to " + std::to_string(total) +
                       " bytes with this picture, more than --max-bytes " +
                       std::to_string(*settings.outputs.maxBytes));
            return result;
        }
        if (keeper) {
            keeper->keep(i, arrays[i]);
        }
    }
    if (settings.outputs.preview) {
        std::string error;
        if (!picturePreviewPng(result.preview, settings.outputs.previewScale, result.previewPng,
                               &error)) {
            result.messages.failOf(settings.outputs.previewName, error);
            return result;
        }
    }
    writeFiles(settings, std::move(arrays), std::move(keeper), result);
    return result;
}

} // namespace

ImageResult makeImages(const ImageSettings &settings, const std::vector<NamedPicture> &pictures,
                       JobInputs &inputs, DecodedPictures *decoded) {
    return makeAll(settings, pictures, inputs, decoded, nullptr);
}

ImageResult makeImages(const ImageSettings &settings, const std::vector<NamedPicture> &pictures,
                       JobInputs &inputs, std::shared_ptr<PictureKeeper> keeper) {
    return makeAll(settings, pictures, inputs, nullptr, std::move(keeper));
}
