// quelmar-image's job without its command line: what the program writes for
// the same settings, every picture and list read through the job's inputs,
// the pictures a window keeps not decoded again, and the messages as data.

#include "jobs/image/ImageJob.h"
#include "jobs/image/PictureWords.h"
#include "programs/image/ImageProgram.h"
#include "tests/images/PictureFiles.h"
#include "tests/jobs/CountingInputs.h"
#include "tests/jobs/ProgramsFiles.h"
#include "tests/jobs/SaidMessages.h"
#include "tests/jobs/image/PngFile.h"
#include "tests/support/InFolder.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScratchFiles.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One size and the whole sentence it must give. The text is compared as it stands, so a change of
// wording in geometryFailureText has to be made here too.
struct GeometryWordsCase {
    const char *name;
    std::int64_t width;
    std::int64_t height;
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure, where
// it would otherwise dump the struct's bytes. The other row types below have a PrintTo for the
// same reason.
void PrintTo(const GeometryWordsCase &row, std::ostream *out) {
    *out << row.name;
}

// The verb tells the two faults apart: a picture with a side of 0 "is" that size already, while
// one that is too large "would be" that size. The zero rows use 7 and 13 for the other side, so
// swapped sides would show in the text.
const GeometryWordsCase kGeometryWords[] = {
    {"no_width", 0, 7, "the picture is 0x7, a picture of no pixels"},
    {"no_height", 13, 0, "the picture is 13x0, a picture of no pixels"},
    {"too_wide_to_scale", 70000, 7, "the picture would be 70000x7 pixels, more than can be scaled"},
};

class GeometryWords : public testing::TestWithParam<GeometryWordsCase> {};

// A side of 0 is no picture, never "more than can be scaled".
TEST_P(GeometryWords, sayWhatIsWrongWithTheSize) {
    // Only the kind and the two sides are set; the other members keep their defaults, and the
    // second argument is left at its default value as well.
    GeometryError error;
    error.kind = GeometryFailure::sizeOutOfRange;
    error.width = GetParam().width;
    error.height = GetParam().height;
    EXPECT_EQ(geometryFailureText(error, {}), GetParam().expected);
}

// The empty first argument gives the suite no prefix, so the names begin with GeometryWords
// itself.
INSTANTIATE_TEST_SUITE_P(, GeometryWords, testing::ValuesIn(kGeometryWords), nameOfRow);

// Used both as the first program argument and as the name said() puts before messages. The two
// must agree, since the tests compare that text with what the program printed.
constexpr std::string_view kProgram = "quelmar-image";

// A grey picture of 8 bits a pixel: black on the left to white on the right.
std::string gradientPgm(int width, int height) {
    // The header of a binary PGM: its magic number, the two sides and the largest value. With 255
    // as the largest, each pixel is exactly one byte.
    std::string file = "P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Whole-number division still reaches both ends: at width 20, x = 0 gives 0, x = 10
            // gives 2550 / 19 = 134 and x = 19 gives 255. The width must be at least 2, or this
            // divides by zero. The cast keeps the byte's bits where char is signed.
            file.push_back(static_cast<char>(x * 255 / (width - 1)));
        }
    }
    return file;
}

// 6 x 5: a black ring round white, transparent outside it.
std::string ringPng() {
    return pngFile(pictureOf({"..KK..", ".KWWK.", "KWRBWK", ".KWWK.", "..KK.."}, colourKey()));
}

// Three frames of 5 x 4, each a bar one column further right, 0.1, 0.2 and
// 0.3 seconds.
std::string barsGif() {
    std::vector<GifFrame> frames;
    for (int frame = 0; frame < 3; ++frame) {
        GifFrame bar{.left = 0, .top = 0, .width = 5, .height = 4};
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 5; ++x) {
                // Index 0 is the palette's black, 1 its white. Frame 0 is black in column 1 and
                // row 0, frame 2 in column 3 and row 2, so no two frames are alike and a wrong
                // choice of frame shows in the bytes.
                bar.indices.push_back(x == frame + 1 || y == frame ? 0 : 1);
            }
        }
        // GIF counts delays in hundredths of a second: 10, 20 and 30 here.
        bar.delay = 10 * (frame + 1);
        frames.push_back(bar);
    }
    return gifFile(5, 4, {kBlack, kWhite}, frames);
}

// These are built when the program starts, in the order they stand. The tables below copy the
// strings into their rows, so the four must stay above them; a table placed earlier would copy
// strings not yet built.
const std::string kGradient = gradientPgm(20, 6);
const std::string kBorder = bmpFile(borderPicture(), 24);
const std::string kRing = ringPng();
const std::string kBars = barsGif();

// A file the row writes beside the others, by its name in the folder.
struct PictureFile {
    // May hold a folder, as in "art/ring.png"; the tests create art themselves before writing.
    const char *name;
    std::string bytes;
};

