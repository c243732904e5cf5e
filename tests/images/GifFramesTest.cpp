#include "images/PictureReading.h"

#include "tests/images/PictureFiles.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

const std::vector<Colour> kPalette = {kRed, kGreen, kBlue, kWhite};
constexpr std::uint8_t R = 0, G = 1, B = 2, W = 3;

// Three frames on a 4 x 3 screen, one of each disposal, and a fourth that
// shows what the third's left behind:
// 1. the whole screen red; kept (disposal 1);
// 2. at (1, 1), 2 x 2: green, transparent (index 3), transparent, blue;
//    cleared to transparent after (disposal 2);
// 3. at (2, 0), 3 x 2, its last column off the screen, red transparent
//    (index 0): blue, red, green / red, white, blue; the screen put back
//    after (disposal 3);
// 4. at (0, 0), 1 x 1, green, with no control block.
std::string disposalsGif() {
    return gifFile(4, 3, kPalette,
                   {
                       {0, 0, 4, 3, std::vector<std::uint8_t>(12, R), 1, -1, 10},
                       {1, 1, 2, 2, {G, W, W, B}, 2, W, 20},
                       {2, 0, 3, 2, {B, R, G, R, W, B}, 3, R, 30},
                       {0, 0, 1, 1, {G}, 0, -1, 0, false},
                   });
}

// Composed by hand from the rules of GifDecoding.h.
const std::vector<RgbaPicture> &disposalsFrames() {
    static const std::vector<RgbaPicture> frames = {
        pictureOf({"RRRR", "RRRR", "RRRR"}, colourKey()),
        pictureOf({"RRRR", "RGRR", "RRBR"}, colourKey()),
        pictureOf({"RRBR", "R..W", "R..R"}, colourKey()),
        pictureOf({"GRRR", "R..R", "R..R"}, colourKey()),
    };
    return frames;
}

struct FramesCase {
    const char *name;
    std::string (*file)();
    std::size_t firstFrame;
    std::size_t lastFrame;
    std::vector<std::size_t> expectedFrames; // into disposalsFrames(), or the row's own pictures
    std::vector<int> expectedDelays;
    std::vector<RgbaPicture> (*ownFrames)();
};

void PrintTo(const FramesCase &row, std::ostream *out) {
    *out << row.name;
}

std::string interlacedGif() {
    // Ten rows of one pixel, row y of index y, stored in interlaced order.
    GifFrame frame{0, 0, 1, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}};
    frame.interlaced = true;
    std::vector<Colour> greys;
    for (std::uint8_t i = 0; i < 16; ++i) {
        greys.push_back({static_cast<std::uint8_t>(i * 17), static_cast<std::uint8_t>(i * 17),
                         static_cast<std::uint8_t>(i * 17), 255});
    }
    return gifFile(1, 10, greys, {frame});
}

std::vector<RgbaPicture> interlacedFrames() {
    RgbaPicture picture{1, 10, {}};
    for (std::uint8_t y = 0; y < 10; ++y) {
        const auto grey = static_cast<std::uint8_t>(y * 17);
        picture.pixels.insert(picture.pixels.end(), {grey, grey, grey, 255});
    }
    return {picture};
}

// The second frame's own table takes the place of the global one; the
// first frame draws from the global one; an index past a table's end
// leaves what is below.
std::string localTableGif() {
    GifFrame second{0, 0, 2, 1, {0, 2}};
    second.localColours = {kBlue, kWhite};
    return gifFile(2, 1, {kRed, kGreen}, {{0, 0, 2, 1, {0, 1}}, second});
}

std::vector<RgbaPicture> localTableFrames() {
    return {pictureOf({"RG"}, colourKey()), pictureOf({"BG"}, colourKey())};
}

// A frame wholly off the screen draws nothing; one of no pixels neither.
std::string offScreenGif() {
    return gifFile(2, 2, kPalette,
                   {{0, 0, 2, 2, {R, G, B, W}}, {5, 5, 2, 2, {G, G, G, G}}, {1, 1, 0, 0, {}}});
}

std::vector<RgbaPicture> offScreenFrames() {
    const RgbaPicture drawn = pictureOf({"RG", "BW"}, colourKey());
    return {drawn, drawn, drawn};
}

