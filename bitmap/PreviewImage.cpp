/*
 * Draws lines of glyphs, each a label beside a coloured panel of cells, into an RGB buffer and
 * encodes that as a PNG in memory. previewPng first measures the lines, which also checks each
 * glyph's pixel count, then turns the largest extents into an overflow-checked image size, and
 * only then allocates the Canvas. The canvas checks no bounds itself, so drawing relies on those
 * earlier steps. Later fills overwrite earlier ones, hence the order: background, panels, glyphs,
 * display edge.
 */
#include "bitmap/PreviewImage.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

// stb_image_write: one header with its own deflate, so that the Windows build
// needs no PNG library. Its functions stay private to this file.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace {

struct Colour {
    std::uint8_t r, g, b;
};

constexpr Colour kBackground{0xE8, 0xE8, 0xE4};
constexpr Colour kLabelLit{0x4A, 0x4A, 0x4A};
constexpr Colour kPanel{0x9B, 0xBC, 0x0F};
constexpr Colour kCellLit{0x1E, 0x2A, 0x14};
constexpr Colour kEdge{0xE0, 0x20, 0x20};

// Sizes come from the caller's fonts and scale: every product and sum is checked.
bool multiply(std::size_t a, std::size_t b, std::size_t &product) {
    // Dividing the maximum by b finds the overflow without causing it; a zero b is let through,
    // since the product is then 0.
    if (b != 0 && a > std::numeric_limits<std::size_t>::max() / b) {
        return false;
    }
    product = a * b;
    return true;
}

// The operands are taken by value, so the result may be written back into one of them, as the
// running sums below do.
bool add(std::size_t a, std::size_t b, std::size_t &sum) {
    if (a > std::numeric_limits<std::size_t>::max() - b) {
        return false;
    }
    sum = a + b;
    return true;
}

// Returns false in every case, so a caller can report and leave in one statement; a null error
// drops the message.
bool fail(std::string *error, std::string message) {
    if (error != nullptr) {
        *error = std::move(message);
    }
    return false;
}

// The sizes the geometry is built from, in module pixels.
struct Extent {
    std::size_t labelWidth = 0;
    std::size_t cellsWidth = 0;
    // One height for labels and cells of all lines, which gives every row the same pitch.
    std::size_t glyphHeight = 0;
};

// Widens width to this row's total and height to its tallest glyph, keeping larger values from
// earlier rows.
bool measure(const std::vector<PreviewCell> &glyphs, std::size_t &width, std::size_t &height,
             std::string *error) {
    std::size_t sum = 0;
    for (const PreviewCell &glyph : glyphs) {
        std::size_t pixels = 0;
        // Canvas::glyphs indexes lit by width and height, so a mismatch here would become a read
        // out of range there.
        if (!multiply(glyph.width, glyph.height, pixels) || pixels != glyph.lit.size()) {
            return fail(error, "a glyph of " + std::to_string(glyph.width) + " x " +
                                   std::to_string(glyph.height) + " pixels has " +
                                   std::to_string(glyph.lit.size()) + " pixel values");
        }
        if (!add(sum, glyph.width, sum)) {
            return fail(error, "the preview would be too large");
        }
        height = std::max(height, glyph.height);
    }
    width = std::max(width, sum);
    return true;
}

class Canvas {
public:
    Canvas(std::size_t columns, std::size_t rows)
        : width(columns), height(rows), rgb(columns * rows * 3) {}

    // The rectangle must lie inside the canvas: a column past the right edge would land in the
    // next row, and a row past the bottom outside the buffer.
    void fill(std::size_t left, std::size_t top, std::size_t w, std::size_t h, Colour colour) {
        for (std::size_t y = top; y < top + h; ++y) {
            for (std::size_t x = left; x < left + w; ++x) {
                std::uint8_t *pixel = &rgb[(y * width + x) * 3];
                pixel[0] = colour.r;
                pixel[1] = colour.g;
                pixel[2] = colour.b;
            }
        }
    }

    // Glyphs side by side from (left, top); each lit module pixel a dot of
    // `dot` screen pixels at the top-left of its square of `scale`.
    void glyphs(const std::vector<PreviewCell> &row, std::size_t left, std::size_t top,
                std::size_t scale, std::size_t dot, Colour lit) {
        for (const PreviewCell &glyph : row) {
            for (std::size_t y = 0; y < glyph.height; ++y) {
                for (std::size_t x = 0; x < glyph.width; ++x) {
                    if (glyph.lit[y * glyph.width + x] != 0) {
                        fill(left + x * scale, top + y * scale, dot, dot, lit);
                    }
                }
            }
            left += glyph.width * scale;
        }
    }

