/*
 * Draws pictures and animation frames as labelled grids of enlarged pixels on one sheet, and
 * encodes the sheet as a PNG in memory. It works in two passes: the first measures each picture
 * into a Grid and checks the limits, the second allocates the Image and draws from those same
 * Grids. Image writes without bounds checks, so a change to where something is drawn needs the
 * same change in the measuring. A separate function encodes a caller's pixels as they are.
 */
#include "bitmap/PicturePreview.h"

#include "bitmap/LabelFont.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace {

constexpr std::size_t kMargin = 8;
constexpr std::size_t kGap = 8;
constexpr std::size_t kLabelTop = 4;
// Measured from the top of a picture's block. The label starts at 4, which leaves it 18 screen
// pixels, or 9 rows of font dots.
constexpr std::size_t kGridTop = 22;
// Each font dot is a 2 x 2 square, whatever the preview's scale.
constexpr std::size_t kFontPixel = 2;
constexpr std::size_t kCharacterWidth = kLabelCellWidth * kFontPixel;
// The strip above a cell's pixels: one enlarged line of label and 4 screen pixels of space.
constexpr std::size_t kCellHead = kLabelCellHeight * kFontPixel + 4;
constexpr std::array<std::uint8_t, 3> kBackground{0xE8, 0xE8, 0xE4};
constexpr std::array<std::uint8_t, 3> kLabel{0x4A, 0x4A, 0x4A};
constexpr std::string_view kMaskLabel = "mask";

// Appended piece by piece: MinGW's g++ 12 warns falsely of overlaps in
// chains of +.
std::string frameLabel(const PreviewFrame &frame) {
    std::string label = std::to_string(frame.number);
    label += ": ";
    label += std::to_string(frame.delayMs);
    label += " ms";
    return label;
}

// Has to agree with Image::label, which moves one character width on for each character, or a
// label would outgrow the room measured for it.
std::size_t labelWidth(std::string_view label) {
    return labelCells(label) * kCharacterWidth;
}

// One entry's grid, in screen pixels.
struct Grid {
    std::size_t pictureWidth = 0; // w s
    std::size_t pictureHeight = 0;
    // One frame with a mask is enough to give every cell room for one, so that the columns line
    // up.
    bool masked = false;
    std::size_t head = 0;
    std::size_t cellWidth = 0;
    std::size_t cellHeight = 0;
    std::size_t columns = 1;
    std::size_t rows = 0;
    std::size_t width = 0;
    std::size_t height = 0;
};

// Expects a fresh grid, because the sizes only grow from what it holds. On false, error has the
// reason and grid may be half filled.
bool gridOf(const PreviewPicture &picture, std::size_t scale, Grid &grid, std::string *error) {
    for (const PreviewFrame &frame : picture.frames) {
        const auto w = static_cast<std::size_t>(std::max(frame.width, 0));
        const auto h = static_cast<std::size_t>(std::max(frame.height, 0));
        if (frame.rgb.size() != w * h * 3 ||
            (!frame.mask.empty() && frame.mask.size() != w * h * 3)) {
            *error = "a picture's pixels do not match its size";
            return false;
        }
        // Comes before the products with scale below, so that both factors are bounded by then.
        if (w > kMaxPicturePreviewSide || h > kMaxPicturePreviewSide) {
            *error = "the preview would be too large";
            return false;
        }
        // The largest frame sets the cell for all; a smaller one leaves background to its right
        // and below.
        grid.pictureWidth = std::max(grid.pictureWidth, w * scale);
        grid.pictureHeight = std::max(grid.pictureHeight, h * scale);
        grid.masked = grid.masked || !frame.mask.empty();
    }
    grid.head = picture.animated || grid.masked ? kCellHead : 0;
    grid.cellWidth = grid.masked ? 2 * grid.pictureWidth + kGap : grid.pictureWidth;
    if (grid.masked) {
        // The word starts at the mask's left edge, so beside a very narrow picture it, and not the
        // mask, decides the width.
        grid.cellWidth =
            std::max(grid.cellWidth, grid.pictureWidth + kGap + labelWidth(kMaskLabel));
    }
    if (picture.animated) {
        for (const PreviewFrame &frame : picture.frames) {
            grid.cellWidth = std::max(grid.cellWidth, labelWidth(frameLabel(frame)));
        }
    }
    grid.cellHeight = grid.head + grid.pictureHeight;
    const std::size_t n = picture.frames.size();
    grid.columns = previewGridColumns(n, grid.cellWidth);
    // Rounds up: 7 frames in 3 columns take (7 + 2) / 3 = 3 rows, and no frames take 0.
    grid.rows = (n + grid.columns - 1) / grid.columns;
    if (grid.rows > kMaxPicturePreviewSide) {
        *error = "the preview would be too large";
        return false;
    }
    grid.width = grid.columns * grid.cellWidth + (grid.columns - 1) * kGap;
    // Gaps lie only between rows. Without the test for 0, rows - 1 would wrap round to a huge
    // number; columns needs no such test, being at least 1.
    grid.height = grid.rows == 0 ? 0 : grid.rows * grid.cellHeight + (grid.rows - 1) * kGap;
    if (grid.width > kMaxPicturePreviewSide || grid.height > kMaxPicturePreviewSide) {
        *error = "the preview would be too large";
        return false;
    }
    return true;
}