// Frames of one index each, every one kept, as they are shown: each drawn
// over those before where its rectangle meets the screen.
std::vector<RgbaPicture> runFramesShown(int width, int height,
                                        const std::vector<RunFrame> &frames) {
    RgbaPicture canvas{width, height,
                       std::vector<std::uint8_t>(static_cast<std::size_t>(width) *
                                                 static_cast<std::size_t>(height) * 4)};
    std::vector<RgbaPicture> shown;
    for (const RunFrame &frame : frames) {
        for (int y = frame.top; y < std::min(height, frame.top + frame.height); ++y) {
            for (int x = frame.left; x < std::min(width, frame.left + frame.width); ++x) {
                const Colour &colour = kPalette[frame.index];
                std::copy(colour.begin(), colour.end(),
                          canvas.pixels.begin() + (y * width + x) * 4);
            }
        }
        shown.push_back(canvas);
    }
    return shown;
}

// 200 frames of 65535 x 256 on an 8 x 8 screen, some 2 MB: each frame's
// data decodes to 16.7 million pixels, of which 64 at most are shown.
std::vector<RunFrame> wideRunFrames() {
    std::vector<RunFrame> frames;
    for (int i = 0; i < 200; ++i) {
        frames.push_back({i % 10, i % 3, 65535, 256, static_cast<std::uint8_t>(i % 4)});
    }
    return frames;
}

std::string wideRunsGif() {
    return runFramesGif(8, 8, kPalette, wideRunFrames());
}

std::vector<RgbaPicture> wideRunsShown() {
    return runFramesShown(8, 8, wideRunFrames());
}

// Long and tall frames off each edge, and one wholly off the screen.
std::vector<RunFrame> offEdgeRunFrames() {
    return {{0, 0, 3, 2000, G}, {1, 1, 5000, 2, B}, {4, 3, 1, 1, W}, {6, 0, 70, 70, R}};
}

std::string offEdgeRunsGif() {
    return runFramesGif(5, 4, kPalette, offEdgeRunFrames());
}

std::vector<RgbaPicture> offEdgeRunsShown() {
    return runFramesShown(5, 4, offEdgeRunFrames());
}

// An interlaced frame past the right and bottom edges, its indices
// (x + 2y) mod 4, over a red screen: rows 0 to 6 of it come in the order 0,
// 4, 2, 6, 1, 3, 5, the last four off the screen.
GifFrame overhangingFrame() {
    GifFrame frame{2, 1, 6, 7, {}};
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            frame.indices.push_back(static_cast<std::uint8_t>((x + 2 * y) % 4));
        }
    }
    frame.interlaced = true;
    return frame;
}

std::string overhangingGif() {
    return gifFile(5, 4, kPalette,
                   {{0, 0, 5, 4, std::vector<std::uint8_t>(20, R)}, overhangingFrame()});
}

std::vector<RgbaPicture> overhangingShown() {
    RgbaPicture red = pictureOf({"RRRRR", "RRRRR", "RRRRR", "RRRRR"}, colourKey());
    RgbaPicture drawn = red;
    const GifFrame frame = overhangingFrame();
    for (int y = frame.top; y < 4; ++y) {
        for (int x = frame.left; x < 5; ++x) {
            const Colour &colour = kPalette[frame.indices[static_cast<std::size_t>(
                (y - frame.top) * frame.width + (x - frame.left))]];
            std::copy(colour.begin(), colour.end(), drawn.pixels.begin() + (y * 5 + x) * 4);
        }
    }
    return {red, drawn};
}

std::vector<std::size_t> firstFrames(std::size_t count) {
    std::vector<std::size_t> frames(count);
    for (std::size_t i = 0; i < count; ++i) {
        frames[i] = i;
    }
    return frames;
}

constexpr std::size_t kAll = static_cast<std::size_t>(-1);