// The files, the pictures or list the program is given, its options and the
// job's settings that say the same; the fixture adds the paths to both.
struct SameRow {
    // Options and settings state one request twice, by hand, and the test holds the two against
    // each other. A row whose halves differ in meaning fails even if the job and the program are
    // both right.
    const char *name;
    std::vector<PictureFile> files;
    std::vector<std::string> pictures;
    std::vector<std::string> options;
    // A plain function pointer, which a lambda without captures converts to. Each call makes new
    // settings, so the test can add its paths without touching the row.
    ImageSettings (*settings)();
    // The exit status expected of the program: 0 where files are made, 1 where the run is refused.
    // The job's messages must count as failed exactly when this is not 0.
    int status;
    // Null means the run has no list; the pictures then come from the row's pictures.
    const char *list = nullptr;
    bool header = false;
    bool preview = false;
    bool binary = false;
};

void PrintTo(const SameRow &row, std::ostream *out) {
    *out << row.name;
}

ImageSettings defaults() {
    return {};
}

// Members not named take the defaults above. Designated initialisers must follow the order of
// declaration, so a new member of SameRow has to be named in its place in the rows that use it.
const SameRow kSameRows[] = {
    {.name = "grey_gradient_in_rows_with_header",
     .files = {{"gradient.pgm", kGradient}},
     .pictures = {"gradient.pgm"},
     .options = {},
     .settings = defaults,
     .status = 0,
     .header = true},
    {.name = "own_threshold_in_columns",
     .files = {{"gradient.pgm", kGradient}},
     .pictures = {"gradient.pgm"},
     .options = {"--threshold", "auto", "--scan", "columns", "--invert"},
     .settings =
         [] {
             ImageSettings settings;
             // No value stands for "--threshold auto": the job is to find the threshold itself.
             // Left alone, the setting would keep its default, which is not the same request.
             settings.threshold = std::nullopt;
             // The options name no bit order, yet the settings spell out lsbFirst: the job takes
             // the layout as given, while the command line picks the order that goes with the
             // scan. The page layouts below do the same.
             settings.layout.layout = {
                 .scan = Scan::columns, .bitOrder = BitOrder::lsbFirst, .invert = true};
             return settings;
         },
     .status = 0},
    {.name = "rgb565_byte_pairs_bgr_with_preview",
     .files = {{"border.bmp", kBorder}},
     .pictures = {"border.bmp"},
     .options = {"--format", "rgb565", "--bytes", "--bgr"},
     .settings =
         [] {
             ImageSettings settings;
             settings.layout.format = PixelFormat::rgb565;
             settings.bytePairs = true;
             settings.bgr = true;
             return settings;
         },
     .status = 0,
     .preview = true},
    {.name = "rgb565_low_byte_first",
     .files = {{"border.bmp", kBorder}},
     .pictures = {"border.bmp"},
     .options = {"--format", "rgb565", "--swap-bytes"},
     .settings =
         [] {
             ImageSettings settings;
             settings.layout.format = PixelFormat::rgb565;
             settings.layout.byteOrder = ByteOrder::lowFirst;
             return settings;
         },
     .status = 0,
     .header = true},
    {.name = "gray4_dithered",
     .files = {{"gradient.pgm", kGradient}},
     .pictures = {"gradient.pgm"},
     .options = {"--format", "gray4", "--dither", "floyd-steinberg"},
     .settings =
         [] {
             ImageSettings settings;
             settings.layout.format = PixelFormat::gray4;
             settings.dither = Dither::floydSteinberg;
             return settings;
         },
     .status = 0},
    {.name = "gray4_toned_dithered_and_inverted",
     .files = {{"gradient.pgm", kGradient}},
     .pictures = {"gradient.pgm"},
     .options = {"--format", "gray4", "--invert", "--dither", "atkinson", "--normalize",
                 "--contrast", "-20", "--brightness", "-40", "--gamma", "2.2"},
     .settings =
         [] {
             ImageSettings settings;
             settings.layout.format = PixelFormat::gray4;
             settings.layout.layout.invert = true;
             settings.dither = Dither::atkinson;
             // On the command line -20 and -40 start with a dash and stand as arguments of their
             // own, so this row also holds the program to reading them as values and not as
             // options.
             settings.tone = {.normalize = true, .contrast = -20, .brightness = -40, .gamma = 2.2};
             return settings;
         },
     .status = 0},
    {.name = "rgb565_dithered_and_toned",
     .files = {{"border.bmp", kBorder}},
     .pictures = {"border.bmp"},
     .options = {"--format", "rgb565", "--dither", "bayer8", "--gamma", "0.8", "--contrast", "15"},
     .settings =
         [] {
             ImageSettings settings;
             settings.layout.format = PixelFormat::rgb565;
             settings.dither = Dither::bayer8;
             // Brightness and normalize are not named and keep their defaults, as the options
             // leave them out too.
             settings.tone = {.contrast = 15, .gamma = 0.8};
             return settings;
         },
     .status = 0,
     .preview = true},
    {.name = "cropped_turned_mirrored_and_scaled",
     .files = {{"border.bmp", kBorder}},
     .pictures = {"border.bmp"},
     .options = {"--crop", "1,1,11,5", "--rotate", "90", "--flip", "h", "--size", "8x8", "--filter",
                 "nearest"},
     .settings =
         [] {
             ImageSettings settings;
             // The four numbers stand in the order the option has them. Crop, turn, flip and
             // scaling are set together so that a difference in the order they are applied would
             // show in the bytes.
             settings.geometry.crop = CropRectangle{1, 1, 11, 5};
             settings.geometry.rotation = Rotation::clockwise90;
             settings.geometry.flip = Flip::horizontal;
             settings.geometry.size = BoxSize{8, 8};
             settings.geometry.filter = ScaleFilter::nearest;
             return settings;
         },
     .status = 0,
     .preview = true},
    {.name = "frames_of_an_animation_as_binary",
     .files = {{"bars.gif", kBars}},
     .pictures = {"bars.gif"},
     .options = {"--frames", "2-3"},
     .settings =
         [] {
             ImageSettings settings;
             // Both numbers lie within the three frames of bars.gif. The row frames_past_the_last
             // asks for 2 to 5 of the same file and is refused.
             settings.frames = FrameRange{2, 3};
             return settings;
         },
     .status = 0,
     .header = true,
     .preview = true,
     .binary = true},
    // The program keeps each frame's bytes and mask in its temporary files
    // as the frame is made, and reads them back a frame at a time.
    {.name = "masked_animation_and_still_kept_frame_by_frame",
     .files = {{"bars.gif", kBars}, {"ring.png", kRing}},
     .pictures = {"bars.gif", "ring.png"},
     .options = {"--mask", "--scan", "pages"},
     .settings =
         [] {
             ImageSettings settings;
             settings.mask = true;
             // Scan, bit order and invert by position, the members other rows name.
             settings.layout.layout = {Scan::pages, BitOrder::lsbFirst, false};
             return settings;
         },
     .status = 0,
     .header = true,
     .binary = true},
    {.name = "mask_of_a_png_on_black",
     .files = {{"ring.png", kRing}},
     .pictures = {"ring.png"},
     .options = {"--mask", "--background", "black"},
     .settings =
         [] {
             ImageSettings settings;
             settings.mask = true;
             settings.background = {0, 0, 0};
             return settings;
         },
     .status = 0,
     .header = true},
    {.name = "rgb565_mask_in_pages_of_its_own",
     .files = {{"ring.png", kRing}},
     .pictures = {"ring.png"},
     .options = {"--format", "rgb565", "--mask", "--mask-scan", "pages"},
     .settings =
         [] {
             ImageSettings settings;
             settings.layout.format = PixelFormat::rgb565;
             settings.mask = true;
             // The mask has a layout apart from the picture's: settings.layout keeps its own scan
             // for the rgb565 pixels, and only the mask is put in pages.
             settings.maskLayout = Layout{.scan = Scan::pages, .bitOrder = BitOrder::lsbFirst};
             return settings;
         },
     .status = 0,
     .header = true,
     .binary = true},
    {.name = "xbm_of_an_animation_and_a_picture_with_masks",
     .files = {{"bars.gif", kBars}, {"ring.png", kRing}},
     .pictures = {"bars.gif", "ring.png"},
     .options = {"--form", "xbm", "--mask", "--prefix", "const"},
     .settings =
         [] {
             ImageSettings settings;
             settings.form = PictureForm::xbm;
             settings.mask = true;
             settings.cFile.prefix = "const";
             return settings;
         },
     .status = 0,
     .preview = true,
     .binary = true},
    {.name = "xbm_whose_frames_names_meet",
     .files = {{"bars.gif", kBars}, {"bars_2.pgm", kGradient}},
     .pictures = {"bars.gif", "bars_2.pgm"},
     .options = {"--form", "xbm"},
     .settings =
         [] {
             // The clash is between a frame of the animation and a whole other file: bars_2.pgm
             // gives a name that a frame of bars.gif takes too. The row
             // two_files_of_one_array_name has the simpler case, logo.pgm and logo.png, which
             // differ only in their extension.
             ImageSettings settings;
             settings.form = PictureForm::xbm;
             return settings;
         },
     .status = 1},
    {.name = "named_with_prefix_and_include",
     .files = {{"ring.png", kRing}},
     .pictures = {"ring.png"},
     .options = {"--name", "logo", "--prefix", "const", "--include", "config.h"},
     .settings =
         [] {
             ImageSettings settings;
             settings.cFile.name = "logo";
             settings.cFile.prefix = "const";
             settings.cFile.includes = {"config.h"};
             return settings;
         },
     .status = 0,
     .header = true},
    {.name = "list_of_pictures_beside_it",
     .files = {{"pictures.txt", "# the display's\nlogo=border.bmp\n\nicon=art/ring.png\n"},
               {"border.bmp", kBorder},
               {"art/ring.png", kRing}},
     .pictures = {},
     .options = {},
     .settings = defaults,
     .status = 0,
     .list = "pictures.txt",
     .header = true,
     .preview = true,
     .binary = true},
    {.name = "two_files_of_one_array_name",
     .files = {{"logo.pgm", kGradient}, {"logo.png", kRing}},
     .pictures = {"logo.pgm", "logo.png"},
     .options = {},
     .settings = defaults,
     .status = 1},
    {.name = "wider_than_the_display",
     .files = {{"border.bmp", kBorder}},
     .pictures = {"border.bmp"},
     .options = {"--max-width", "12"},
     .settings =
         [] {
             ImageSettings settings;
             settings.outputs.maxWidth = 12;
             return settings;
         },
     .status = 1},
    {.name = "frames_past_the_last",
     .files = {{"bars.gif", kBars}},
     .pictures = {"bars.gif"},
     .options = {"--frames", "2-5"},
     .settings =
         [] {
             ImageSettings settings;
             settings.frames = FrameRange{2, 5};
             return settings;
         },
     .status = 1},
    {.name = "crop_outside_the_picture",
     .files = {{"border.bmp", kBorder}},
     .pictures = {"border.bmp"},
     .options = {"--crop", "10,0,8,8"},
     .settings =
         [] {
             ImageSettings settings;
             settings.geometry.crop = CropRectangle{10, 0, 8, 8};
             return settings;
         },
     .status = 1},
    {.name = "picture_data_past_max_bytes",
     .files = {{"gradient.pgm", kGradient}, {"border.bmp", kBorder}},
     .pictures = {"gradient.pgm", "border.bmp"},
     .options = {"--max-bytes", "20"},
     .settings =
         [] {
             // The limit is set on the run's outputs, not on one picture, and the row gives two
             // pictures to go past it.
             ImageSettings settings;
             settings.outputs.maxBytes = 20;
             return settings;
         },
     .status = 1},
    {.name = "file_that_is_no_picture",
     .files = {{"notes.png", "these are notes"}},
     .pictures = {"notes.png"},
     .options = {},
     .settings = defaults,
     .status = 1},
    {.name = "list_line_refused",
     .files = {{"pictures.txt", "logo=border.bmp\nthe icon=ring.png\n"}, {"border.bmp", kBorder}},
     .pictures = {},
     .options = {},
     .settings = defaults,
     .status = 1,
     .list = "pictures.txt"},
};

