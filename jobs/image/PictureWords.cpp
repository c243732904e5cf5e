/*
 * Puts settings, errors and findings into words: why a reading or a geometry failed, why a frame
 * came out blank, what format and tone a picture was made with. The functions return strings, keep
 * no state and print nothing, so the caller chooses where the words go. Longer texts are joined
 * from shorter ones, as formatText takes toneText and toneText takes gammaText. An empty string
 * from toneText or xbmRefusal means there is nothing to say.
 */
#include "jobs/image/PictureWords.h"

#include "images/Quantising.h"
#include "jobs/BitmapOutputs.h"
#include "jobs/Wording.h"
#include "jobs/image/ImageJob.h"

#include <charconv>

namespace {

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
    case PictureFormat::xbm:
        return "XBM";
    }
    // Reached only by a value outside the enumeration. With no default case, a compiler can warn
    // when a new format is left out of the switch.
    return "picture";
}

// A file's sides, as the picture core read them from its header: unsigned,
// so that no cast turns a large side negative.
std::string sidesText(const PictureError &error) {
    return std::to_string(error.width) + "x" + std::to_string(error.height);
}

std::string cropText(const CropRectangle &crop) {
    return std::to_string(crop.x) + "," + std::to_string(crop.y) + "," +
           std::to_string(crop.width) + "," + std::to_string(crop.height);
}

} // namespace

// A range of one frame is a single number: first and last both 5 give 5, not 5-5.
std::string framesText(const FrameRange &frames) {
    return frames.first == frames.last
               ? std::to_string(frames.first)
               : std::to_string(frames.first) + "-" + std::to_string(frames.last);
}

std::string readingFailureText(const PictureError &error) {
    const std::string format = formatName(error.format);
    // The colon comes with the reason, so a decoder that gave none leaves no colon hanging at the
    // end.
    const std::string reason = error.decoderReason.empty() ? "" : ": " + error.decoderReason;
    switch (error.kind) {
    case PictureFailure::notAPicture:
        return "not a PNG, JPEG, BMP, GIF, PNM or XBM picture";
    case PictureFailure::truncated:
        return "the " + format + " picture is truncated: the file ends inside it";
    case PictureFailure::damaged:
        return "the " + format + " picture is damaged" + reason;
    case PictureFailure::unsupported:
        return "a kind of " + format + " picture that cannot be read" + reason;
    case PictureFailure::tooManyPixels:
        return "the picture is " + sidesText(error) + ", more than the " +
               std::to_string(error.limit) + " pixels of --max-pixels";
    case PictureFailure::pastMostPixels:
        return "the picture is " + sidesText(error) + ", more than the " +
               std::to_string(error.limit) +
               " pixels a picture may have in memory, whatever --max-pixels allows";
    case PictureFailure::framesTooLarge:
        // The limit comes with the error but the 4 is spelt out here, so a change of that factor
        // has to be made in this text too.
        return "its " + std::to_string(error.frames) + " frames of " + sidesText(error) +
               " are more than " + std::to_string(error.limit) +
               " pixels together, 4 times --max-pixels";
    case PictureFailure::noFrames:
        return "the GIF holds no frame";
    case PictureFailure::outOfMemory:
        return "out of memory";
    }
    return "not a picture";
}

std::vector<std::string> readingNotes(const DecodedPicture &picture) {
    std::vector<std::string> notes;
    if (picture.trailerMissing) {
        notes.push_back("the GIF ends after its last whole frame without its trailer byte "
                        "(0x3B); it is read as browsers read it");
    }
    return notes;
}

std::string geometryFailureText(const GeometryError &error, const PictureGeometry &geometry) {
    switch (error.kind) {
    case GeometryFailure::cropOutside:
        // The optional is tested before it is read, so an error paired with a geometry that has no
        // crop gives a text without the numbers.
        return "--crop " + (geometry.crop ? cropText(*geometry.crop) : std::string()) +
               " is not inside the picture of " + wording::sizeText(error.width, error.height) +
               " pixels";
    case GeometryFailure::sizeOutOfRange:
        // The reader refuses a side of 0 as damage; a caller of the
        // geometry's own may still give one.
        if (error.width < 1 || error.height < 1) {
            return "the picture is " + wording::sizeText(error.width, error.height) +
                   ", a picture of no pixels";
        }
        return "the picture would be " + wording::sizeText(error.width, error.height) +
               " pixels, more than can be scaled";
    case GeometryFailure::tooManyPixels:
        return "--size " +
               (geometry.size ? wording::sizeText(geometry.size->width, geometry.size->height)
                              : std::string()) +
               " is more than the " + std::to_string(error.limit) + " pixels of --max-pixels";
    case GeometryFailure::pastMostPixels:
        return "--size " +
               (geometry.size ? wording::sizeText(geometry.size->width, geometry.size->height)
                              : std::string()) +
               " is more than the " + std::to_string(error.limit) +
               " pixels a picture may have in memory, whatever --max-pixels allows";
    case GeometryFailure::outOfMemory:
        return "out of memory";
    }
    return "the geometry failed";
}

