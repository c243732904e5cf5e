#pragma once

#include "bitmap/PicturePreview.h"
#include "bitmap/PixelFormat.h"
#include "images/Dithering.h"
#include "images/Geometry.h"
#include "images/PictureReading.h"
#include "images/Tone.h"
#include "images/Transparency.h"
#include "jobs/BitmapOutputs.h"
#include "jobs/Diagnostic.h"
#include "jobs/EncodedTableSink.h"
#include "jobs/JobInputs.h"
#include "jobs/JobSettings.h"

#include "jobs/image/PictureCFile.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The frames of an animation taken, counted from 1, both included.
struct FrameRange {
    std::size_t first = 1;
    std::size_t last = 1;

    bool operator==(const FrameRange &) const = default;
};

// What the pictures are written as: C arrays with a header beside them, or
// an XBM file, included where it is drawn and opened by image viewers.
enum class PictureForm { arrays, xbm };

// quelmar-image's work: pictures as the bytes a display takes.
struct ImageSettings {
    // Picture files, each an array named after its file (or cFile.name, for
    // one picture), "-" standard input, named image; or a list file of
    // NAME=PATH lines, its paths from its folder.
    std::vector<std::string> pictures;
    std::string list;
    CFileSettings cFile;
    // Pixels a picture may have before it is decoded.
    std::uint64_t maxPixels = kDefaultMaxPixels;
    std::optional<FrameRange> frames;
    PictureGeometry geometry;
    RgbColour background{255, 255, 255};
    bool mask = false;
    // The mask's own layout, given; without it a mono mask is in the
    // picture's layout, and any other format's in rows, msb first, as TFT
    // drawing libraries take a sprite's mask.
    std::optional<Layout> maskLayout;
    PixelLayout layout;
    // Mono: lit under this luminance, or Otsu's threshold of each picture.
    std::optional<int> threshold = 128;
    Dither dither = Dither::none;
    // The tone, after the geometry and the background, before the format.
    Tone tone = {};
    // rgb565 as byte pairs, not unsigned shorts.
    bool bytePairs = false;
    bool bgr = false;
    PictureForm form = PictureForm::arrays;
    BitmapOutputs outputs;
    // With outputs.preview, the preview's PNG as well as its frames; a window
    // that draws the frames itself asks for none.
    bool previewPng = true;
};

// The layout the pictures are packed in: the settings', or XBM's own (rows,
// lsb first, a lit pixel 1) for --form xbm, whatever they say.
PixelLayout pictureLayoutOf(const ImageSettings &settings);

// The masks' layout where it is not the picture's own: given, or rows msb
// first for every format but mono; none for a mono mask in the picture's
// layout, as it has always been, and for XBM's masks, in XBM's own.
std::optional<Layout> ownMaskLayoutOf(const ImageSettings &settings);

// The layout the masks are packed in: their own, or the picture's without
// its invert.
Layout maskLayoutOf(const ImageSettings &settings);

// What a window keeps between runs of the job: each picture decoded once
// for the reading it was decoded with.
class DecodedPictures {
public:
    const DecodedPicture *find(const std::string &path, const ReadingOptions &reading) const;
    const DecodedPicture &keep(const std::string &path, const ReadingOptions &reading,
                               DecodedPicture picture);
    void clear() { kept.clear(); }

private:
    using Key = std::tuple<std::string, std::uint64_t, std::uint64_t, std::size_t, std::size_t>;
    static Key keyOf(const std::string &path, const ReadingOptions &reading);
    std::map<Key, DecodedPicture> kept;
};

struct ImageResult {
    // Errors, notes, and a warning for each mono picture or run of frames
    // that lights no pixel, or every pixel.
    JobMessages messages;
    // Encoded as cFile's settings say, as they are written.
    LaidOutText cFile;
    LaidOutText header;
    std::string binary;
    // Every picture and frame as the display shows it, and as a PNG.
    std::vector<PreviewPicture> preview;
    std::string previewPng;
};

// A picture to make: its array's name and its file.
struct NamedPicture {
    std::string name;
    std::string path;
    // Why the file's own name was not the array's, for the C file's head.
    std::string changed = {};
};

// The pictures the settings name, each with its array's name: the files
// given, or the list's lines; nothing with the failure said.
std::optional<std::vector<NamedPicture>> listPictures(const ImageSettings &settings,
                                                      JobInputs &inputs, JobMessages &messages);

// Where a run keeps each picture's bytes from when it is made until its files
// are written. The C file's head gives every array's size before the first
// array, so the bytes of every picture wait for the last one; a keeper may
// hold them out of memory (a console run, in a temporary file), so that
// memory holds one frame at a time however many pictures and frames there
// are. Without one, they stay in the arrays, in memory, as a window keeps
// them.
class PictureKeeper {
public:
    virtual ~PictureKeeper() = default;
    // Array i, just made, or the frames of it made since the last call (an
    // animation is kept frame by frame as it is read): may take its bytes
    // and mask away, leaving what the files say of it.
    virtual void keep(std::size_t i, PictureArray &array) = 0;
    // Frame f of array i: its bytes and its mask (none for an array without
    // one) read back, a frame at a time, so that an animation's frames never
    // come back together; false when they cannot be read back. Asked only of
    // an array whose bytes it took.
    virtual bool fetch(std::size_t i, std::size_t frame, std::vector<std::uint8_t> &bytes,
                       std::vector<std::uint8_t> &mask) = 0;
};

// Two pictures that would define one name in the C file are refused before
// any is read; then the job stops at the first picture that cannot be read
// or made, with its message. Without `decoded`, each picture is decoded and
// let go in turn.
ImageResult makeImages(const ImageSettings &settings, const std::vector<NamedPicture> &pictures,
                       JobInputs &inputs, DecodedPictures *decoded = nullptr);

// The same, each picture's bytes given to the keeper as soon as the picture
// is made, and fetched from it one picture at a time as the files are
// written; the keeper lives as long as the result's layouts.
ImageResult makeImages(const ImageSettings &settings, const std::vector<NamedPicture> &pictures,
                       JobInputs &inputs, std::shared_ptr<PictureKeeper> keeper);