// The pictures named and read as the program does: the list read first,
// then every picture it names.
ImageResult runJob(const ImageSettings &settings, JobInputs &inputs,
                   DecodedPictures *decoded = nullptr) {
    // Messages from reading the list are kept apart, because makeImages returns a result with
    // messages of its own.
    JobMessages listed;
    const std::optional<std::vector<NamedPicture>> pictures =
        listPictures(settings, inputs, listed);
    // With no pictures to go on, the result holds the messages alone and its outputs stay as they
    // are by default. makeImages is not called, so no picture is read.
    if (!pictures) {
        ImageResult result;
        result.messages = listed;
        return result;
    }
    // A null decoded means that nothing is kept from one run to the next.
    ImageResult result = makeImages(settings, *pictures, inputs, decoded);
    // The list's messages go first, then those of the pictures. The tests compare the whole text
    // with the program's output, so turning the order round would fail any run that has both.
    listed.addAll(result.messages);
    result.messages = listed;
    return result;
}

// The four outputs as one value to compare. The messages are left out; a caller that wants them
// adds them with tuple_cat.
auto outputsOf(const ImageResult &result) {
    return std::make_tuple(result.cFile.bytes(), result.header.bytes(), result.binary,
                           result.previewPng);
}

// ScratchFolder already brings in testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ImageJob : public ScratchFolder, public testing::WithParamInterface<SameRow> {
protected:
    // One string serves as the program's argument, the job's setting and the key in the memory
    // inputs. Messages that quote a path can therefore be compared character by character.
    std::string path(const std::string &name) const { return u8(folder / name); }
};