std::string gammaText(double gamma) {
    char digits[32] = {};
    // Without a precision to_chars writes the shortest digits that read back as the same double:
    // 2.2 gives 2.2 and 1.0 gives 1. It adds no ending zero byte, so written.ptr marks the end;
    // the longest result needs 24 of the 32 characters.
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, gamma);
    return std::string(digits, written.ptr);
}

std::string toneText(const Tone &tone) {
    std::string text;
    // Puts the comma before each step but the first, so a step left out leaves no stray comma:
    // contrast 20 and gamma 2.2 alone give "contrast 20 %, gamma 2.2".
    const auto add = [&text](const std::string &step) {
        text += (text.empty() ? "" : ", ") + step;
    };
    if (tone.normalize) {
        add("normalized");
    }
    if (tone.contrast != 0) {
        add("contrast " + std::to_string(tone.contrast) + " %");
    }
    if (tone.brightness != 0) {
        add("brightness " + std::to_string(tone.brightness));
    }
    if (tone.gamma != 1.0) {
        add("gamma " + gammaText(tone.gamma));
    }
    return text;
}

// Built in order from the finding, its cause and, where there is one, an option that would help.
// The threshold cause with everyPixelLit, otsu and 90 gives "every pixel is lit: every pixel's
// luminance is under Otsu's threshold 90".
std::string blankFrameText(const BlankFrame &frame) {
    std::string text = frame.everyPixelLit ? "every pixel is lit: " : "no pixel is lit: ";
    const std::string threshold = wording::joined(
        {frame.otsu ? "Otsu's threshold " : "the threshold ", std::to_string(frame.threshold)});
    switch (frame.cause) {
    case BlankFrame::Cause::lightOnTransparency:
        text += frame.whiteBackground
                    ? "the picture is light on transparency, over the white background"
                    : "the picture is light on transparency, over a light background";
        // Its ground lit and its light pixels dark, --invert gives those the
        // 1 bits that a display such as an SSD1306 lights.
        text += frame.inverted ? "; --background black gives its light pixels the 1 bits"
                               : "; --background black --invert gives its light pixels the 1 bits";
        break;
    case BlankFrame::Cause::darkOnTransparency:
        text += "the picture is dark on transparency, over a dark background; --background white "
                "lights the picture alone";
        break;
    case BlankFrame::Cause::oneShade:
        text += "the picture is all one shade, luminance " + std::to_string(frame.luminance);
        break;
    case BlankFrame::Cause::threshold:
        // A pixel is lit when its luminance is under the threshold, so the dark pixels are the lit
        // ones: at 128, luminance 127 is lit and 128 is not.
        text += frame.everyPixelLit
                    ? wording::joined({"every pixel's luminance is under ", threshold})
                    : wording::joined({"every pixel's luminance is ", threshold, " or more"});
        break;
    case BlankFrame::Cause::dithering:
        text += frame.everyPixelLit
                    ? "the picture is too dark for the dithering to leave a pixel dark"
                    : "the picture is too light for the dithering to light a pixel";
        break;
    }
    // For the two transparency causes the advice is --background, given above, so --threshold auto
    // is not offered beside it even when it would help.
    if (frame.thresholdAutoHelps && frame.cause != BlankFrame::Cause::lightOnTransparency &&
        frame.cause != BlankFrame::Cause::darkOnTransparency) {
        text += frame.everyPixelLit ? "; --threshold auto leaves its lighter pixels dark"
                                    : "; --threshold auto lights its darker pixels";
    }
    return text;
}

// An unset threshold stands for Otsu's. formatText words the same cases, so a change to this test
// has to be made there too.
bool usesOtsusThreshold(const ImageSettings &settings) {
    // The ordered dithers have no threshold.
    return settings.layout.format == PixelFormat::mono && !settings.threshold &&
           settings.dither != Dither::bayer4 && settings.dither != Dither::bayer8;
}

