/*
 * Makes C arrays, XBM text, binary data, headers and previews from picture files. listPictures
 * settles which files are made and under what array names; makeImages then runs each through
 * decoding, geometry, quantising and packing, and gathers the results in one PictureArray per
 * picture. Decoding has two paths: with a DecodedPictures cache whole pictures are kept for later
 * runs, and without one frames are let go as they are made, their bytes passing to a PictureKeeper
 * if there is one. The first failure ends the run, its reason left in the result's messages. The C
 * file and header are returned as writing functions that run later, so they share ownership of
 * what they need.
 */
#include "jobs/image/ImageJob.h"

#include "bitmap/Packing.h"
#include "conversion/TextEncoding.h"
#include "images/Luminance.h"
#include "images/PreparedPicture.h"
#include "images/Quantising.h"
#include "images/ShownPicture.h"
#include "jobs/CNames.h"
#include "jobs/Declarations.h"
#include "jobs/Paths.h"
#include "jobs/StringsReading.h"
#include "jobs/Targets.h"
#include "jobs/Wording.h"
#include "jobs/image/PictureCFile.h"
#include "jobs/image/PictureNames.h"
#include "jobs/image/PictureWords.h"
#include "jobs/image/PictureXbmFile.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>

namespace {

// A mono picture up to this size is drawn in a comment above its bytes.
constexpr int kLargestDrawnSide = 128;

// What depends on the picture is said as gcc says it of a file.
void failOf(JobMessages &messages, const std::string &path, std::string words) {
    messages.failOf(path, std::move(words), WholeFileForm::gcc);
}

// Needs only the names, so makeAll can call it before any file is read. It stops at the first
// clash.
bool namesAreOnce(const std::vector<NamedPicture> &pictures, bool mask, JobMessages &messages) {
    std::map<std::string, const NamedPicture *> defined;
    for (const NamedPicture &picture : pictures) {
        for (const std::string &name : namesDefinedFor(picture.name, mask)) {
            // emplace leaves an entry that is already there untouched, so on a clash place still
            // points to the picture that defined the name first, which the message then cites.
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

// An XBM file's names depend on the frames each picture has: they are
// known once the pictures are made.
bool xbmNamesAreOnce(const std::vector<NamedPicture> &pictures,
                     const std::vector<PictureArray> &arrays, JobMessages &messages) {
    // The index serves for both vectors, since arrays[i] is made from pictures[i]: the path for
    // the message comes from one, the array's name from the other.
    std::map<std::string, std::size_t> defined;
    for (std::size_t i = 0; i < arrays.size(); ++i) {
        for (const XbmPicture &picture : xbmPicturesOf(arrays[i])) {
            for (const std::string &name : xbmNamesOf(picture.name)) {
                const auto [place, added] = defined.emplace(name, i);
                if (!added) {
                    const std::size_t other = place->second;
                    failOf(messages, pictures[i].path,
                           "its array " + arrays[i].name + " defines " + name + ", as " +
                               wording::shown(pictures[other].path) + "'s " + arrays[other].name +
                               " does: one of them needs another name");
                    return false;
                }
            }
        }
    }
    return true;
}

ReadingOptions readingOf(const ImageSettings &settings) {
    ReadingOptions reading;
    reading.maxPixels = settings.maxPixels;
    // The bound on the pixels of all frames is four times that of one picture: 1000 gives 4000.
    // Above a quarter of the type's range the product would wrap to a small number and refuse good
    // files, so there it is held at the largest value.
    reading.maxFramePixels = settings.maxPixels > std::numeric_limits<std::uint64_t>::max() / 4
                                 ? std::numeric_limits<std::uint64_t>::max()
                                 : 4 * settings.maxPixels;
    // Without --frames the range stays as ReadingOptions sets it by default.
    if (settings.frames) {
        reading.firstFrame = settings.frames->first;
        reading.lastFrame = settings.frames->last;
    }
    return reading;
}

// Whether a frame, as decoded, has clear pixels (alpha under 128) beside
// opaque ones: known before the frame is let go.
struct AlphaSummary {
    bool clear = false;
    bool opaque = false;
};

AlphaSummary alphaSummaryOf(const RgbaPicture &picture) {
    AlphaSummary summary;
    // Starts at the fourth byte and steps by four, so it reads the alpha of each RGBA pixel and
    // nothing else. It ends early once both kinds have been seen, as more pixels cannot change the
    // answer.
    for (std::size_t i = 3; i < picture.pixels.size() && !(summary.clear && summary.opaque);
         i += 4) {
        (picture.pixels[i] < 128 ? summary.clear : summary.opaque) = true;
    }
    return summary;
}

// Looks for two neighbours that differ; if there are none, all the values are equal. An empty grid
// passes too, which is why blankFrameOf tests for that first.
bool allAlike(const ValueGrid &values) {
    return std::adjacent_find(values.values.begin(), values.values.end(), std::not_equal_to<>()) ==
           values.values.end();
}

// For these dithers blankFrameOf takes a threshold in the settings as not given, and does not try
// Otsu's in its place.
bool isOrderedDither(Dither dither) {
    return dither == Dither::bayer4 || dither == Dither::bayer8;
}

// A mono frame whose pixels are all lit or all dark, and why: nothing when
// some are lit and some not.
std::optional<BlankFrame> blankFrameOf(const ImageSettings &settings, const RgbPicture &picture,
                                       const ValueGrid &values, int threshold, AlphaSummary alpha) {
    if (values.values.empty() || !allAlike(values)) {
        return std::nullopt;
    }
    BlankFrame blank;
    // All values are equal here, so the first speaks for the whole frame.
    blank.everyPixelLit = values.values.front() == 1;
    blank.inverted = settings.layout.layout.invert;
    blank.whiteBackground = settings.background == RgbColour{255, 255, 255};
    blank.threshold = threshold;
    blank.otsu = !settings.threshold;
    const RgbColour &ground = settings.background;
    const bool lightGround = luminanceOf(ground.red, ground.green, ground.blue) >= 128;
    // Clear pixels over black are under 128, over white 128 or more: the
    // other background parts them from the opaque ones where the threshold
    // falls between.
    // No fixed threshold is -1 (an optional here trips MinGW's
    // maybe-uninitialized at -O3).
    const int fixed =
        isOrderedDither(settings.dither) || !settings.threshold ? -1 : *settings.threshold;
    const bool clearBeside = alpha.clear && alpha.opaque;
    // The two start at the opposite ends of the range, so the first pixel sets both. They are
    // equal afterwards only if the whole frame has one luminance.
    int least = 255;
    int most = 0;
    for (std::size_t i = 0; i + 2 < picture.pixels.size(); i += 3) {
        const int y = luminanceOf(picture.pixels[i], picture.pixels[i + 1], picture.pixels[i + 2]);
        least = std::min(least, y);
        most = std::max(most, y);
    }
    // Transparency is tested before the single shade, since white artwork on a clear ground laid
    // over white is of one shade too, and the background is the more useful thing to name. The
    // threshold's side matters: at 200 a black background would part the clear pixels, all under
    // 128, from opaque ones of 200 or more; at 100 a clear pixel over black may still come to 110
    // and stay on the same side.
    if (clearBeside && !blank.everyPixelLit && lightGround && (fixed < 0 || fixed >= 128)) {
        blank.cause = BlankFrame::Cause::lightOnTransparency;
    } else if (clearBeside && blank.everyPixelLit && !lightGround && (fixed < 0 || fixed <= 128)) {
        blank.cause = BlankFrame::Cause::darkOnTransparency;
    } else if (least == most) {
        // The luminance is filled in for this cause alone, where one number describes the whole
        // frame.
        blank.cause = BlankFrame::Cause::oneShade;
        blank.luminance = least;
    } else if (settings.dither == Dither::none) {
        blank.cause = BlankFrame::Cause::threshold;
    } else {
        blank.cause = BlankFrame::Cause::dithering;
    }
    // The trial is worth its second quantising only where a fixed threshold was in force and the
    // frame has more than one shade; a single shade gives no threshold anything to part.
    if (settings.threshold && !isOrderedDither(settings.dither) && least != most) {
        // Tried rather than foretold: with dithering, Otsu's threshold need
        // not part them.
        blank.thresholdAutoHelps = !allAlike(quantise(picture, {.format = PixelFormat::mono,
                                                                .threshold = std::nullopt,
                                                                .dither = settings.dither,
                                                                .bgr = false}));
    }
    return blank;
}

void appendPacked(const ValueGrid &values, const PixelLayout &layout,
                  std::vector<std::uint8_t> &bytes) {
    // The picture goes after whatever the vector already holds. The span must be made after the
    // resize, which may move the storage, and it covers just the new bytes, so earlier frames are
    // not touched.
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
               std::vector<PreviewPicture> &previews, std::optional<BlankFrame> &blank,
               JobMessages &messages) {
    // Taken through pictureLayoutOf and not from the settings, so that the bit order XBM demands
    // is used for the packing, the sizes and the preview alike.
    const PixelLayout layout = pictureLayoutOf(settings);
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
    const bool mono = settings.layout.format == PixelFormat::mono;
    // Must come before the frame is let go: frame and letGo can be the same object, and preparing
    // lays the picture over the background, after which its alpha is no longer in the colours.
    // Only blankFrameOf uses it, and that runs for mono alone.
    const AlphaSummary alpha = mono ? alphaSummaryOf(frame) : AlphaSummary();
    // From here on frame may be empty and must not be read; the rest works on prepared.
    if (letGo != nullptr) {
        *letGo = RgbaPicture();
    }
    const RgbPicture &picture = prepared.picture;
    const auto width = static_cast<std::size_t>(picture.width);
    const auto height = static_cast<std::size_t>(picture.height);
    // The limits are held against the size after the geometry, not the file's own, so a large
    // picture scaled down to the display passes. A width equal to the limit is allowed.
    if (settings.outputs.maxWidth && width > *settings.outputs.maxWidth) {
        failOf(messages, named.path,
               "the picture is " + std::to_string(width) + " px wide, more than the display's " +
                   std::to_string(*settings.outputs.maxWidth) + " px (--max-width)");
        return false;
    }
    if (settings.outputs.maxHeight && height > *settings.outputs.maxHeight) {
        failOf(messages, named.path,
               "the picture is " + std::to_string(height) + " px high, more than the display's " +
                   std::to_string(*settings.outputs.maxHeight) + " px (--max-height)");
        return false;
    }
    // quantise writes the threshold it used here; it is kept for the array and for the words about
    // a blank frame.
    int threshold = 0;
    const ValueGrid values = quantise(picture,
                                      {.format = layout.format,
                                       .threshold = settings.threshold,
                                       .dither = settings.dither,
                                       .bgr = settings.bgr,
                                       .tone = settings.tone},
                                      &threshold);
    // One entry is added for each frame, as Otsu's method works from a picture's own histogram and
    // may differ between frames.
    if (usesOtsusThreshold(settings)) {
        array.thresholds.push_back(threshold);
    }
    blank = mono ? blankFrameOf(settings, picture, values, threshold, alpha) : std::nullopt;
    // Its colours are in the values now: let go before the bytes are made.
    std::vector<std::uint8_t>().swap(prepared.picture.pixels);
    // The size is set anew by each frame, but the array has room for one: PictureFiles::frameOf
    // finds frame f at f times frameBytes, which needs frames of equal size.
    array.width = picture.width;
    array.height = picture.height;
    array.frameBytes = bytesPerPicture(layout, picture.width, picture.height);
    ++array.frameCount;
    array.masked = settings.mask;
    // Where this frame begins is taken from the vector's present size and not reckoned from the
    // frame number, so it holds whether or not earlier frames' bytes have left for the keeper.
    const std::size_t start = array.bytes.size();
    appendPacked(values, layout, array.bytes);
    // One bit a pixel whatever the picture's format.
    const PixelLayout maskLayout{.format = PixelFormat::mono, .layout = maskLayoutOf(settings)};
    const std::size_t maskStart = array.mask.size();
    if (settings.mask) {
        array.maskFrameBytes = bytesPerPicture(maskLayout, picture.width, picture.height);
        // Records whether the mask is packed in a layout of its own or follows the picture's.
        array.maskOwnLayout = ownMaskLayoutOf(settings).has_value();
        appendPacked(valuesOf(prepared.mask), maskLayout, array.mask);
    }
    // Mono bytes are a glyph's: its drawing is unpacked from them as written.
    if (layout.format == PixelFormat::mono && settings.outputs.pictures &&
        picture.width <= kLargestDrawnSide && picture.height <= kLargestDrawnSide) {
        // Both sides count: 128 by 64 is drawn, 129 by 8 is not.
        array.drawnIn = layout.layout;
    }
    // The reader gives the delay in hundredths of a second, so 8 becomes 80 ms. The cast comes
    // first, so the product is made in the wider type.
    array.delaysMs.push_back(static_cast<unsigned long>(delay) * 10);
    if (settings.outputs.preview) {
        const Panel panel = settings.outputs.panel;
        // Unpacked from the bytes just packed, not from the prepared picture, so the preview shows
        // what the display will get, losses of the format included.
        RgbPicture shown = shownPicture(
            std::span<const std::uint8_t>(array.bytes).subspan(start, array.frameBytes), layout,
            picture.width, picture.height, settings.bgr, panel);
        PreviewFrame shownFrame{.width = shown.width,
                                .height = shown.height,
                                .rgb = std::move(shown.pixels),
                                .mask = {},
                                .number = number,
                                .delayMs = array.delaysMs.back()};
        if (settings.mask) {
            // No length is needed: this frame's mask was appended last, so it runs to the end of
            // the vector.
            shownFrame.mask =
                shownMask(std::span<const std::uint8_t>(array.mask).subspan(maskStart), maskLayout,
                          picture.width, picture.height, panel)
                    .pixels;
        }
        // The caller must have added this picture's entry to previews before its first frame, or
        // this would add the frame to the picture before it.
        previews.back().frames.push_back(std::move(shownFrame));
    }
    return true;
}

// A warning for each run of frames alike blank, for the same reason: an
// animation of eight blank frames is one warning, "frames 1-8: ...".
void warnOfBlankFrames(const NamedPicture &named, const PictureArray &array,
                       const std::vector<std::optional<BlankFrame>> &blanks,
                       JobMessages &messages) {
    // The step is made at the foot of the loop, where i moves to the end of the run. With frames 1
    // to 3 alike blank, 4 not blank and 5 blank, there are two warnings, "frames 1-3" and "frame
    // 5".
    for (std::size_t i = 0; i < blanks.size();) {
        std::size_t end = i + 1;
        // Two empty optionals compare equal, so a stretch of frames that are not blank forms a run
        // as well and is passed over in one step.
        while (end < blanks.size() && blanks[end] == blanks[i]) {
            ++end;
        }
        if (blanks[i]) {
            std::string words = blankFrameText(*blanks[i]);
            if (array.animated) {
                // Numbers are those of the file: with --frames starting at 5, a run from index 0
                // up to but not including 3 is said as frames 5 to 7.
                const FrameRange frames{array.firstFrame + i, array.firstFrame + end - 1};
                words = wording::joined(
                    {end - i == 1 ? "frame " : "frames ", framesText(frames), ": ", words});
            }
            messages.add(
                {named.path, {0, 0, std::move(words), Severity::warning}, WholeFileForm::gcc});
        }
        i = end;
    }
}

// The picture's file decoded, or the one decoded before for the same reading.
const DecodedPicture *decodedPicture(const NamedPicture &named, const ReadingOptions &reading,
                                     JobInputs &inputs, DecodedPictures *decoded,
                                     DecodedPicture &own, JobMessages &messages) {
    // Looked up before the file is read, so a picture kept from an earlier run costs no reading at
    // all. The reading options must match as well as the path.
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
        // A text picture's fault has its place, where an editor jumps to.
        messages.add({named.path,
                      {pictureError.line, pictureError.column, readingFailureText(pictureError)},
                      WholeFileForm::gcc});
        return nullptr;
    }
    // With a cache the picture is moved into it and the result points there, leaving own emptied.
    // Without one the result points to the caller's own, which must then outlive it. A null result
    // means the failure has already been reported.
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
    // Only the last frame needs the check against the count: --frames 3-9 on a picture of 8 frames
    // is refused here.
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
    // A path of "-" has no file name to show, so the comment in the output names standard input
    // instead. Otherwise only the name is taken, without its directories.
    array.file = named.path == "-" ? "standard input" : std::string(paths::fileNameOf(named.path));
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
    // Counts the frames of the file, not those read: --frames 2-2 on a GIF of eight still gives an
    // animated picture, whose warnings say the frame's number.
    array.animated = picture.frameCount > 1;
    if (settings.outputs.preview) {
        previews.push_back({.label = named.name, .animated = array.animated, .frames = {}});
    }
    // One slot for each frame, left empty by makeFrame where the frame is not blank. The warnings
    // wait until all are made, so that equal neighbours can be joined.
    std::vector<std::optional<BlankFrame>> blanks(picture.frames.size());
    for (std::size_t i = 0; i < picture.frames.size(); ++i) {
        // Null for a cached picture, whose pixels the next run will want again. For one's own, the
        // pointer is to the very picture passed as frame.
        RgbaPicture *letGo = own != nullptr ? &own->frames[i].picture : nullptr;
        if (!makeFrame(settings, named, picture.frames[i].picture, picture.frames[i].delay, letGo,
                       reading.firstFrame + i, array, previews, blanks[i], messages)) {
            return false;
        }
    }
    warnOfBlankFrames(named, array, blanks, messages);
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
    // Only a picture held in the local own may have its frames let go; one that lives in the cache
    // is compared unequal and is passed with a null owner.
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
        // Swapping with an empty string gives the memory back at once, which clear need not do.
        // The file's bytes have no further use, whether the reading went well or not.
        std::string().swap(bytes);
        if (!read) {
            // A text picture's fault has its place, where an editor jumps to.
            messages.add(
                {named.path,
                 {pictureError.line, pictureError.column, readingFailureText(pictureError)},
                 WholeFileForm::gcc});
            return false;
        }
        // The notes and the check of --frames come first here, since a picture read whole already
        // knows its frame count.
        if (!finishPicture(settings, named, own, messages) ||
            !makeDecodedFrames(settings, named, reading, own, &own, array, previews, messages)) {
            return false;
        }
        // All the frames are handed over together. makeAll calls keep once more for the same
        // index, so a keeper must accept repeated calls for one array.
        if (keeper != nullptr) {
            keeper->keep(index, array);
        }
        return true;
    }
    nameArray(named, reading, array);
    // Whether it is an animation is known at its end: until then a second
    // frame says so, and the preview is told at the end.
    if (settings.outputs.preview) {
        previews.push_back({.label = named.name, .animated = false, .frames = {}});
    }
    // Grows with the frames, as their number is not known until the file has been read to its end.
    std::vector<std::optional<BlankFrame>> blanks;
    std::size_t number = reading.firstFrame;
    const FrameSink make = [&](const RgbaPicture &frame, int delay, RgbaPicture *letGo) {
        // A frame numbered 2 or more proves there are several, so with --frames 5-8 the first one
        // made already marks the array as animated. This is settled before the array goes to the
        // keeper.
        array.animated = array.animated || number > 1;
        // The slot is added even for a frame that proves not to be blank, so that an index into
        // blanks stays the frame's place in the array.
        blanks.emplace_back();
        if (!makeFrame(settings, named, frame, delay, letGo, number++, array, previews,
                       blanks.back(), messages)) {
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
        // When makeFrame refuses a frame it has already said why, and the reader fails as well
        // because the sink gave false. Earlier pictures cannot have left a failure, since makeAll
        // stops at the first, so one found here came from this picture.
        if (!messages.failed()) {
            // A text picture's fault has its place, where an editor jumps to.
            messages.add(
                {named.path,
                 {pictureError.line, pictureError.column, readingFailureText(pictureError)},
                 WholeFileForm::gcc});
        }
        return false;
    }
    // Runs after the frames and not before them, because the frame count that --frames is checked
    // against is known only now.
    if (!finishPicture(settings, named, picture, messages)) {
        return false;
    }
    // Corrects the guess made while reading: with --frames 1-1 the sink saw only number 1 and left
    // this false, though the file may hold more frames.
    array.animated = picture.frameCount > 1;
    if (settings.outputs.preview) {
        previews.back().animated = array.animated;
    }
    // Must follow the setting of animated, which decides whether the warnings give frame numbers.
    warnOfBlankFrames(named, array, blanks, messages);
    return true;
}

bool makePicture(const ImageSettings &settings, const NamedPicture &named, JobInputs &inputs,
                 DecodedPictures *decoded, PictureKeeper *keeper, std::size_t index,
                 PictureArray &array, std::vector<PreviewPicture> &previews,
                 JobMessages &messages) {
    // The keeper plays no part in the cached path itself; makeAll would hand over such an array
    // once it is finished.
    return decoded != nullptr
               ? makeKeptPicture(settings, named, inputs, decoded, array, previews, messages)
               : makeStreamedPicture(settings, named, inputs, keeper, index, array, previews,
                                     messages);
}

// What the C file and the header are laid out from, held by both layouts:
// the arrays, and where their bytes were kept, if not in them.
struct PictureFiles {
    PictureCFileHead head;
    // Shared by the C file and the header, so that the declaration in one agrees with the
    // definition in the other.
    ArrayType type = ArrayType::bytes;
    CFileSettings cFile;
    std::vector<PictureArray> arrays;
    // Null when the arrays hold all their bytes themselves.
    std::shared_ptr<PictureKeeper> keeper;

    // Frame f of array i, from the array where its bytes stayed in it.
    bool frameOf(std::size_t i, std::size_t f, std::vector<std::uint8_t> &bytes,
                 std::vector<std::uint8_t> &mask) const {
        const PictureArray &array = arrays[i];
        // Decided array by array: even with a keeper, an array that still has its bytes is read
        // directly. False comes only from the keeper's fetch.
        if (array.bytes.empty() && keeper) {
            return keeper->fetch(i, f, bytes, mask);
        }
        // Frames lie one after another without gaps: with 96 bytes a frame, frame 2 takes bytes
        // 192 to 287. The cast is to the signed type that iterator arithmetic uses.
        const auto at = static_cast<std::ptrdiff_t>(f * array.frameBytes);
        const auto size = static_cast<std::ptrdiff_t>(array.frameBytes);
        bytes.assign(array.bytes.begin() + at, array.bytes.begin() + at + size);
        if (array.masked) {
            const auto maskAt = static_cast<std::ptrdiff_t>(f * array.maskFrameBytes);
            const auto maskSize = static_cast<std::ptrdiff_t>(array.maskFrameBytes);
            mask.assign(array.mask.begin() + maskAt, array.mask.begin() + maskAt + maskSize);
        } else {
            // Callers use the same vector again from one array to the next, so without this an
            // unmasked picture would be given the mask of the one before.
            mask.clear();
        }
        return true;
    }

    // The frames from the keeper, or nothing where the arrays hold them.
    FrameBytes fromKeeper() {
        // The empty function tells the writers to take the bytes from the arrays.
        if (!keeper) {
            return {};
        }
        // The function holds a bare this, so it may be used only while the PictureFiles lives; the
        // writing functions made in writeFiles see to that by holding a shared pointer to it.
        return [this](std::size_t i, std::size_t frame, std::vector<std::uint8_t> &bytes,
                      std::vector<std::uint8_t> &mask) { return frameOf(i, frame, bytes, mask); };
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
        // With no keeper both parts are in memory in the right order and can be appended whole.
        if (!files.keeper) {
            bytes.append(array.bytes.begin(), array.bytes.end());
            bytes.append(array.mask.begin(), array.mask.end());
            continue;
        }
        // Two passes over the frames, to match the order above: for two frames the result is frame
        // 0, frame 1, mask 0, mask 1. Each pass fetches both parts and uses one, trading a second
        // read for not holding a whole picture.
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
    // Shared, because the functions stored in the result run after this one has returned, and the
    // C file and the header draw on the same arrays.
    auto files = std::make_shared<PictureFiles>();
    const std::optional<Layout> maskLayout = ownMaskLayoutOf(settings);
    // The mask's layout is given only when there is a mask and it has a layout of its own; an
    // empty text stands for the other cases.
    files->head = {.files = {},
                   .format = formatText(settings),
                   .layout = pictureLayoutText(pictureLayoutOf(settings)),
                   .maskLayout = settings.mask && maskLayout ? maskLayoutText(*maskLayout) : "",
                   .target = targetComment(settings.cFile.target)};
    // Must run before the arrays are moved into files below.
    for (const PictureArray &array : arrays) {
        files->head.files.push_back(array.file);
    }
    // A 16 bit pixel is written as one number unless byte pairs are asked for; the other formats
    // are arrays of bytes.
    files->type = settings.layout.format == PixelFormat::rgb565 && !settings.bytePairs
                      ? ArrayType::shorts
                      : ArrayType::bytes;
    files->cFile = settings.cFile;
    files->arrays = std::move(arrays);
    files->keeper = std::move(keeper);
    // The binary is made at once, so a keeper that cannot give its bytes back is reported as a
    // message here. The text files are written later, and the same failure there can only be
    // passed on through sink.fail.
    if (settings.outputs.binary && !binaryOf(*files, result.binary)) {
        result.messages.fail("the pictures' bytes, kept until written, cannot be read back");
        return;
    }
    // files is empty after this; each function below captures its own copy of held, and the last
    // one to go frees the arrays.
    const std::shared_ptr<PictureFiles> held = std::move(files);
    // An XBM file is complete in itself, so this branch returns before the header is considered.
    if (settings.outputs.cFile && settings.form == PictureForm::xbm) {
        result.cFile = {held->cFile.encoding, held->cFile.lineEnds, [held](EncodedTableSink &sink) {
                            if (!writePictureXbm(sink, held->head, held->cFile.prefix, held->arrays,
                                                 held->fromKeeper())) {
                                sink.fail();
                            }
                        }};
        return;
    }
    if (settings.outputs.cFile) {
        result.cFile = {held->cFile.encoding, held->cFile.lineEnds, [held](EncodedTableSink &sink) {
                            const bool whole =
                                writePictureCFile(sink, held->head, held->cFile.prefix, held->type,
                                                  held->arrays, held->cFile.includes,
                                                  headerIncludeOf(held->cFile), held->fromKeeper());
                            if (!whole) {
                                sink.fail();
                            }
                        }};
    }
    // Stands apart from the C file's output, so a header can be made alone. It passes no source of
    // frames, as the declarations do not need the pixel bytes.
    if (!held->cFile.header.empty()) {
        result.header = {held->cFile.encoding, held->cFile.lineEnds,
                         [held](EncodedTableSink &sink) {
                             writePictureHeader(sink, held->cFile.header, held->cFile.prefix,
                                                held->type, held->arrays, held->cFile.includes);
                         }};
    }
}

} // namespace

PixelLayout pictureLayoutOf(const ImageSettings &settings) {
    PixelLayout layout = settings.layout;
    if (settings.form == PictureForm::xbm) {
        // XBM fixes its packing: rows, with the leftmost pixel in the lowest bit. Whatever scan,
        // bit order or inversion the settings hold is replaced, while the pixel format is left as
        // it was.
        layout.layout = {.scan = Scan::rows, .bitOrder = BitOrder::lsbFirst, .invert = false};
    }
    return layout;
}

// Nothing means that the mask follows the picture's own layout. XBM is tested first, so its fixed
// packing wins even over a mask layout that was given.
std::optional<Layout> ownMaskLayoutOf(const ImageSettings &settings) {
    if (settings.form == PictureForm::xbm) {
        return std::nullopt;
    }
    if (settings.maskLayout) {
        Layout layout = *settings.maskLayout;
        // Inversion is for the picture's pixels; a mask keeps its sense whatever the given layout
        // says.
        layout.invert = false;
        return layout;
    }
    // Only a mono picture has a one bit layout for the mask to follow, so beside the other formats
    // the mask gets a plain one: by rows, highest bit first.
    if (settings.layout.format != PixelFormat::mono) {
        return Layout{.scan = Scan::rows, .bitOrder = BitOrder::msbFirst, .invert = false};
    }
    return std::nullopt;
}

Layout maskLayoutOf(const ImageSettings &settings) {
    if (const std::optional<Layout> own = ownMaskLayoutOf(settings)) {
        return *own;
    }
    // Goes through pictureLayoutOf so that an XBM's mask gets the same bit order as its picture,
    // and then drops the inversion, as above.
    Layout layout = pictureLayoutOf(settings).layout;
    layout.invert = false;
    return layout;
}

DecodedPictures::Key DecodedPictures::keyOf(const std::string &path,
                                            const ReadingOptions &reading) {
    // Each option that can change what a reading yields is part of the key: the pixel bounds
    // decide whether it succeeds, the frame range what it holds. A new --frames therefore decodes
    // again and is not given the wrong frames.
    return {path, reading.maxPixels, reading.maxFramePixels, reading.firstFrame, reading.lastFrame};
}

const DecodedPicture *DecodedPictures::find(const std::string &path,
                                            const ReadingOptions &reading) const {
    const auto found = kept.find(keyOf(path, reading));
    return found == kept.end() ? nullptr : &found->second;
}

const DecodedPicture &DecodedPictures::keep(const std::string &path, const ReadingOptions &reading,
                                            DecodedPicture picture) {
    // A second picture under the same key replaces the first in place, so a pointer from an
    // earlier find then sees the new one. The reference returned is to the stored picture, not to
    // the argument.
    return kept.insert_or_assign(keyOf(path, reading), std::move(picture)).first->second;
}

std::optional<std::vector<NamedPicture>> listPictures(const ImageSettings &settings,
                                                      JobInputs &inputs, JobMessages &messages) {
    std::vector<NamedPicture> pictures;
    const std::string &header = settings.cFile.header;
    if (settings.list.empty()) {
        for (const std::string &path : settings.pictures) {
            // Without a given name the array is named after its file, and what had to be changed
            // to make that a C name is carried along to be told in the output.
            if (settings.cFile.name.empty()) {
                PictureName named = pictureNameOf(path, header);
                pictures.push_back({std::move(named.name), path, std::move(named.changed)});
                continue;
            }
            const std::string &name = settings.cFile.name;
            // declaredName answers with the reason for refusal, or an empty text for a name that
            // can be used. The same name goes to each picture here; two pictures under it are
            // caught later by the check that names are defined once.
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
    // Holds header by reference, which is sound because the rule is used during readStrings, while
    // the settings are still there.
    reading.nameRule = [&header](const std::string &name) {
        return c_names::declaredName(name, header, "an array");
    };
    reading.nothingInFile = "the list names no picture";
    const std::optional<std::vector<NamedText>> lines = readStrings(reading, inputs, messages);
    if (!lines) {
        return std::nullopt;
    }
    for (const NamedText &line : *lines) {
        // The path is resolved against the place of the list file, so that a list and its pictures
        // can be moved together.
        pictures.push_back(
            {line.name, paths::besideFile(settings.list, text_encoding::toUtf8(line.text))});
    }
    return pictures;
}

namespace {

// The steps run from cheap to costly: settings and names are refused before a file is opened where
// possible, and the output is laid out only when every picture has been made. On an early return
// the messages hold the reason, and the preview may already have some pictures in it.
ImageResult makeAll(const ImageSettings &settings, const std::vector<NamedPicture> &pictures,
                    JobInputs &inputs, DecodedPictures *decoded,
                    std::shared_ptr<PictureKeeper> keeper) {
    ImageResult result;
    if (const std::string refused = xbmRefusal(settings); !refused.empty()) {
        result.messages.fail(refused);
        return result;
    }
    const bool xbm = settings.form == PictureForm::xbm;
    // C names depend on the array's name and the mask alone, so a clash is found before any
    // decoding. XBM has to wait until the frame counts are known.
    if (!xbm && !namesAreOnce(pictures, settings.mask, result.messages)) {
        return result;
    }
    // Sized at the start, so that arrays[i] always belongs to pictures[i] and i can serve the
    // keeper as the index too.
    std::vector<PictureArray> arrays(pictures.size());
    std::size_t total = 0;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (!makePicture(settings, pictures[i], inputs, decoded, keeper.get(), i, arrays[i],
                         result.preview, result.messages)) {
            return result;
        }
        // By now the streamed path may have passed the bytes to the keeper, so dataBytes must
        // count those as well as any still in the array.
        total += arrays[i].dataBytes();
        // Checked after each picture, so the message can name the one that went over the limit and
        // the rest are not decoded. A total equal to the limit passes.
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
    if (xbm && !xbmNamesAreOnce(pictures, arrays, result.messages)) {
        return result;
    }
    if (settings.outputs.preview && settings.previewPng) {
        std::string error;
        // The preview is made from the frames collected in result.preview; a failure is told
        // against the preview's name, as no one picture is to blame.
        if (!picturePreviewPng(result.preview, settings.outputs.previewScale, result.previewPng,
                               &error)) {
            result.messages.failOf(settings.outputs.previewName, error);
            return result;
        }
    }
    // The keeper is moved on, as the writing functions may need it after this returns; the bare
    // pointer given to makePicture above is used only while it is still held here.
    writeFiles(settings, std::move(arrays), std::move(keeper), result);
    return result;
}

} // namespace

// For a window that runs again on the same pictures with new settings. Given a null cache, it
// takes the streamed path with no keeper, and the arrays then hold their bytes.
ImageResult makeImages(const ImageSettings &settings, const std::vector<NamedPicture> &pictures,
                       JobInputs &inputs, DecodedPictures *decoded) {
    return makeAll(settings, pictures, inputs, decoded, nullptr);
}

// For a single run: without a cache the frames are streamed. The keeper is taken as a shared
// pointer because the result's writing functions read from it later.
ImageResult makeImages(const ImageSettings &settings, const std::vector<NamedPicture> &pictures,
                       JobInputs &inputs, std::shared_ptr<PictureKeeper> keeper) {
    return makeAll(settings, pictures, inputs, nullptr, std::move(keeper));
}