// Each row runs twice: the program reads files from the folder, the job reads the same bytes from
// memory. What the first printed and wrote is then the measure for the second.
TEST_P(ImageJob, givesTheProgramsBytesAndMessagesWithoutACommandLine) {
    const SameRow &row = GetParam();
    ImageSettings settings = row.settings();
    MemoryInputs inputs;
    // Made for every row, though only the list row has a file in it.
    fs::create_directory(folder / "art");
    for (const PictureFile &file : row.files) {
        writeAll(folder / file.name, file.bytes);
        inputs.put(path(file.name), file.bytes);
    }
    std::vector<std::string> arguments{std::string(kProgram)};
    arguments.insert(arguments.end(), row.options.begin(), row.options.end());
    arguments.insert(arguments.end(), {"-o", path("pictures.c")});
    if (row.header) {
        arguments.insert(arguments.end(), {"--header", path("pictures.h")});
        // The three extra outputs are asked for in different ways: the header by its name, the
        // binary by a flag, the preview by a flag and a name. The job writes no files, so it is
        // given no path for the C file or the binary.
        settings.cFile.header = path("pictures.h");
    }
    if (row.preview) {
        arguments.insert(arguments.end(), {"--preview", path("pictures.png")});
        settings.outputs.preview = true;
        settings.outputs.previewName = path("pictures.png");
    }
    if (row.binary) {
        arguments.insert(arguments.end(), {"--binary", path("pictures.bin")});
        settings.outputs.binary = true;
    }
    if (row.list != nullptr) {
        arguments.insert(arguments.end(), {"--list", path(row.list)});
        settings.list = path(row.list);
    }
    // Both sides get the pictures in the same order, since the order of the arrays and of the
    // messages can depend on it.
    for (const std::string &picture : row.pictures) {
        arguments.push_back(path(picture));
        settings.pictures.push_back(path(picture));
    }
    const ProgramResult program = runProgram(runImageProgram, arguments);
    // Stops here if the status is not the row's, with the program's own words; comparing files
    // after that would only add noise.
    ASSERT_EQ(program.status, row.status) << program.errors;

    const ImageResult job = runJob(settings, inputs);
    // Also holds for the rows that succeed, where a warning or note given by one side alone would
    // show.
    EXPECT_EQ(said(kProgram, job.messages), program.errors);
    EXPECT_EQ(job.messages.failed(), program.status != 0);
    // The flags say which outputs were asked for, in the order header, preview, binary. The last
    // argument is the common stem of pictures.c, .h, .png and .bin, as named in the arguments
    // above.
    expectTheProgramsFiles(job, program.status, {row.header, row.preview, row.binary},
                           folder / "pictures");
}