std::string formatText(const ImageSettings &settings) {
    const PixelFormat format = settings.layout.format;
    std::string text(pixelFormatName(format));
    if (format == PixelFormat::mono) {
        const Dither dither = settings.dither;
        // The ordered dithers are taken first because they use no threshold: one that is set all
        // the same is left out of the text.
        if (dither == Dither::bayer4 || dither == Dither::bayer8) {
            text += ", " + std::string(ditherName(dither)) + " dithering";
        } else {
            text += settings.threshold ? ", threshold " + std::to_string(*settings.threshold)
                                       : ", Otsu's threshold for each picture";
            if (dither != Dither::none) {
                text += ", " + std::string(ditherName(dither)) + " dithering";
            }
        }
    } else if (greyLevels(format) > 0) {
        text += ", " + std::to_string(greyLevels(format)) + " levels, 0 black";
        if (settings.dither != Dither::none) {
            text += ", " + std::string(ditherName(settings.dither)) + " dithering";
        }
    } else if (format == PixelFormat::rgb565) {
        const bool swapped = settings.layout.byteOrder == ByteOrder::lowFirst;
        text += swapped ? ", low byte first" : ", high byte first";
        // Byte pairs win over swapped values: "low byte first" is followed by "(byte pairs)" when
        // bytePairs is set, and by "(values swapped)" otherwise. High byte first without pairs
        // gets no bracket.
        text += settings.bytePairs ? " (byte pairs)" : swapped ? " (values swapped)" : "";
    }
    // For the formats without grey levels. The grey ones named their dithering above, and this
    // test keeps it from being named twice.
    if (greyLevels(format) == 0 && settings.dither != Dither::none) {
        text += ", " + std::string(ditherName(settings.dither)) + " dithering";
    }
    if (format != PixelFormat::mono && greyLevels(format) > 0 && settings.layout.layout.invert) {
        // The highest level is one less than their number: 16 levels give "15 - level written", so
        // black, level 0, is written as 15.
        text += ", inverted (" + std::to_string(greyLevels(format) - 1) + " - level written)";
    }
    if (const std::string tone = toneText(settings.tone); !tone.empty()) {
        text += ", " + tone;
    }
    if (settings.bgr) {
        text += ", blue and red exchanged (BGR)";
    }
    if (settings.mask) {
        text += ", with masks (1 where opaque)";
    }
    return text;
}

std::string pictureLayoutText(const PixelLayout &layout) {
    if (layout.format == PixelFormat::mono) {
        return layoutText(layout.layout);
    }
    // Below 8 bits a pixel, several pixels share a byte and their order in it has to be told; from
    // 8 bits up there is no such order.
    if (bitsPerPixel(layout.format) < 8) {
        return std::string("rows, the first pixel in the ") +
               (layout.layout.bitOrder == BitOrder::msbFirst ? "high" : "low") + " bits";
    }
    return "rows";
}

std::string maskLayoutText(const Layout &layout) {
    return std::string(scanName(layout.scan)) +
           (layout.bitOrder == BitOrder::msbFirst ? ", msb first" : ", lsb first");
}

// The tests run in order and the first that fails is the one told, so settings with several
// clashes show them one at a time. Any form but xbm passes at once.
std::string xbmRefusal(const ImageSettings &settings) {
    if (settings.form != PictureForm::xbm) {
        return {};
    }
    const PixelFormat format = settings.layout.format;
    if (format != PixelFormat::mono) {
        return wording::joined({"--form xbm holds one bit a pixel: it needs --format mono, and ",
                                pixelFormatName(format), " goes in C arrays"});
    }
    if (!settings.cFile.header.empty()) {
        return "--form xbm has no --header: the XBM file is included where its pictures are "
               "drawn (#include \"logo.xbm\")";
    }
    if (!settings.cFile.includes.empty()) {
        return "--include does not go with --form xbm: an XBM file begins with its first "
               "picture's #define, as image viewers read it";
    }
    // putXbmPicture begins every array with static and puts the prefix after it, so the word would
    // stand there twice. Whole words are compared: "static const" is refused, "const" is not.
    for (const std::string_view word : wording::split(settings.cFile.prefix, ' ')) {
        if (word == "static") {
            return "--prefix static does not go with --form xbm: its arrays are static already";
        }
    }
    return {};
}
