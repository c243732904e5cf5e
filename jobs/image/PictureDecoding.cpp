/*
 * Turns packed picture bytes, held in a C source's number arrays or in a bare .bin file, back into
 * PNGs, one for each frame. decodePictures picks one of three readers: a C file with a recognised
 * head brings its own layout, sizes and masks, while another C file or a .bin takes layout and
 * size from the settings and has no masks. The readers give PictureBytes, which are cut into
 * frames by offset, turned into pixels by pngPixels and encoded. guessPictureLayouts is a separate
 * entry that hands the bytes to guessLayout and reports its readings without consulting a head. A
 * reader that fails adds a message and returns nothing.
 */
#include "jobs/image/PictureDecoding.h"

#include "bitmap/Packing.h"
#include "images/ShownPicture.h"
#include "jobs/CodeArrays.h"
#include "jobs/GuessWords.h"
#include "jobs/Wording.h"
#include "jobs/image/PictureWords.h"

#include <array>
#include <cstdint>
#include <span>

namespace {

// The space in front is part of the match, since a line comment's text is compared as it follows
// the two slashes. This line must match whole; the format and masks lines are matched by how they
// begin.
constexpr std::string_view kOwnHead = " Pictures for the display, written by quelmar-image.";
constexpr std::string_view kFormatWord = " Format: ";
// Searched for inside the format line, not at its start: what stands before it goes to
// readFormatWords, and what follows, less the closing full stop, to readLayoutWords.
constexpr std::string_view kLayoutWord = "; layout: ";
constexpr std::string_view kMasksWord = " Masks: ";

// The candidates readLayoutWords and maskLayoutNamed try, in this order, stopping at the first
// match. A scan left out here could not be recognised in a head.
constexpr std::array<Scan, 4> kScans = {Scan::rows, Scan::columns, Scan::pages, Scan::rowBands};
constexpr std::array<BitOrder, 2> kBitOrders = {BitOrder::msbFirst, BitOrder::lsbFirst};

// One picture a file holds, and the arrays its bytes are in.
struct HeldPicture {
    // Names the PNGs too, and for a picture from a head its arrays' names are built from it.
    std::string name;
    int width = 0;
    int height = 0;
    // Chooses the PNG's name: NAME-1.png and so on when set, even for a single frame, and NAME.png
    // when not.
    bool animated = false;
    // Frames, as the head or the length counts them; 0 where the length
    // decides.
    std::size_t frames = 1;
    // Set by pictureLine for a head's pictures; the other readers leave it empty, having the bytes
    // at hand already.
    std::string array = {};
    // Empty means that ownPictures looks for no mask.
    std::string maskArray = {};
};

// What the head of a C file of quelmar-image's says.
struct OwnHead {
    // Filled in two steps: readFormatWords sets the format, byte order and inversion, then
    // readLayoutWords sets the scan and bit order, and for mono the inversion as well.
    PixelLayout layout;
    bool bgr = false;
    // One flag for all the head's pictures: with it set, each of them must have a mask array.
    bool masked = false;
    // Its invert is false whichever way ownHead fills it.
    Layout maskLayout;
    std::vector<HeldPicture> pictures;
};

// The bytes of a picture, its mask's, and how the frames are numbered.
struct PictureBytes {
    // For a .bin or a file without a recognised head, the frame count in here comes from the
    // length of the bytes, through ofLength.
    HeldPicture picture;
    std::vector<std::uint8_t> bytes = {};
    // Empty for a picture without a mask, which is what later chooses 3 channels a pixel over 4.
    std::vector<std::uint8_t> mask = {};
    std::size_t firstFrame = 1;
    // May be shorter than the frames, as a comment that cannot be read adds nothing;
    // decodePictures takes 0 for the delays that are missing.
    std::vector<unsigned long> delaysMs = {};
};

// A text shorter than the start gives false, as substr stops at the text's end.
bool startsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// "WxH" as the head writes it.
std::optional<BoxSize> sizeOf(std::string_view text) {
    // "128x64" gives the two parts "128" and "64"; "128" or "1x2x3" gives another count and is
    // refused.
    const std::vector<std::string_view> parts = wording::split(text, 'x');
    if (parts.size() != 2) {
        return std::nullopt;
    }
    // Both sides are bounded by kMaxBoxSide before they are cast to int below.
    const std::optional<std::uintmax_t> width = wording::decimalNumber(parts[0], kMaxBoxSide);
    const std::optional<std::uintmax_t> height = wording::decimalNumber(parts[1], kMaxBoxSide);
    // A side of 0 is refused, so that a picture has pixels and pictureCount has a picture's length
    // to divide by.
    if (!width || !height || *width == 0 || *height == 0) {
        return std::nullopt;
    }
    return BoxSize{static_cast<int>(*width), static_cast<int>(*height)};
}

// The format's words ("rgb565, low byte first (values swapped), ..., with
// masks (1 where opaque)") into the layout; false for words it never writes.
bool readFormatWords(std::string_view text, OwnHead &head) {
    // The format's name comes first and the only failure is a name pixelFormatNamed does not know;
    // a later word that matches nothing below is passed over.
    const std::vector<std::string_view> words = wording::split(text, ',');
    const std::optional<PixelFormat> format = pixelFormatNamed(words.front());
    if (!format) {
        return false;
    }
    head.layout.format = *format;
    for (std::size_t i = 1; i < words.size(); ++i) {
        // Splitting at the commas leaves the space after each comma on the next word, so one is
        // dropped before comparing.
        const std::string_view word = words[i].substr(words[i].starts_with(' ') ? 1 : 0);
        // Matched by its start alone, because a remark in brackets may follow, as in "low byte
        // first (values swapped)".
        if (startsWith(word, "low byte first")) {
            head.layout.byteOrder = ByteOrder::lowFirst;
        } else if (startsWith(word, "inverted (")) {
            // For a format other than mono, this inversion is the one readLayoutWords holds its
            // candidates to, so the format's words must be read before the layout's.
            head.layout.layout.invert = true;
        } else if (word == "blue and red exchanged (BGR)") {
            head.bgr = true;
        } else if (word == "with masks (1 where opaque)") {
            head.masked = true;
        }
    }
    return true;
}

// The layout's words, as pictureLayoutText gives them for the format.
bool readLayoutWords(std::string_view text, OwnHead &head) {
    // Works backwards: each possible layout is put into words by pictureLayoutText and compared
    // with the head's text, so the reading follows the writer's wording without a parser of its
    // own. The copy carries the format and byte order already read, and the head changes only on a
    // match.
    PixelLayout candidate = head.layout;
    for (const Scan scan : kScans) {
        for (const BitOrder bitOrder : kBitOrders) {
            for (const bool invert : {false, true}) {
                // Mono tries all 4 x 2 x 2 = 16 layouts. Other formats try rows alone, with the
                // inversion the format's words gave, which leaves the two bit orders; if both give
                // the same words, msbFirst is taken as the first.
                if (head.layout.format != PixelFormat::mono &&
                    (scan != Scan::rows || invert != head.layout.layout.invert)) {
                    continue;
                }
                candidate.layout = {scan, bitOrder, invert};
                if (pictureLayoutText(candidate) == text) {
                    head.layout = candidate;
                    return true;
                }
            }
        }
    }
    return false;
}

// The same search by wording as readLayoutWords, over 4 x 2 = 8 layouts, with no inverted one
// among them. A text that equals none of them gives nothing, which ownHead reports as an error.
std::optional<Layout> maskLayoutNamed(std::string_view text) {
    for (const Scan scan : kScans) {
        for (const BitOrder bitOrder : kBitOrders) {
            const Layout layout{scan, bitOrder, false};
            if (maskLayoutText(layout) == text) {
                return layout;
            }
        }
    }
    return std::nullopt;
}

// " NAME: WxH, 3 frames of 32 bytes, ...": the picture, or nothing for
// another comment.
std::optional<HeldPicture> pictureLine(std::string_view text) {
    // For " logo: 16x16, 3 frames of 32 bytes" the name is "logo", the size 16x16 and the count 3,
    // so the array looked for is "logo_frames". Without a frame count the array would be "logo"
    // itself.
    const std::size_t colon = text.find(": ");
    // A text that starts with a space has its colon at 1 or later, so the colon - 1 below cannot
    // wrap round.
    if (!text.starts_with(' ') || colon == std::string_view::npos) {
        return std::nullopt;
    }
    HeldPicture picture;
    picture.name = std::string(text.substr(1, colon - 1));
    const std::vector<std::string_view> parts = wording::split(text.substr(colon + 2), ',');
    const std::optional<BoxSize> size = sizeOf(parts.front());
    // Prose with a colon in it is told from a picture by this: it must have a name without spaces
    // and a size right after the colon.
    if (!size || picture.name.empty() || picture.name.find(' ') != std::string::npos) {
        return std::nullopt;
    }
    picture.width = size->width;
    picture.height = size->height;
    if (parts.size() > 1) {
        const std::string_view count = parts[1].substr(parts[1].starts_with(' ') ? 1 : 0);
        const std::size_t space = count.find(' ');
        // Testing for " frame" accepts both "1 frame" and "3 frames". A second part that says
        // something else leaves a still picture of one frame.
        if (space != std::string_view::npos && startsWith(count.substr(space), " frame")) {
            const std::optional<std::uintmax_t> frames =
                wording::decimalNumber(count.substr(0, space), SIZE_MAX);
            if (frames) {
                picture.animated = true;
                picture.frames = static_cast<std::size_t>(*frames);
            }
        }
    }
    picture.array = picture.animated ? picture.name + "_frames" : picture.name;
    return picture;
}

// The head comments before the first array, when they are quelmar-image's;
// nothing for another file, an error said for a head it cannot read.
std::optional<OwnHead> ownHead(const CSource &source, const std::string &file, bool &own,
                               JobMessages &messages) {
    // Tells the caller two empty results apart: own false means another kind of file, which may be
    // read with the settings, and own true means a head that failed with its message already
    // added.
    own = false;
    // The head ends at the first array's name, or at the end of the file when there are no arrays,
    // so comments among the numbers are not taken for picture lines.
    const std::size_t end =
        source.arrays.empty() ? source.bytes.size() : source.arrays[0].nameOffset;
    OwnHead head;
    bool formatRead = false;
    std::optional<Layout> maskLayout;
    for (const SourceComment &comment : source.comments) {
        // A block comment ends the head too, as the head's lines are line comments.
        if (comment.offset >= end || !comment.lineComment) {
            break;
        }
        const std::string_view text = comment.text;
        if (text == kOwnHead) {
            own = true;
        } else if (!own) {
            // Comments above the recognised line, such as a licence, are passed over.
            continue;
        } else if (startsWith(text, kFormatWord)) {
            const std::size_t layoutAt = text.find(kLayoutWord);
            // The order of these tests matters: the full stop is checked before it is cut off by
            // the - 1 below, and readFormatWords runs before readLayoutWords, which depends on the
            // format and inversion it stores in head.
            if (layoutAt == std::string_view::npos || !text.ends_with('.') ||
                !readFormatWords(text.substr(kFormatWord.size(), layoutAt - kFormatWord.size()),
                                 head) ||
                !readLayoutWords(text.substr(layoutAt + kLayoutWord.size(),
                                             text.size() - layoutAt - kLayoutWord.size() - 1),
                                 head)) {
                messages.add({file,
                              {comment.line, source.columnOf(comment.offset),
                               "the head's format and layout are none that quelmar-image writes"}});
                return std::nullopt;
            }
            formatRead = true;
        } else if (startsWith(text, kMasksWord) && text.ends_with('.')) {
            // Kept apart from head until the loop ends, since the fallback depends on the
            // picture's layout, whose line may come later.
            maskLayout = maskLayoutNamed(
                text.substr(kMasksWord.size(), text.size() - kMasksWord.size() - 1));
            if (!maskLayout) {
                messages.add({file,
                              {comment.line, source.columnOf(comment.offset),
                               "the head's mask layout is none that quelmar-image writes"}});
                return std::nullopt;
            }
        } else if (std::optional<HeldPicture> picture = pictureLine(text)) {
            // A comment that is no picture line is ignored without a message, so further remarks
            // in the head do no harm.
            head.pictures.push_back(std::move(*picture));
        }
    }
    if (!own) {
        return std::nullopt;
    }
    // The pictures' bytes cannot be measured without a format, so a recognised head that lacks the
    // line is an error and not a reason to fall back on the settings.
    if (!formatRead) {
        messages.failOf(file, "its head, quelmar-image's, names no format and layout");
        return std::nullopt;
    }
    // Without a layout of its own, a mask is in the picture's, not inverted.
    head.maskLayout =
        maskLayout.value_or(Layout{head.layout.layout.scan, head.layout.layout.bitOrder, false});
    // Done after the loop, so that it does not matter whether the format line, which says there
    // are masks, stands before or after the pictures' lines.
    for (HeldPicture &picture : head.pictures) {
        if (head.masked) {
            picture.maskArray = picture.name + "_mask";
        }
    }
    return head;
}

// Gives the first array of that name, or null. The pointer leads into source.arrays, so it holds
// only as long as the source does.
const CodeArray *arrayNamed(const CSource &source, std::string_view name) {
    for (const CodeArray &array : source.arrays) {
        if (array.name == name) {
            return &array;
        }
    }
    return nullptr;
}

// The test all three array readers share, which must pass before bytesOf, since that takes an
// array that is not of shorts to be one of unsigned char.
bool holdsBytes(const CodeArray &array) {
    return array.type != SourceArrayType::other && (array.listOfNumbers || array.rowsOfNumbers);
}

// The bytes of an array's numbers: an unsigned short is its value's two
// bytes, high byte first, as quelmar-image writes rgb565's shorts; a number
// too large for its type is an error at its place.
std::optional<std::vector<std::uint8_t>> bytesOf(const CSource &source, const CodeArray &array,
                                                 const std::string &file, JobMessages &messages) {
    // An unsigned short array has the type codes here. Its value 0xF800 becomes the bytes F8 00,
    // while an unsigned char's 0xF8 becomes F8 alone.
    const bool shorts = array.type == SourceArrayType::codes;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(array.entries.size() * (shorts ? 2 : 1));
    DiagnosticList errors;
    for (const ArrayEntry &entry : array.entries) {
        // Numbers too large are left out and the loop goes on, so that one run reports them
        // together; the shortened bytes are not returned, as an error makes the result empty
        // below. 256 is refused in an unsigned char array and taken in an unsigned short one.
        if (entry.value > (shorts ? 0xFFFFu : 0xFFu)) {
            const std::string written(source.bytes.substr(entry.offset, entry.length));
            const std::string message = wording::joined(
                {"'", written, "' is more than an unsigned ", shorts ? "short" : "char", " holds"});
            // A full list takes no further message, so the rest are counted.
            if (errors.full()) {
                errors.countUnkept();
            } else {
                errors.add({entry.line, source.columnOf(entry.offset), message});
            }
            continue;
        }
        if (shorts) {
            bytes.push_back(static_cast<std::uint8_t>(entry.value >> 8));
        }
        bytes.push_back(static_cast<std::uint8_t>(entry.value));
    }
    if (!errors.empty()) {
        messages.addAll(file, errors);
        return std::nullopt;
    }
    return bytes;
}

// The frames' numbers and delays, from the comments "// frame 3, 80 ms"
// an animation's rows carry.
void readFrameComments(const CSource &source, const CodeArray &array, PictureBytes &picture) {
    bool first = true;
    // Goes through just the comments that belong to this array, by their places in the source's
    // list.
    for (std::size_t i = array.firstComment; i < array.endComment; ++i) {
        const std::string_view text = source.comments[i].text;
        if (!startsWith(text, " frame ")) {
            continue;
        }
        // " frame 3, 80 ms" loses the 7 characters of " frame " and splits into "3" and " 80 ms".
        const std::vector<std::string_view> parts = wording::split(text.substr(7), ',');
        const std::optional<std::uintmax_t> number = wording::decimalNumber(parts[0], SIZE_MAX);
        if (!number || parts.size() < 2 || !parts[1].ends_with(" ms")) {
            continue;
        }
        // Only the first number read is kept: decodePictures counts on from it, whatever the later
        // comments say. A file whose comments start at 5 thus gives frames 5, 6, 7.
        if (first) {
            picture.firstFrame = static_cast<std::size_t>(*number);
            first = false;
        }
        // Drops the space in front and the " ms" behind: " 80 ms" is 6 characters long, so 6 - 4 =
        // 2 are taken from the second on, giving "80". A delay that is no number, or is above
        // UINT32_MAX, counts as 0, which keeps the later delays in step with their frames.
        const std::string_view delay = parts[1].substr(1, parts[1].size() - 4);
        picture.delaysMs.push_back(
            static_cast<unsigned long>(wording::decimalNumber(delay, UINT32_MAX).value_or(0)));
    }
}

// The words for an error about a length that is no multiple, where no count of pictures can be
// named.
std::string pictureWords(const PixelLayout &layout, const BoxSize &size) {
    return wording::joined({wording::sizeText(size.width, size.height), " ",
                            pixelFormatName(layout.format), " pictures of ",
                            std::to_string(bytesPerPicture(layout, size.width, size.height)),
                            " bytes"});
}

// Whether the bytes are a whole number of pictures: their count, or
// nothing with the error said. `frames` is the count the head gives, 0 for
// none.
std::optional<std::size_t> pictureCount(std::size_t bytes, const PixelLayout &layout,
                                        const BoxSize &size, std::size_t frames,
                                        const std::string &file, const std::string &name,
                                        JobMessages &messages) {
    // With 32 bytes a picture: 96 bytes against a head's 3 frames give 3, and 64 bytes against
    // them fail on the first test. With no count given, 64 bytes give 2, and 100 fail on the
    // second test, as 4 are left over.
    const std::size_t each = bytesPerPicture(layout, size.width, size.height);
    if (frames != 0 && bytes != frames * each) {
        messages.failOf(
            file,
            wording::joined(
                {name, " holds ", wording::counted(bytes, "byte"), ", not the ",
                 std::to_string(frames * each), " bytes of its head's ",
                 wording::counted(frames,
                                  wording::joined({wording::sizeText(size.width, size.height), " ",
                                                   pixelFormatName(layout.format), " picture"}))}));
        return std::nullopt;
    }
    // No bytes at all would pass the remainder test as 0 pictures, so they are refused by name.
    if (bytes == 0 || bytes % each != 0) {
        messages.failOf(file,
                        wording::joined({name, " holds ", wording::counted(bytes, "byte"),
                                         ", not a whole number of ", pictureWords(layout, size)}));
        return std::nullopt;
    }
    return bytes / each;
}

// A name from the file or the options that would place a PNG elsewhere is
// refused before anything is read of it.
bool nameIsSafe(const std::string &name, const std::string &file, JobMessages &messages) {
    // safeFileName makes the decision; this adds the message, so that callers need only return.
    if (safeFileName(name)) {
        return true;
    }
    messages.failOf(file, wording::joined({"'", name,
                                           "' cannot name a PNG: a file's name holds no slash, "
                                           "backslash, '..' or control character"}));
    return false;
}

// For files that do not say how many pictures they hold: more than one in a row is taken for an
// animation, whose PNGs are then numbered.
PictureBytes ofLength(PictureBytes picture, std::size_t count) {
    picture.picture.frames = count;
    picture.picture.animated = picture.picture.animated || count > 1;
    return picture;
}

// A file of quelmar-image's, every picture its head names (or the one
// named), its bytes in the arrays the head says.
std::optional<std::vector<PictureBytes>> ownPictures(const CSource &source, const OwnHead &head,
                                                     const PictureDecodingSettings &settings,
                                                     const std::string &file,
                                                     JobMessages &messages) {
    std::vector<PictureBytes> pictures;
    // Masks hold one bit a pixel whatever the pictures' format, so they are measured as mono in
    // their own layout.
    const PixelLayout maskLayout{PixelFormat::mono, head.maskLayout, ByteOrder::highFirst};
    for (const HeldPicture &held : head.pictures) {
        // The name asked for is the picture's as the head gives it, "logo", and not its array's,
        // "logo_frames".
        if (!settings.name.empty() && held.name != settings.name) {
            continue;
        }
        if (!nameIsSafe(held.name, file, messages)) {
            return std::nullopt;
        }
        PictureBytes picture{.picture = held};
        const BoxSize size{held.width, held.height};
        const CodeArray *array = arrayNamed(source, held.array);
        // Looked up by the name built from the head. A missing array ends the whole reading, so
        // pictures already gathered are not returned without the rest.
        if (array == nullptr || !holdsBytes(*array)) {
            messages.failOf(file, wording::joined({"the head names ", held.name, " but ",
                                                   held.array, " is no array of numbers"}));
            return std::nullopt;
        }
        std::optional<std::vector<std::uint8_t>> bytes = bytesOf(source, *array, file, messages);
        // The order matters: bytes is tested before its size is taken, and an error from bytesOf
        // has been reported by then.
        if (!bytes || !pictureCount(bytes->size(), head.layout, size, held.frames, file, held.array,
                                    messages)) {
            return std::nullopt;
        }
        // The bytes are moved out after the length check has used them.
        picture.bytes = std::move(*bytes);
        readFrameComments(source, *array, picture);
        if (!held.maskArray.empty()) {
            const CodeArray *mask = arrayNamed(source, held.maskArray);
            if (mask == nullptr || !holdsBytes(*mask)) {
                messages.failOf(file,
                                wording::joined({"the head says ", held.name, " has a mask, but ",
                                                 held.maskArray, " is no array of numbers"}));
                return std::nullopt;
            }
            std::optional<std::vector<std::uint8_t>> maskBytes =
                bytesOf(source, *mask, file, messages);
            // The mask is held to the same frame count as the picture, but at the mask layout's
            // bytes a frame.
            if (!maskBytes || !pictureCount(maskBytes->size(), maskLayout, size, held.frames, file,
                                            held.maskArray, messages)) {
                return std::nullopt;
            }
            picture.mask = std::move(*maskBytes);
        }
        pictures.push_back(std::move(picture));
    }
    // Says which of two things is wrong: the name asked for is not in the head, or the head has no
    // picture lines at all.
    if (!settings.name.empty() && pictures.empty()) {
        messages.failOf(file, wording::joined({"its head names no picture ", settings.name}));
        return std::nullopt;
    }
    if (pictures.empty()) {
        messages.failOf(file, "its head names no picture");
        return std::nullopt;
    }
    return pictures;
}

// Any other C file: each array of unsigned char or unsigned short numbers
// (or the one named), pictures of the size given one after another.
std::optional<std::vector<PictureBytes>> foreignPictures(const CSource &source,
                                                         const PictureDecodingSettings &settings,
                                                         const std::string &file,
                                                         JobMessages &messages) {
    // Nothing in such a file gives the size, so it has to come from the settings; the format and
    // layout are taken from them as they stand.
    if (!settings.size) {
        messages.failOf(file, "is not written by quelmar-image: --size WxH and the layout "
                              "options it was written with say how to read it");
        return std::nullopt;
    }
    std::vector<PictureBytes> pictures;
    for (const CodeArray &array : source.arrays) {
        // Here the name asked for is the array's own. Without one, each array of numbers is taken
        // as pictures of the same size and layout, a mask's array included.
        if (!holdsBytes(array) || (!settings.name.empty() && array.name != settings.name)) {
            continue;
        }
        std::optional<std::vector<std::uint8_t>> bytes = bytesOf(source, array, file, messages);
        if (!bytes) {
            return std::nullopt;
        }
        // The 0 says that no count is known, so the length decides. One array that is no whole
        // number of pictures fails the file; giving a name limits the reading to the array wanted.
        const std::optional<std::size_t> count = pictureCount(
            bytes->size(), settings.layout, *settings.size, 0, file, array.name, messages);
        if (!count) {
            return std::nullopt;
        }
        // The mask, the first frame's number and the delays keep their defaults: no mask, counting
        // from 1, and no delays.
        PictureBytes picture{.picture = {.name = array.name,
                                         .width = settings.size->width,
                                         .height = settings.size->height}};
        picture.bytes = std::move(*bytes);
        pictures.push_back(ofLength(std::move(picture), *count));
    }
    if (pictures.empty()) {
        messages.failOf(file, settings.name.empty()
                                  ? std::string("holds no array of unsigned char or unsigned "
                                                "short numbers")
                                  : wording::joined({"holds no array ", settings.name,
                                                     " of unsigned char or unsigned short "
                                                     "numbers"}));
        return std::nullopt;
    }
    return pictures;
}

// More than 4 characters means something stands before the ending. The case counts: "logo.BIN" is
// read as C source.
bool isBinaryName(const std::string &path) {
    return path.size() > 4 && path.ends_with(".bin");
}

// "logo" of "out/logo.bin".
std::string stemOf(const std::string &path) {
    // Either kind of slash ends the folder part. The path must have passed isBinaryName, as the
    // last 4 characters are cut off without a look at them; "out/.bin" gives an empty name, which
    // nameIsSafe then refuses.
    const std::size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.substr(0, name.size() - 4);
}

// A .bin file: the pictures of the size given, one after another.
std::optional<std::vector<PictureBytes>> binaryPictures(const std::string &bytes,
                                                        const PictureDecodingSettings &settings,
                                                        const std::string &file,
                                                        JobMessages &messages) {
    // Bytes alone carry no name, so the setting's name labels the pictures here, where for a C
    // file it selects among them.
    const std::string name = settings.name.empty() ? stemOf(file) : settings.name;
    if (!nameIsSafe(name, file, messages)) {
        return std::nullopt;
    }
    if (!settings.size) {
        messages.failOf(file, "a .bin file holds the bytes alone: --size WxH and the layout "
                              "options it was written with say how to read it");
        return std::nullopt;
    }
    const std::optional<std::size_t> count =
        pictureCount(bytes.size(), settings.layout, *settings.size, 0, file, name, messages);
    if (!count) {
        return std::nullopt;
    }
    PictureBytes picture{
        .picture = {.name = name, .width = settings.size->width, .height = settings.size->height}};
    picture.bytes.assign(bytes.begin(), bytes.end());
    // The whole file is one picture with as many frames as its length holds, so the result has a
    // single element.
    return std::vector<PictureBytes>{ofLength(std::move(picture), *count)};
}

// A frame's pixels for its PNG, 3 or 4 channels a pixel.
std::vector<std::uint8_t> pngPixels(std::span<const std::uint8_t> bytes,
                                    std::span<const std::uint8_t> mask, const PixelLayout &layout,
                                    const PixelLayout &maskLayout, int width, int height,
                                    bool bgr) {
    // Both spans hold one frame. An empty mask gives 3 channels, and the caller must pass
    // picturePng the same number.
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const std::size_t channels = mask.empty() ? 3 : 4;
    std::vector<std::uint8_t> out(pixels * channels);
    std::vector<std::uint8_t> rgb;
    if (layout.format == PixelFormat::mono) {
        // Lit in black on white, as a picture that gives these bits is drawn.
        const ValueGrid lit = unpackPicture(bytes, layout, width, height);
        // The colours are built at 3 bytes a pixel in either branch, so that one loop below can
        // copy them and add the mask. A lit pixel gives 0, 0, 0 and an unlit one 255, 255, 255;
        // bgr has no part in this branch.
        rgb.resize(pixels * 3);
        for (std::size_t i = 0; i < pixels; ++i) {
            const std::uint8_t light = lit.values[i] != 0 ? 0 : 255;
            rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = light;
        }
    } else {
        rgb = shownPicture(bytes, layout, width, height, bgr).pixels;
    }
    ValueGrid opaque;
    if (!mask.empty()) {
        opaque = unpackPicture(mask, maskLayout, width, height);
    }
    for (std::size_t i = 0; i < pixels; ++i) {
        for (std::size_t c = 0; c < 3; ++c) {
            out[channels * i + c] = rgb[3 * i + c];
        }
        // A mask value that is not 0 becomes 255, opaque, and 0 becomes clear. The colour is kept
        // under a clear pixel, so a lit one there is 0, 0, 0, 0.
        if (channels == 4) {
            out[channels * i + 3] = opaque.values[i] != 0 ? 255 : 0;
        }
    }
    return out;
}

} // namespace