INSTANTIATE_TEST_SUITE_P(Rows, ImageJob, testing::ValuesIn(kSameRows), nameOfRow);

// Pictures a window holds under names: names no file has, or the name of a
// file that holds another picture. The program reads the same bytes from
// files of the same names in a folder of their own.
struct HeldRow {
    // Held files go to the job's memory and to the program's own folder; onDisk files go where the
    // held names would lead if the job looked on the disk.
    const char *name;
    std::vector<PictureFile> held;
    std::vector<std::string> pictures;
    const char *list = nullptr;
    std::vector<PictureFile> onDisk = {};
};

void PrintTo(const HeldRow &row, std::ostream *out) {
    *out << row.name;
}

// The last row is the sharp one: memory holds the ring as logo.png, while the disk has the border
// picture under that name. A job that opened the file would give a proper result, but of the wrong
// picture.
const HeldRow kHeldRows[] = {
    {"png_under_a_name_no_file_has", {{"logo.png", kRing}}, {"logo.png"}},
    {"list_and_its_pictures_under_names_no_file_has",
     {{"pictures.txt", "logo=art/logo.png\nbars=bars.gif\n"},
      {"art/logo.png", kRing},
      {"bars.gif", kBars}},
     {},
     "pictures.txt"},
    {"png_under_the_name_of_a_file_with_another_picture",
     {{"logo.png", kRing}},
     {"logo.png"},
     nullptr,
     {{"logo.png", kBorder}}},
};

// The tests rely on the scratch folder being the working folder: the bare name "pictures.h" is
// given to the program and read back from folder / "pictures.h".
class ImageJobInput : public InFolder, public testing::WithParamInterface<HeldRow> {};

TEST_P(ImageJobInput, takesTheHeldBytesNotTheFilesOfThoseNames) {
    const HeldRow &row = GetParam();
    // Kept below the working folder, so that a bare name such as "logo.png" finds no file there
    // unless the row puts one in onDisk.
    const fs::path disk = folder / "disk";
    fs::create_directories(disk / "art");
    MemoryInputs inputs;
    for (const PictureFile &file : row.held) {
        inputs.put(file.name, file.bytes);
        writeAll(disk / file.name, file.bytes);
    }
    for (const PictureFile &file : row.onDisk) {
        writeAll(folder / file.name, file.bytes);
    }
    ImageSettings settings;
    settings.pictures = row.pictures;
    // A std::string must not be assigned a null pointer, so a row without a list is turned into an
    // empty name first.
    settings.list = row.list != nullptr ? row.list : "";
    settings.cFile.header = "pictures.h";
    settings.outputs.preview = true;
    settings.outputs.binary = true;
    const ImageResult job = runJob(settings, inputs);
    // A job that failed has no outputs worth comparing, so the test ends before the program is
    // run.
    ASSERT_FALSE(job.messages.failed()) << said(kProgram, job.messages);

    // The header has the same bare name on both sides, so text made from it agrees. The pictures
    // do not: the program gets full paths and the job bare names, so equal bytes also show that a
    // picture's folder leaves no trace in the outputs.
    std::vector<std::string> arguments{std::string(kProgram),
                                       "-o",
                                       u8(folder / "pictures.c"),
                                       "--header",
                                       "pictures.h",
                                       "--preview",
                                       u8(folder / "pictures.png"),
                                       "--binary",
                                       u8(folder / "pictures.bin")};
    if (row.list != nullptr) {
        arguments.insert(arguments.end(), {"--list", u8(disk / row.list)});
    }
    for (const std::string &picture : row.pictures) {
        arguments.push_back(u8(disk / picture));
    }
    const ProgramResult program = runProgram(runImageProgram, arguments);
    ASSERT_EQ(program.status, 0) << program.errors;
    EXPECT_EQ(job.cFile.bytes(), readAll(folder / "pictures.c"));
    EXPECT_EQ(job.header.bytes(), readAll(folder / "pictures.h"));
    EXPECT_EQ(job.previewPng, readAll(folder / "pictures.png"));
    EXPECT_EQ(job.binary, readAll(folder / "pictures.bin"));
    EXPECT_EQ(said(kProgram, job.messages), "");
}

INSTANTIATE_TEST_SUITE_P(Names, ImageJobInput, testing::ValuesIn(kHeldRows), nameOfRow);

// An input the job asks for and the inputs do not hold: the run stops with
// the one message, as the console's reads say it of a missing file.
struct MissingRow {
    // What is held is written to the disk as well, so the job and the program lack the same input.
    const char *name;
    std::vector<PictureFile> held;
    std::vector<std::string> pictures;
    const char *list;
    const char *missing;
};

void PrintTo(const MissingRow &row, std::ostream *out) {
    *out << row.name;
}

