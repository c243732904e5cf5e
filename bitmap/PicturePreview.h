#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Pictures as the module shows them, on a PNG for a person to look at: one
// entry below another, each under its label, an animation's frames in a grid
// of rows, a mask beside its picture. The caller gives each picture's pixels
// already in the panel's colours (images/ShownPicture.h).
//
// Geometry, in screen pixels, with s = scale. A label is drawn in the label
// font (bitmap/LabelFont.h), each font pixel 2 x 2, so a character is 10 x 14.
// - An entry's label stands at (8, y + 4) and its grid at (8, y + 22); the
//   next entry starts 8 pixels below the grid; the first at y = 0, and 8
//   pixels after the last end the image. The image is 16 pixels wider than
//   its widest label or grid.
// - A grid is cells 8 pixels apart, left to right, then top to bottom; a
//   picture has one cell, an animation one a frame, in their order. Each
//   cell is W x (H + head): W the widest of its frame with mask (w s, or
//   2 w s + 8 with a mask) and of its labels, H = h s the tallest frame's,
//   head 18 above the frame for an animation or a masked picture (its labels
//   at the cell's top), 0 otherwise.
// - A frame stands at (cell x, cell y + head), its mask 8 pixels to its
//   right; over a frame of an animation its number and delay ("3: 80 ms"),
//   over a mask "mask".
// - An animation of n frames has c = ceil(sqrt(n)) columns, fewer while its
//   rows would be wider than kPreviewGridWidth (one at least), and
//   ceil(n / c) rows.
// - Colours: the background #E8E8E4, a label's pixels #4A4A4A.
struct PreviewFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // width * height * 3
    std::vector<std::uint8_t> mask; // none, or width * height * 3: the mask as shown
    std::size_t number = 1;         // counted from 1, as its file counts them
    unsigned long delayMs = 0;
};

struct PreviewPicture {
    std::string label;
    bool animated = false;
    std::vector<PreviewFrame> frames;
};

inline constexpr std::size_t kMaxPicturePreviewSide = 1'000'000;
inline constexpr std::size_t kMaxPicturePreviewPixels = std::size_t{1} << 26;
inline constexpr std::size_t kPreviewGridWidth = 1024;

// The columns of an animation's grid of `frames` cells, each `cellWidth` wide.
std::size_t previewGridColumns(std::size_t frames, std::size_t cellWidth);

// The PNG's bytes; false with a message when the image would be too large,
// a picture's pixels do not match its size, or encoding failed.
bool picturePreviewPng(const std::vector<PreviewPicture> &pictures, std::size_t scale,
                       std::string &png, std::string *error);

// A picture's pixels as a PNG of its own, unscaled: `channels` 3 (RGB) or 4
// (RGBA) a pixel, rows from the top. False when encoding failed.
bool picturePng(int width, int height, int channels, const std::vector<std::uint8_t> &pixels,
                std::string &png);