// Joins the bytes to be judged, has guessLayout rank readings for them and puts these into lines.
// Each failure returns early with its message, so lines and readings are filled only when all of
// it worked, the preview included.
GuessedPictureLayouts guessPictureLayouts(const PictureDecodingSettings &settings,
                                          JobInputs &inputs) {
    GuessedPictureLayouts result;
    JobMessages &messages = result.messages;
    const std::string &file = settings.source;
    std::string read;
    if (const std::optional<std::string> failure = inputs.read(file, read)) {
        messages.fail(*failure);
        return result;
    }
    std::vector<std::uint8_t> bytes;
    if (isBinaryName(file)) {
        bytes.assign(read.begin(), read.end());
    } else {
        const CSource source = scanCSource(read, SourceEncoding::utf8,
                                           [](std::string_view, SourceArrayType) { return true; });
        for (const CodeArray &array : source.arrays) {
            if (!holdsBytes(array) || (!settings.name.empty() && array.name != settings.name)) {
                continue;
            }
            const std::optional<std::vector<std::uint8_t>> held =
                bytesOf(source, array, file, messages);
            if (!held) {
                return result;
            }
            // The arrays are joined end to end in the file's order, and the guess is made from the
            // whole, masks included. Naming one array keeps the others' bytes out of it.
            bytes.insert(bytes.end(), held->begin(), held->end());
        }
        if (bytes.empty()) {
            messages.failOf(file, "holds no array of unsigned char or unsigned short numbers");
            return result;
        }
    }
    // Left empty without --size, in which case the sizes tried are guessLayout's to choose.
    std::optional<GuessSize> size;
    if (settings.size) {
        size = GuessSize{settings.size->width, settings.size->height};
    }
    const LayoutGuess guess = guessLayout(bytes, GuessedKind::pictures, size);
    if (guess.readings.empty()) {
        messages.failOf(file, size
                                  ? wording::joined({wording::counted(bytes.size(), "byte"),
                                                     " hold no picture of ",
                                                     wording::sizeText(size->width, size->height)})
                                  : wording::joined({wording::counted(bytes.size(), "byte"),
                                                     " are no whole number of pictures of a common "
                                                     "screen's size: give it with --size WxH"}));
        return result;
    }
    if (settings.outputs.preview) {
        std::vector<PreviewPicture> preview;
        // At most the first three readings are drawn, labelled #1 to #3, so that they can be
        // compared by eye.
        for (std::size_t r = 0; r < guess.readings.size() && r < 3; ++r) {
            const LayoutReading &reading = guess.readings[r];
            const PixelLayout layout{PixelFormat::mono, reading.layout, ByteOrder::highFirst};
            // Just the first picture's bytes, whose length depends on the reading, as its size and
            // layout may differ from the next one's.
            const std::span<const std::uint8_t> first =
                std::span<const std::uint8_t>(bytes).subspan(
                    0, bytesPerPicture(layout, reading.size.width, reading.size.height));
            RgbPicture shown = shownPicture(first, layout, reading.size.width, reading.size.height,
                                            false, settings.outputs.panel);
            preview.push_back({.label = wording::joined({"#", std::to_string(r + 1)}),
                               .animated = false,
                               .frames = {PreviewFrame{.width = shown.width,
                                                       .height = shown.height,
                                                       .rgb = std::move(shown.pixels),
                                                       .mask = {},
                                                       .number = 1,
                                                       .delayMs = 0}}});
        }
        std::string error;
        if (!picturePreviewPng(preview, settings.outputs.previewScale, result.previewPng, &error)) {
            messages.failOf(settings.outputs.previewName, error);
            return result;
        }
    }
    result.lines = guessLines(guess, "--size", kSystemLineEnds);
    result.readings = guess.readings;
    return result;
}