// In the first and last rows ring.png is there and comes first, so the failure meets a run that
// already has a usable picture. The last row's list is itself readable; only its second line leads
// nowhere.
const MissingRow kMissingRows[] = {
    {"picture", {{"ring.png", kRing}}, {"ring.png", "logo.png"}, nullptr, "logo.png"},
    {"list", {{"logo.png", kRing}}, {}, "pictures.txt", "pictures.txt"},
    {"listed_picture",
     {{"pictures.txt", "ring=ring.png\nlogo=art/logo.png\n"}, {"ring.png", kRing}},
     {},
     "pictures.txt",
     "art/logo.png"},
};

class MissingImageInput : public ScratchFolder, public testing::WithParamInterface<MissingRow> {
protected:
    std::string path(const std::string &name) const { return u8(folder / name); }
};

TEST_P(MissingImageInput, failsTheRunAsTheConsoleSaysAFileItCannotRead) {
    const MissingRow &row = GetParam();
    MemoryInputs inputs;
    for (const PictureFile &file : row.held) {
        writeAll(folder / file.name, file.bytes);
        inputs.put(path(file.name), file.bytes);
    }
    ImageSettings settings;
    std::vector<std::string> arguments{std::string(kProgram), "-o", path("pictures.c")};
    if (row.list != nullptr) {
        settings.list = path(row.list);
        // Takes the string from the settings, so the job and the program name the list alike.
        arguments.insert(arguments.end(), {"--list", settings.list});
    }
    for (const std::string &picture : row.pictures) {
        settings.pictures.push_back(path(picture));
        arguments.push_back(path(picture));
    }
    const ImageResult job = runJob(settings, inputs);
    // Exactly one: nothing more is said about the pictures that could be read. The assertion also
    // guards the call to front() below, which needs a message to be there.
    ASSERT_EQ(job.messages.all().size(), 1u) << said(kProgram, job.messages);
    const JobMessage &message = job.messages.all().front();
    // No file is set because the message is about the run; the path that could not be read stands
    // in its text instead.
    EXPECT_EQ(message.file, "");
    EXPECT_EQ(message.diagnostic.severity, Severity::error);
    EXPECT_EQ(message.diagnostic.line, 0u);
    EXPECT_TRUE(job.messages.failed());
    // No part of a C file is handed out, even where an earlier picture was readable.
    EXPECT_EQ(job.cFile.bytes(), "");

    // Only this beginning is compared. The reason after it comes from the disk on one side and
    // from the memory inputs on the other, so the two may word it differently. For a listed
    // picture the path is the list's folder with the entry joined to it.
    const std::string shape = "quelmar-image: " + path(row.missing) + ": cannot read: ";
    const ProgramResult program = runProgram(runImageProgram, arguments);
    EXPECT_EQ(program.status, 1);
    EXPECT_TRUE(program.errors.starts_with(shape)) << program.errors;
    EXPECT_TRUE(said(kProgram, job.messages).starts_with(shape)) << said(kProgram, job.messages);
}

INSTANTIATE_TEST_SUITE_P(Inputs, MissingImageInput, testing::ValuesIn(kMissingRows), nameOfRow);

// Two runs on the pictures a window keeps, the second with one setting
// changed; how many pictures the second run reads again.
struct AgainRow {
    // The first run uses default settings with a header and a binary; second gives the settings of
    // the next run, to which the test adds the same pictures and outputs.
    const char *name;
    std::vector<std::string> pictures;
    ImageSettings (*second)();
    // Reads summed over the pictures. 0 means the second run worked wholly from what was kept.
    int secondReads;
};

void PrintTo(const AgainRow &row, std::ostream *out) {
    *out << row.name;
}

const AgainRow kAgainRows[] = {
    {"threshold_changed",
     {"gradient.pgm", "bars.gif"},
     [] {
         ImageSettings settings;
         // The threshold applies to pixels already decoded, so a new value needs no new reading.
         // The same goes for the scan, the format and the turning in the rows after this one.
         settings.threshold = 60;
         return settings;
     },
     0},
    {"scan_and_bit_order_changed",
     {"gradient.pgm", "bars.gif"},
     [] {
         ImageSettings settings;
         settings.layout.layout = {.scan = Scan::pages, .bitOrder = BitOrder::msbFirst};
         return settings;
     },
     0},
    {"format_changed",
     {"ring.png", "bars.gif"},
     [] {
         ImageSettings settings;
         settings.layout.format = PixelFormat::rgb565;
         return settings;
     },
     0},
    {"turned_and_previewed",
     {"ring.png", "bars.gif"},
     [] {
         ImageSettings settings;
         settings.geometry.rotation = Rotation::clockwise270;
         settings.outputs.preview = true;
         settings.outputs.previewName = "pictures.png";
         return settings;
     },
     0},
    {"frames_changed_is_another_reading",
     {"bars.gif"},
     [] {
         ImageSettings settings;
         // What was kept came from a run without a frame range, and that does not serve a run with
         // one, so the single GIF is read once more.
         settings.frames = FrameRange{2, 3};
         return settings;
     },
     1},
    {"max_pixels_lowered_refuses_a_kept_picture",
     {"gradient.pgm", "ring.png"},
     [] {
         ImageSettings settings;
         // The gradient has 20 x 6 = 120 pixels and goes over 100, while the ring has 6 x 5 = 30
         // and stays under. Hence one read: a kept picture must not slip past a limit that a fresh
         // run would hold it to.
         settings.maxPixels = 100;
         return settings;
     },
     1},
};