    bool png(std::string &bytes) const {
        bytes.clear();
        // The lambda captures nothing, so it converts to the plain function pointer stb takes; the
        // string travels as the context. It appends because the data may come in several pieces.
        const auto append = [](void *context, void *data, int size) {
            static_cast<std::string *>(context)->append(static_cast<const char *>(data),
                                                        static_cast<std::size_t>(size));
        };
        return stbi_write_png_to_func(append, &bytes, static_cast<int>(width),
                                      static_cast<int>(height), 3, rgb.data(),
                                      static_cast<int>(width * 3)) != 0;
    }

private:
    std::size_t width;
    std::size_t height;
    std::vector<std::uint8_t> rgb;
};

} // namespace

bool previewPng(const std::vector<PreviewLine> &lines, const PreviewStyle &style, std::string &png,
                std::string *error) {
    png.clear();
    const std::size_t s = style.scale;
    if (s == 0) {
        return fail(error, "the preview's scale must be at least 1");
    }
    Extent extent;
    for (const PreviewLine &line : lines) {
        if (!measure(line.label, extent.labelWidth, extent.glyphHeight, error) ||
            !measure(line.cells, extent.cellsWidth, extent.glyphHeight, error)) {
            return false;
        }
    }

    // (L + C + 10)s by (n(G + 6) + 2)s, as the header lays out.
    std::size_t width = 0;
    std::size_t rowPitch = 0;
    std::size_t height = 0;
    // The terms are summed in module pixels and scaled last; rowPitch is scaled after height has
    // used it. With L = 20, C = 50, G = 8, two lines and s = 4, the image is 80 x 4 = 320 by (2 x
    // 14 + 2) x 4 = 120, and rowPitch ends as 56.
    const bool fits = add(extent.labelWidth, extent.cellsWidth, width) && add(width, 10, width) &&
                      multiply(width, s, width) && add(extent.glyphHeight, 6, rowPitch) &&
                      multiply(rowPitch, lines.size(), height) && add(height, 2, height) &&
                      multiply(height, s, height) && multiply(rowPitch, s, rowPitch);
    if (!fits) {
        return fail(error, "the preview would be too large");
    }
    // The sides are compared first, so the area is multiplied only once both are within their
    // limit.
    if (width > kMaxPreviewSide || height > kMaxPreviewSide || width * height > kMaxPreviewPixels) {
        return fail(error, "the preview would be " + std::to_string(width) + " x " +
                               std::to_string(height) + " pixels, more than " +
                               std::to_string(kMaxPreviewSide) + " on a side or " +
                               std::to_string(kMaxPreviewPixels) + " in all");
    }

    const std::size_t margin = 2 * s;
    // From scale 3 up, a strip of panel colour one screen pixel wide separates the dots: at scale
    // 4 a dot is 3 x 3. Below that the dots touch, as at scale 1 a gap would leave nothing to
    // draw.
    const std::size_t gap = s >= 3 ? 1 : 0;
    const std::size_t panelLeft = extent.labelWidth * s + 2 * margin;
    Canvas canvas(width, height);
    canvas.fill(0, 0, width, height, kBackground);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t top = margin + i * rowPitch;
        canvas.fill(panelLeft, top, extent.cellsWidth * s + 2 * margin,
                    extent.glyphHeight * s + 2 * margin, kPanel);
        canvas.glyphs(lines[i].label, margin, top + margin, s, s, kLabelLit);
        canvas.glyphs(lines[i].cells, panelLeft + margin, top + margin, s, s - gap, kCellLit);
    }
    // The edge may stand up to one module pixel past the widest cells, which is still inside the
    // panel's margin of two. Without lines the height is only 2s, and height - 2 * margin would
    // wrap around.
    if (style.displayWidth && *style.displayWidth <= extent.cellsWidth + 1 && !lines.empty()) {
        canvas.fill(panelLeft + margin + *style.displayWidth * s, margin, 1, height - 2 * margin,
                    kEdge);
    }
    if (!canvas.png(png)) {
        png.clear();
        return fail(error, "the preview could not be encoded as PNG");
    }
    return true;
}