class Image {
public:
    // Everything starts as background, so margins, gaps and empty cells are never drawn.
    Image(std::size_t columns, std::size_t rows) : width(columns), pixels(columns * rows * 3) {
        for (std::size_t i = 0; i < columns * rows; ++i) {
            std::copy(kBackground.begin(), kBackground.end(),
                      pixels.begin() + static_cast<long>(i * 3));
        }
    }

    // x and y must lie inside the image: an x too large lands in a later row, or past the end of
    // pixels. colour points to 3 bytes.
    void put(std::size_t x, std::size_t y, const std::uint8_t *colour) {
        std::copy_n(colour, 3, pixels.begin() + static_cast<long>((y * width + x) * 3));
    }

    // Draws only the lit dots, over whatever is there, and neither wraps nor clips: the caller has
    // to have made room.
    void label(std::string_view text, std::size_t left, std::size_t top) {
        std::size_t k = 0;
        forEachLabelCharacter(text, [&](char32_t c) {
            const LabelGlyph glyph = labelGlyphOf(c);
            for (std::size_t y = 0; y < glyph.size(); ++y) {
                for (std::size_t x = 0; x < kLabelCellWidth; ++x) {
                    // The leftmost dot is bit kLabelCellWidth - 1 of the row. The shift binds
                    // tighter than &, so the dot is moved down before it is singled out.
                    if ((glyph[y] >> (kLabelCellWidth - 1 - x) & 1) == 0) {
                        continue;
                    }
                    const std::size_t x0 = left + k * kCharacterWidth + x * kFontPixel;
                    for (std::size_t dy = 0; dy < kFontPixel; ++dy) {
                        for (std::size_t dx = 0; dx < kFontPixel; ++dx) {
                            put(x0 + dx, top + y * kFontPixel + dy, kLabel.data());
                        }
                    }
                }
            }
            ++k;
        });
    }

    // The w x h pixels as s x s squares from (left, top).
    void picture(const std::vector<std::uint8_t> &rgb, std::size_t w, std::size_t h,
                 std::size_t scale, std::size_t left, std::size_t top) {
        for (std::size_t y = 0; y < h * scale; ++y) {
            for (std::size_t x = 0; x < w * scale; ++x) {
                // Divides back from screen to source: at scale 3, screen columns 3 to 5 all read
                // source column 1.
                put(left + x, top + y, &rgb[((y / scale) * w + x / scale) * 3]);
            }
        }
    }

    // height must be the rows given to the constructor, as the encoder reads that many rows of
    // width * 3 bytes. The PNG is appended to bytes, so the caller empties it first.
    bool png(std::size_t height, std::string &bytes) const {
        const auto append = [](void *context, void *data, int size) {
            static_cast<std::string *>(context)->append(static_cast<const char *>(data),
                                                        static_cast<std::size_t>(size));
        };
        return stbi_write_png_to_func(append, &bytes, static_cast<int>(width),
                                      static_cast<int>(height), 3, pixels.data(),
                                      static_cast<int>(width * 3)) != 0;
    }

private:
    std::size_t width;
    std::vector<std::uint8_t> pixels;
};

} // namespace