class ImageJobAgain : public testing::TestWithParam<AgainRow> {};

// Three runs: one to fill the kept pictures, one with the change that uses them, and one with the
// same change from nothing. The second must match the third, with only the reads the row allows.
TEST_P(ImageJobAgain, decodesNoPictureItKeepsAndGivesWhatAFreshRunGives) {
    const AgainRow &row = GetParam();
    MemoryInputs held;
    held.put("gradient.pgm", kGradient);
    held.put("ring.png", kRing);
    held.put("bars.gif", kBars);
    // Counts the reads by name and passes them on to held, so both runs go through the same
    // counter.
    CountingInputs inputs(held);
    // Must outlive both runs; it is the only thing carried from the first to the second.
    DecodedPictures decoded;
    ImageSettings first;
    first.pictures = row.pictures;
    first.cFile.header = "pictures.h";
    first.outputs.binary = true;
    const ImageResult before = runJob(first, inputs, &decoded);
    ASSERT_FALSE(before.messages.failed()) << said(kProgram, before.messages);
    // One entry for each picture: this shows that the first run really read its inputs, without
    // which the count of 0 later would mean nothing.
    ASSERT_EQ(inputs.reads().size(), row.pictures.size());

    // Clears the counts so that the sum below belongs to the second run alone.
    inputs.forget();
    ImageSettings second = row.second();
    second.pictures = row.pictures;
    second.cFile.header = "pictures.h";
    second.outputs.binary = true;
    const ImageResult again = runJob(second, inputs, &decoded);
    int reads = 0;
    for (const auto &[name, count] : inputs.reads()) {
        reads += count;
    }
    EXPECT_EQ(reads, row.secondReads);
    // Reads from held directly and is given no kept pictures, so it decodes everything and leaves
    // the counter alone.
    const ImageResult fresh = runJob(second, held);
    // Guards the row itself. If the changed setting altered neither outputs nor messages, a job
    // that wrongly handed back its old result would pass the comparisons below. The messages are
    // included because a refused run may differ from the first in them.
    EXPECT_NE(std::tuple_cat(outputsOf(fresh), std::tuple(said(kProgram, fresh.messages))),
              std::tuple_cat(outputsOf(before), std::tuple(said(kProgram, before.messages))))
        << "the change changes nothing";
    EXPECT_EQ(again.cFile.bytes(), fresh.cFile.bytes());
    EXPECT_EQ(again.header.bytes(), fresh.header.bytes());
    EXPECT_EQ(again.binary, fresh.binary);
    EXPECT_EQ(again.previewPng, fresh.previewPng);
    EXPECT_EQ(said(kProgram, again.messages), said(kProgram, fresh.messages));
}

INSTANTIATE_TEST_SUITE_P(Changes, ImageJobAgain, testing::ValuesIn(kAgainRows), nameOfRow);

// A GIF read without its trailer is noted on every run, also when the
// window kept it decoded from the run before.
TEST(ImageJobNotes, aGifWithoutItsTrailerIsNotedOnEveryRun) {
    MemoryInputs held;
    // Cuts off the last byte, the trailer; the frames before it stay whole.
    held.put("bars.gif", kBars.substr(0, kBars.size() - 1));
    DecodedPictures decoded;
    ImageSettings settings;
    settings.pictures = {"bars.gif"};
    // The text starts with the file and not with the program's name, the form used for a message
    // about a picture as a whole.
    const std::string note = "bars.gif: note: the GIF ends after its last whole frame without its "
                             "trailer byte (0x3B); it is read as browsers read it\n";
    // Run 0 decodes the file and run 1 finds it in decoded, so the note has to be kept along with
    // the picture. A note does not fail the run.
    for (int run = 0; run < 2; ++run) {
        const ImageResult result = runJob(settings, held, &decoded);
        EXPECT_FALSE(result.messages.failed()) << said(kProgram, result.messages);
        EXPECT_EQ(said(kProgram, result.messages), note) << "run " << run;
    }
}

// What a message is about, as data: its file (none: the run), its place (0
// for a whole file), its severity and, for a whole file, how it is said.
struct Said {
    // The wording is left out on purpose of comparison: these rows hold a message to its place and
    // kind, and its text can change without touching them.
    std::string file;
    std::size_t line;
    std::size_t column;
    Severity severity;
    WholeFileForm form;

    // Compares member by member, which lets EXPECT_EQ compare whole vectors of these.
    bool operator==(const Said &) const = default;
};

// Shown when the vectors differ, for example "logo.png:0:0 error as gcc says it". An empty file
// name prints as "(run)", and a severity other than error only as "not an error".
void PrintTo(const Said &said, std::ostream *out) {
    *out << (said.file.empty() ? "(run)" : said.file) << ":" << said.line << ":" << said.column
         << (said.severity == Severity::error ? " error" : " not an error")
         << (said.form == WholeFileForm::gcc ? " as gcc says it" : " after the program");
}

struct MessageRow {
    const char *name;
    std::vector<PictureFile> held;
    std::vector<std::string> pictures;
    const char *list;
    ImageSettings (*settings)();
    // The complete list in the order given; one message too many fails the row as well.
    std::vector<Said> messages;
};