// Decides whether a name may become a PNG's file name. Two dots in a row are refused anywhere, so
// "a..b" fails as well as "..", while a single dot inside a name passes.
bool safeFileName(const std::string &name) {
    if (name.empty() || name == "." || name.find("..") != std::string::npos) {
        return false;
    }
    for (const char c : name) {
        // Compared as unsigned, since a plain char may be signed: the bytes of a UTF-8 letter,
        // 0x80 and above, would then be negative and refused as control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '/' || c == '\\' || c == ':' || c == '*' ||
            c == '?' || c == '"' || c == '<' || c == '>' || c == '|') {
            return false;
        }
    }
    return true;
}

// Reads the source, settles the layout, then makes one PNG for each frame and, if asked, one
// preview of them all. Once PNGs are being made, a failure clears those already gathered, so the
// caller gets a full set or none.
PictureDecodingResult decodePictures(const PictureDecodingSettings &settings, JobInputs &inputs) {
    PictureDecodingResult result;
    JobMessages &messages = result.messages;
    const std::string &file = settings.source;
    std::string bytes;
    if (const std::optional<std::string> failure = inputs.read(file, bytes)) {
        messages.fail(*failure);
        return result;
    }
    // The settings' values are starting points, which a recognised head replaces as a whole; masks
    // come from a head alone, along with their layout.
    PixelLayout layout = settings.layout;
    bool bgr = settings.bgr;
    Layout maskLayout = {layout.layout.scan, layout.layout.bitOrder, false};
    std::optional<std::vector<PictureBytes>> pictures;
    if (isBinaryName(file)) {
        pictures = binaryPictures(bytes, settings, file, messages);
    } else {
        const CSource source = scanCSource(bytes, SourceEncoding::utf8,
                                           [](std::string_view, SourceArrayType) { return true; });
        bool own = false;
        const std::optional<OwnHead> head = ownHead(source, file, own, messages);
        if (own && head) {
            // A note and not a failure: the head wins over the options, and decoding goes on.
            if (settings.layoutGiven) {
                messages.note(wording::joined({wording::shown(file),
                                               " says its layout and sizes in its head, written by "
                                               "quelmar-image: the options that give them are not "
                                               "used"}));
            }
            layout = head->layout;
            bgr = head->bgr;
            maskLayout = head->maskLayout;
            pictures = ownPictures(source, *head, settings, file, messages);
        } else if (!own) {
            // Reached only when the file has no recognised head. One whose head could not be read
            // takes neither branch, so it is not tried again with the settings; its message stands
            // and pictures stays empty.
            pictures = foreignPictures(source, settings, file, messages);
        }
    }
    if (!pictures || messages.failed()) {
        return result;
    }
    const PixelLayout maskPixels{PixelFormat::mono, maskLayout, ByteOrder::highFirst};
    for (const PictureBytes &picture : *pictures) {
        const HeldPicture &held = picture.picture;
        // The step from one frame to the next: at 32 bytes a frame, the third frame, f = 2, starts
        // at byte 64. The mask has its own step, as its format and layout may differ from the
        // picture's.
        const std::size_t frameBytes = bytesPerPicture(layout, held.width, held.height);
        const std::size_t maskBytes = bytesPerPicture(maskPixels, held.width, held.height);
        if (settings.outputs.preview) {
            // Added before the frames are, as each frame below goes into the preview's last
            // picture.
            result.preview.push_back({.label = held.name, .animated = held.animated, .frames = {}});
        }
        for (std::size_t f = 0; f < held.frames; ++f) {
            const std::span<const std::uint8_t> frame =
                std::span<const std::uint8_t>(picture.bytes).subspan(f * frameBytes, frameBytes);
            const std::span<const std::uint8_t> mask =
                picture.mask.empty()
                    ? std::span<const std::uint8_t>()
                    : std::span<const std::uint8_t>(picture.mask).subspan(f * maskBytes, maskBytes);
            // The number in the file name goes on from the first frame's: with firstFrame 5, f = 0
            // and 1 give NAME-5.png and NAME-6.png.
            const std::size_t number = picture.firstFrame + f;
            DecodedPng png{
                .fileName = held.animated
                                ? wording::joined({held.name, "-", std::to_string(number), ".png"})
                                : held.name + ".png",
                .png = {}};
            if (!picturePng(
                    held.width, held.height, mask.empty() ? 3 : 4,
                    pngPixels(frame, mask, layout, maskPixels, held.width, held.height, bgr),
                    png.png)) {
                messages.failOf(png.fileName, "cannot encode the PNG");
                result.pictures.clear();
                return result;
            }
            result.pictures.push_back(std::move(png));
            if (settings.outputs.preview) {
                // Drawn afresh for the preview with the panel's look, and kept apart from the
                // PNG's pixels, in which mono is black on white.
                RgbPicture shown = shownPicture(frame, layout, held.width, held.height, bgr,
                                                settings.outputs.panel);
                PreviewFrame shownFrame{.width = shown.width,
                                        .height = shown.height,
                                        .rgb = std::move(shown.pixels),
                                        .mask = {},
                                        .number = number,
                                        .delayMs =
                                            f < picture.delaysMs.size() ? picture.delaysMs[f] : 0};
                if (!mask.empty()) {
                    // The mask stays separate from the colours here, drawn through the same panel
                    // setting, where the PNG has it as a fourth channel.
                    shownFrame.mask =
                        shownMask(mask, maskPixels, held.width, held.height, settings.outputs.panel)
                            .pixels;
                }
                result.preview.back().frames.push_back(std::move(shownFrame));
            }
        }
    }
    if (settings.outputs.preview) {
        std::string error;
        // Made once all frames are gathered. If it fails, the PNGs are dropped as well, although
        // they were encoded.
        if (!picturePreviewPng(result.preview, settings.outputs.previewScale, result.previewPng,
                               &error)) {
            messages.failOf(settings.outputs.previewName, error);
            result.pictures.clear();
        }
    }
    return result;
}