const FramesCase kFramesCases[] = {
    {"three_disposals_and_a_transparent_index",
     disposalsGif,
     1,
     kAll,
     {0, 1, 2, 3},
     {10, 20, 30, 0},
     nullptr},
    {"frames_two_to_three_kept", disposalsGif, 2, 3, {1, 2}, {20, 30}, nullptr},
    {"last_frame_alone", disposalsGif, 4, 4, {3}, {0}, nullptr},
    {"a_range_past_the_last_frame_keeps_none", disposalsGif, 5, 9, {}, {}, nullptr},
    {"interlaced_rows_in_picture_order", interlacedGif, 1, kAll, {0}, {0}, interlacedFrames},
    {"local_table_over_global", localTableGif, 1, kAll, {0, 1}, {0, 0}, localTableFrames},
    {"frames_off_the_screen_draw_nothing",
     offScreenGif,
     1,
     kAll,
     {0, 1, 2},
     {0, 0, 0},
     offScreenFrames},
    {"frames_far_wider_than_the_screen_are_clipped", wideRunsGif, 1, kAll, firstFrames(200),
     std::vector<int>(200, 0), wideRunsShown},
    {"long_and_tall_frames_are_clipped_at_each_edge", offEdgeRunsGif, 1, kAll, firstFrames(4),
     std::vector<int>(4, 0), offEdgeRunsShown},
    {"interlaced_rows_off_the_screen_are_dropped",
     overhangingGif,
     1,
     kAll,
     {0, 1},
     {0, 0},
     overhangingShown},
};

class GifFramesTest : public testing::TestWithParam<FramesCase> {};