// Starts from a grid about as many columns as rows and drops columns until it fits
// kPreviewGridWidth: 10 frames start at 4 columns. A single cell wider than that still gets its
// column.
std::size_t previewGridColumns(std::size_t frames, std::size_t cellWidth) {
    auto columns = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(frames))));
    while (columns > 1 && columns * cellWidth + (columns - 1) * kGap > kPreviewGridWidth) {
        --columns;
    }
    // No frames give a root of 0; the 1 returned instead keeps gridOf from dividing by zero.
    return std::max<std::size_t>(columns, 1);
}

// error must point to a string; it is written only on failure. A failed check leaves png as it
// was.
bool picturePreviewPng(const std::vector<PreviewPicture> &pictures, std::size_t scale,
                       std::string &png, std::string *error) {
    if (scale == 0 || scale > kMaxPicturePreviewSide) {
        *error = "the preview's scale must be 1 or more";
        return false;
    }
    std::vector<Grid> grids(pictures.size());
    std::size_t width = 0;
    std::size_t height = 0;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const PreviewPicture &picture = pictures[i];
        if (picture.label.size() > kMaxPicturePreviewSide) {
            *error = "the preview would be too large";
            return false;
        }
        if (!gridOf(picture, scale, grids[i], error)) {
            return false;
        }
        // The pictures stand one below another, so the widest grid or label sets the width while
        // the heights add up.
        width = std::max({width, grids[i].width, labelWidth(picture.label)});
        height += kGridTop + grids[i].height + kMargin;
        if (width > kMaxPicturePreviewSide || height > kMaxPicturePreviewSide) {
            *error = "the preview would be too large";
            return false;
        }
    }
    // Each block already ends in a margin, so one more closes the sheet: a single grid 40 high
    // gives 22 + 40 + 8 + 8 = 78.
    width += 2 * kMargin;
    height += kMargin;
    // Two sides within their limits can still multiply to too much, so the area is tested too,
    // before Image allocates 3 bytes a pixel.
    if (width * height > kMaxPicturePreviewPixels) {
        *error = "the preview would be " + std::to_string(width) + "x" + std::to_string(height) +
                 " pixels, more than " + std::to_string(kMaxPicturePreviewPixels) +
                 "; a smaller --preview-scale makes it smaller";
        return false;
    }
    Image image(width, height);
    std::size_t top = 0;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const PreviewPicture &picture = pictures[i];
        const Grid &grid = grids[i];
        image.label(picture.label, kMargin, top + kLabelTop);
        for (std::size_t k = 0; k < picture.frames.size(); ++k) {
            const PreviewFrame &frame = picture.frames[k];
            // Frames fill the grid row by row: with 3 columns, frame k = 4 stands in column 1 of
            // row 1, both counted from 0.
            const std::size_t left = kMargin + k % grid.columns * (grid.cellWidth + kGap);
            const std::size_t cellTop =
                top + kGridTop + k / grid.columns * (grid.cellHeight + kGap);
            const auto w = static_cast<std::size_t>(frame.width);
            const auto h = static_cast<std::size_t>(frame.height);
            if (picture.animated) {
                image.label(frameLabel(frame), left, cellTop);
            }
            image.picture(frame.rgb, w, h, scale, left, cellTop + grid.head);
            if (!frame.mask.empty()) {
                // Placed by the grid's pictureWidth and not the frame's own w, so masks line up
                // below each other. A frame without a mask leaves this half as background.
                const std::size_t maskLeft = left + grid.pictureWidth + kGap;
                image.label(kMaskLabel, maskLeft, cellTop);
                image.picture(frame.mask, w, h, scale, maskLeft, cellTop + grid.head);
            }
        }
        // The same step as in the measuring loop, so the last block ends inside the image.
        top += kGridTop + grid.height + kMargin;
    }
    png.clear();
    if (!image.png(height, png)) {
        *error = "the PNG encoder failed";
        return false;
    }
    return true;
}

// Rows are taken as lying width * channels bytes apart, so pixels must hold height times that; the
// size is not compared here. png loses its old content even when the result is false.
bool picturePng(int width, int height, int channels, const std::vector<std::uint8_t> &pixels,
                std::string &png) {
    const auto append = [](void *context, void *data, int size) {
        static_cast<std::string *>(context)->append(static_cast<const char *>(data),
                                                    static_cast<std::size_t>(size));
    };
    png.clear();
    return stbi_write_png_to_func(append, &png, width, height, channels, pixels.data(),
                                  width * channels) != 0;
}
