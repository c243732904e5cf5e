#pragma once

#include "bitmap/Layout.h"
#include "bitmap/Panel.h"

#include <cstddef>
#include <optional>
#include <string>

// What the jobs that pack pixels give besides their C file, and their limits.
struct BitmapOutputs {
    // The C file's text, which the console programs always write; without
    // it only the header and the other outputs.
    bool cFile = true;
    // The bytes alone.
    bool binary = false;
    // The pixels as the display shows them, as a PNG.
    bool preview = false;
    std::size_t previewScale = 4;
    // The display the preview's mono pixels are lit on.
    Panel panel = Panel::lcd;
    // What messages call the preview: its file.
    std::string previewName;
    // The most bytes the data may come to, and the display's width and height.
    std::optional<std::size_t> maxBytes;
    std::optional<std::size_t> maxWidth;
    std::optional<std::size_t> maxHeight;
    // Each glyph's or picture's drawing in a comment above its bytes.
    bool pictures = true;
};

// The layout as a C file's head names it: "rows, msb first, a lit pixel is 1".
std::string layoutText(const Layout &layout);
