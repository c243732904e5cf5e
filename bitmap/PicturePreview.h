#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Pictures as a colour module shows them, one below another, each under its
// label, on a PNG for a person to look at.
//
// Geometry, in screen pixels, with s = scale: a label is its characters in a
// 3 x 5 pixel font, each font pixel 2 x 2, 8 pixels a character (a column of
// space after each); a picture is its pixels as s x s squares. Each entry is
// its label at (8, y + 4) and its picture at (8, y + 18), and the next entry
// starts 8 pixels below the picture; the first at y = 0, and 8 pixels after
// the last end the image. The image is 16 pixels wider than its widest label
// or picture. Colours: the background #E8E8E4, a label's pixels #4A4A4A.
// Letters show in capitals; a character the font lacks shows as '?'.
struct PreviewPicture {
    std::string label;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb; // width * height * 3
};

inline constexpr std::size_t kMaxPicturePreviewSide = 1'000'000;
inline constexpr std::size_t kMaxPicturePreviewPixels = std::size_t{1} << 26;

// The PNG's bytes; false with a message when the image would be too large,
// a picture's pixels do not match its size, or encoding failed.
bool picturePreviewPng(const std::vector<PreviewPicture> &pictures, std::size_t scale,
                       std::string &png, std::string *error);