TEST_P(GifFramesTest, framesAreComposedAsShown) {
    const FramesCase &row = GetParam();
    ReadingOptions options;
    options.firstFrame = row.firstFrame;
    options.lastFrame = row.lastFrame;
    DecodedPicture decoded;
    PictureError error;
    ASSERT_TRUE(readPicture(row.file(), options, &decoded, &error))
        << static_cast<int>(error.kind) << " " << error.decoderReason;
    EXPECT_EQ(decoded.format, PictureFormat::gif);
    const std::vector<RgbaPicture> own = row.ownFrames ? row.ownFrames() : disposalsFrames();
    EXPECT_EQ(decoded.frameCount, row.ownFrames ? own.size() : disposalsFrames().size());
    ASSERT_EQ(decoded.frames.size(), row.expectedFrames.size());
    for (std::size_t i = 0; i < decoded.frames.size(); ++i) {
        const RgbaPicture &expected = own[row.expectedFrames[i]];
        const RgbaPicture &got = decoded.frames[i].picture;
        EXPECT_EQ(got.width, expected.width) << "frame " << i;
        EXPECT_EQ(got.height, expected.height) << "frame " << i;
        EXPECT_EQ(got.pixels, expected.pixels) << "frame " << i;
        EXPECT_EQ(decoded.frames[i].delay, row.expectedDelays[i]) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Gif, GifFramesTest, testing::ValuesIn(kFramesCases), nameOfRow);

struct GifErrorCase {
    const char *name;
    std::string file;
    ReadingOptions options;
    PictureError expected;
};

void PrintTo(const GifErrorCase &row, std::ostream *out) {
    *out << row.name;
}

ReadingOptions withLimits(std::uint64_t maxPixels, std::uint64_t maxFramePixels) {
    ReadingOptions options;
    options.maxPixels = maxPixels;
    options.maxFramePixels = maxFramePixels;
    return options;
}

PictureError expectedError(PictureFailure kind, std::uint64_t width = 0, std::uint64_t height = 0,
                           std::uint64_t limit = 0, std::uint64_t frames = 0) {
    PictureError error = pictureError(kind, PictureFormat::gif);
    error.width = width;
    error.height = height;
    error.limit = limit;
    error.frames = frames;
    return error;
}

std::string withoutLastByte(std::string file) {
    file.pop_back();
    return file;
}

std::vector<GifErrorCase> gifErrorCases() {
    const std::string whole = disposalsGif();
    // The first frame's image data starts after the header (13 bytes), the
    // table (12), the control block (8) and the descriptor (10).
    const std::size_t firstData = 13 + 12 + 8 + 10;
    return {
        {"no_frames", gifFile(4, 3, kPalette, {}), {}, expectedError(PictureFailure::noFrames)},
        {"cut_inside_the_first_frame",
         whole.substr(0, firstData + 6),
         {},
         expectedError(PictureFailure::truncated)},
        {"cut_inside_the_global_table",
         whole.substr(0, 20),
         {},
         expectedError(PictureFailure::truncated)},
        {"cut_inside_the_screen_descriptor",
         whole.substr(0, 9),
         {},
         expectedError(PictureFailure::truncated)},
        // Without its trailer and the last frame's block terminator before
        // it: the frame is not whole.
        {"cut_before_the_last_frames_terminator",
         withoutLastByte(gifFile(4, 3, kPalette, {{0, 0, 1, 1, {R}}}, false)),
         {},
         expectedError(PictureFailure::truncated)},
        {"screen_over_the_limit",
         gifFile(65535, 65535, kPalette, {}),
         {},
         expectedError(PictureFailure::tooManyPixels, 65535, 65535, kDefaultMaxPixels)},
        {"screen_one_over_a_low_limit", whole, withLimits(11, 1000),
         expectedError(PictureFailure::tooManyPixels, 4, 3, 11)},
        {"frame_rectangle_over_the_limit", gifFile(4, 3, kPalette, {{0, 0, 20, 1, {}}}),
         withLimits(19, 1000), expectedError(PictureFailure::tooManyPixels, 20, 1, 19)},
        {"frames_kept_over_their_limit", whole, withLimits(12, 35),
         expectedError(PictureFailure::framesTooLarge, 4, 3, 35, 3)},
        {"a_frame_without_colours",
         gifFile(1, 1, {}, {{0, 0, 1, 1, {0}}}),
         {},
         pictureError(PictureFailure::damaged, PictureFormat::gif, "a frame without colours")},
        {"a_screen_of_no_pixels",
         gifFile(0, 3, kPalette, {{0, 0, 1, 1, {R}}}),
         {},
         pictureError(PictureFailure::damaged, PictureFormat::gif, "a screen of no pixels")},
    };
}

class GifErrorTest : public testing::TestWithParam<GifErrorCase> {};

TEST_P(GifErrorTest, refusedWithItsKind) {
    const GifErrorCase &row = GetParam();
    DecodedPicture decoded;
    PictureError error;
    EXPECT_FALSE(readPicture(row.file, row.options, &decoded, &error));
    EXPECT_EQ(error.kind, row.expected.kind) << error.decoderReason;
    EXPECT_EQ(error, row.expected);
    EXPECT_TRUE(decoded.frames.empty());
}

INSTANTIATE_TEST_SUITE_P(Gif, GifErrorTest, testing::ValuesIn(gifErrorCases()), nameOfRow);

// The frames' limit counts only the frames kept: the same file fits with
// the first one left out.
TEST(GifFrameLimit, countsOnlyTheFramesKept) {
    ReadingOptions options = withLimits(12, 36);
    options.firstFrame = 2;
    DecodedPicture decoded;
    ASSERT_TRUE(readPicture(disposalsGif(), options, &decoded, nullptr));
    EXPECT_EQ(decoded.frames.size(), 3u);
}

struct TrailerCase {
    const char *name;
    std::string file;
    std::size_t expectedFrames;
    bool expectedTrailerMissing;
};

void PrintTo(const TrailerCase &row, std::ostream *out) {
    *out << row.name;
}

std::vector<TrailerCase> trailerCases() {
    return {
        {"one_frame_with_its_trailer", gifFile(4, 3, kPalette, {{0, 0, 1, 1, {R}}}), 1, false},
        {"one_frame_without_its_trailer", gifFile(4, 3, kPalette, {{0, 0, 1, 1, {R}}}, false), 1,
         true},
        {"four_frames_without_their_trailer", withoutLastByte(disposalsGif()), 4, true},
    };
}

class GifTrailerTest : public testing::TestWithParam<TrailerCase> {};

// Browsers and Pillow show a GIF whose frames are whole without its last
// byte; the reader does too, and says the trailer is missing.
TEST_P(GifTrailerTest, wholeFramesAreReadWithoutTheTrailer) {
    const TrailerCase &row = GetParam();
    DecodedPicture decoded;
    PictureError error;
    ASSERT_TRUE(readPicture(row.file, {}, &decoded, &error)) << error.decoderReason;
    EXPECT_EQ(decoded.frames.size(), row.expectedFrames);
    EXPECT_EQ(decoded.trailerMissing, row.expectedTrailerMissing);
}

INSTANTIATE_TEST_SUITE_P(Gif, GifTrailerTest, testing::ValuesIn(trailerCases()), nameOfRow);

} // namespace