void PrintTo(const MessageRow &row, std::ostream *out) {
    *out << row.name;
}

const MessageRow kMessageRows[] = {
    {"file_that_is_no_picture_as_gcc_says_it",
     {{"logo.png", "not a picture"}},
     {"logo.png"},
     nullptr,
     defaults,
     {{"logo.png", 0, 0, Severity::error, WholeFileForm::gcc}}},
    {"picture_too_wide_as_gcc_says_it",
     {{"ring.png", kRing}, {"border.bmp", kBorder}},
     {"ring.png", "border.bmp"},
     nullptr,
     [] {
         ImageSettings settings;
         // The ring is 6 columns wide and fits in 8, so only the border picture is named.
         settings.outputs.maxWidth = 8;
         return settings;
     },
     {{"border.bmp", 0, 0, Severity::error, WholeFileForm::gcc}}},
    {"second_picture_of_one_array_name",
     {{"art/logo.png", kRing}, {"logo.bmp", kBorder}},
     {"art/logo.png", "logo.bmp"},
     nullptr,
     defaults,
     {{"logo.bmp", 0, 0, Severity::error, WholeFileForm::gcc}}},
    {"list_lines_refused_at_their_places",
     {{"pictures.txt", "logo=ring.png\nthe icon=ring.png\nmain=ring.png\n"}, {"ring.png", kRing}},
     {},
     "pictures.txt",
     defaults,
     {{"pictures.txt", 2, 1, Severity::error, WholeFileForm::afterProgram},
      {"pictures.txt", 3, 1, Severity::error, WholeFileForm::afterProgram}}},
    {"xbm_fault_at_its_line_and_column",
     {{"flag.xbm",
       "#define f_width 3\n#define f_height 1\nstatic char f_bits[] = {\n  0x100 };\n"}},
     {"flag.xbm"},
     nullptr,
     defaults,
     {{"flag.xbm", 4, 3, Severity::error, WholeFileForm::gcc}}},
    {"list_that_names_no_picture",
     {{"pictures.txt", "# none yet\n"}},
     {},
     "pictures.txt",
     defaults,
     {{"pictures.txt", 0, 0, Severity::error, WholeFileForm::afterProgram}}},
};

class ImageJobMessages : public testing::TestWithParam<MessageRow> {};

TEST_P(ImageJobMessages, sayWhichFileAndWhereAndFailTheRun) {
    const MessageRow &row = GetParam();
    MemoryInputs inputs;
    for (const PictureFile &file : row.held) {
        inputs.put(file.name, file.bytes);
    }
    ImageSettings settings = row.settings();
    settings.pictures = row.pictures;
    settings.list = row.list != nullptr ? row.list : "";
    const ImageResult job = runJob(settings, inputs);
    std::vector<Said> messages;
    // Takes over everything but the message's text, in the order the job gave it.
    for (const JobMessage &message : job.messages.all()) {
        messages.push_back({message.file, message.diagnostic.line, message.diagnostic.column,
                            message.diagnostic.severity, message.form});
    }
    EXPECT_EQ(messages, row.messages) << said(kProgram, job.messages);
    EXPECT_TRUE(job.messages.failed());
    // The joined string is empty only if all four outputs are, so a picture that was fine before
    // the failing one leaves nothing behind either.
    EXPECT_EQ(job.cFile.bytes() + job.header.bytes() + job.binary + job.previewPng, "");
}

INSTANTIATE_TEST_SUITE_P(Runs, ImageJobMessages, testing::ValuesIn(kMessageRows), nameOfRow);

// A picture that lights no pixel is a warning about its file, as data: the
// run goes on and makes its files; turned into errors, it fails.
TEST(ImageJobWarnings, aBlankPictureIsAWarningAboutItsFileAndTheRunGoesOn) {
    MemoryInputs inputs;
    // Four white pixels, so no pixel differs from the background and the luminance named in the
    // warning is 255.
    inputs.put("white.png", pngFile(pictureOf({"WW", "WW"}, colourKey())));
    ImageSettings settings;
    settings.pictures = {"white.png"};
    ImageResult job = runJob(settings, inputs);
    // Must come before front(), which needs at least one message.
    ASSERT_EQ(job.messages.all().size(), 1u) << said(kProgram, job.messages);
    const JobMessage &message = job.messages.all().front();
    // Here the text is compared as well, along with the place 0, 0 of a message about a whole
    // file.
    EXPECT_EQ(message,
              (JobMessage{"white.png",
                          {0, 0, "no pixel is lit: the picture is all one shade, luminance 255",
                           Severity::warning},
                          WholeFileForm::gcc}));
    EXPECT_FALSE(job.messages.failed());
    EXPECT_NE(job.cFile.bytes(), "");
    // Works on the messages of a run that is already over: the outputs stay, but failed() turns
    // true. The option's name is passed in because it is added to the text of the warning it
    // turned.
    EXPECT_TRUE(job.messages.warningsAsErrors("--werror"));
    EXPECT_TRUE(job.messages.failed());
    EXPECT_EQ(job.messages.all().front().diagnostic.message,
              "no pixel is lit: the picture is all one shade, luminance 255 [--werror]");
}

} // namespace
