/*
 * Draws lines of glyphs, each a label beside its cells, into an RGB picture and encodes it as PNG
 * in memory. glyphPreviewPng measures the glyphs first, lets imageSize turn the extents into
 * checked screen sizes, and only then allocates a Canvas and paints, so the drawing code does no
 * bounds checks of its own. glyphPreviewFits asks imageSize the same question without any glyphs.
 * While stb encodes, its allocations go through the thread's tEncoderMemory, which an
 * EncoderMemory scope must have set beforehand. Failures come back as false with an optional
 * message.
 */
#include "bitmap/GlyphPreview.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory_resource>
#include <new>
#include <utility>

namespace {

// stb's blocks come from a pool of each encoding's own. When one cannot be
// had, std::bad_alloc leaves the encoder, which would write on past a failed
// realloc, and the pool frees what it held: running out of memory is told
// apart from stb's own failures.
thread_local std::pmr::memory_resource *tEncoderMemory = nullptr;

// Sits in front of each block and keeps its requested size, which deallocate needs and stb's free
// does not pass. The alignment pads the head, so the data after it is aligned as malloc's would
// be: with a 16-byte alignment, a request of 100 bytes takes 116.
struct alignas(std::max_align_t) BlockHead {
    std::size_t size;
};

void *encoderAllocate(std::size_t size) {
    void *block = tEncoderMemory->allocate(sizeof(BlockHead) + size, alignof(BlockHead));
    return ::new (block) BlockHead{size} + 1;
}

void encoderFree(void *data) {
    if (data != nullptr) {
        BlockHead *head = static_cast<BlockHead *>(data) - 1;
        tEncoderMemory->deallocate(head, sizeof(BlockHead) + head->size, alignof(BlockHead));
    }
}

// Allocates before it frees: if the allocation throws, the old block still belongs to the pool. A
// null block makes this a plain allocation.
void *encoderReallocate(void *data, std::size_t size) {
    void *moved = encoderAllocate(size);
    if (data != nullptr) {
        // Growing from 100 to 200 bytes copies 100, shrinking from 200 to 100 also copies 100;
        // neither block is overrun.
        std::memcpy(moved, data, std::min(size, (static_cast<BlockHead *>(data) - 1)->size));
        encoderFree(data);
    }
    return moved;
}

} // namespace

// stb_image_write: one header with its own deflate, so that the Windows build
// needs no PNG library. Its functions stay private to this file.
#define STBIW_MALLOC(size) encoderAllocate(static_cast<std::size_t>(size))
#define STBIW_REALLOC(data, size) encoderReallocate(data, static_cast<std::size_t>(size))
// The three macros belong together, since freeing and reallocating read the head that
// encoderAllocate wrote.
#define STBIW_FREE(data) encoderFree(data)
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace {

struct Colour {
    std::uint8_t r, g, b;
};

Colour colourOf(const PanelColour &rgb) {
    return {rgb[0], rgb[1], rgb[2]};
}

// The lit pixels of a label: one colour, no panel's.
constexpr PanelColours kLabelColours{{0x4A, 0x4A, 0x4A}, {0xE8, 0xE8, 0xE4}, {}, 0};

constexpr Colour kBackground{0xE8, 0xE8, 0xE4};
constexpr Colour kEdge{0xE0, 0x20, 0x20};

// Sizes come from the caller's fonts and scale: every product and sum is checked.
bool multiply(std::size_t a, std::size_t b, std::size_t &product) {
    // Dividing the limit tests the product without forming it; a zero b is let through first, as
    // it cannot be divided by.
    if (b != 0 && a > std::numeric_limits<std::size_t>::max() / b) {
        return false;
    }
    product = a * b;
    return true;
}

// The operands are taken by value, so the result may be written over one of them, as in add(width,
// 10, width).
bool add(std::size_t a, std::size_t b, std::size_t &sum) {
    if (a > std::numeric_limits<std::size_t>::max() - b) {
        return false;
    }
    sum = a + b;
    return true;
}

// Returns false so that a caller can report and leave in one statement; a null error drops the
// message.
bool fail(std::string *error, std::string message) {
    if (error != nullptr) {
        *error = std::move(message);
    }
    return false;
}

// Raises width and height to what this row needs and never lowers them, so calls can be chained
// over many rows: glyphs 8 and 16 wide give 24, and a later row of 20 leaves 24. The pointers must
// not be null.
bool measure(const std::vector<const PixelGrid *> &glyphs, std::size_t &width, std::size_t &height,
             std::string *error) {
    std::size_t sum = 0;
    for (const PixelGrid *glyph : glyphs) {
        std::size_t pixels = 0;
        // Canvas::glyphs indexes the pixels by width and height alone, so a grid whose count
        // disagrees has to be refused here.
        if (glyph->width < 0 || glyph->height < 0 ||
            !multiply(static_cast<std::size_t>(glyph->width),
                      static_cast<std::size_t>(glyph->height), pixels) ||
            pixels != glyph->pixels.size()) {
            return fail(error, "a glyph of " + std::to_string(glyph->width) + " x " +
                                   std::to_string(glyph->height) + " pixels has " +
                                   std::to_string(glyph->pixels.size()) + " pixel values");
        }
        if (!add(sum, static_cast<std::size_t>(glyph->width), sum)) {
            return fail(error, "the preview would be too large");
        }
        height = std::max(height, static_cast<std::size_t>(glyph->height));
    }
    width = std::max(width, sum);
    return true;
}

// The image in screen pixels, and the distance from one line's row to the next.
struct ImageSize {
    std::size_t width = 0;
    std::size_t height = 0;
    std::size_t rowPitch = 0;
};

// C widened to the display when the rows are the display's width.
GlyphPreviewExtent shownExtent(GlyphPreviewExtent extent, const GlyphPreviewStyle &style) {
    if (style.rowsAsWideAsTheDisplay && style.displayWidth) {
        extent.cellsWidth = std::max(extent.cellsWidth, *style.displayWidth);
    }
    return extent;
}

bool imageSize(const GlyphPreviewExtent &shown, const GlyphPreviewStyle &style, ImageSize &size,
               std::string *error) {
    const GlyphPreviewExtent extent = shownExtent(shown, style);
    const std::size_t s = style.scale;
    if (s == 0) {
        return fail(error, "the preview's scale must be at least 1");
    }
    // (L + C + 10)s by (n(G + 6) + 2)s, as the header lays out.
    std::size_t width = 0;
    std::size_t rowPitch = 0;
    std::size_t height = 0;
    // For labels 32 wide, cells 128 wide, glyphs 16 high, two lines and scale 4: width (32 + 128 +
    // 10) * 4 = 680, height (2 * 22 + 2) * 4 = 184, pitch 22 * 4 = 88. The pitch is scaled last
    // because the height is built from the unscaled one.
    const bool fits = add(extent.labelWidth, extent.cellsWidth, width) && add(width, 10, width) &&
                      multiply(width, s, width) && add(extent.glyphHeight, 6, rowPitch) &&
                      multiply(rowPitch, extent.lines, height) && add(height, 2, height) &&
                      multiply(height, s, height) && multiply(rowPitch, s, rowPitch);
    if (!fits) {
        return fail(error, "the preview would be too large");
    }
    // The sides are tested first, so the product is only formed from sides within the limit.
    if (width > kMaxPreviewSide || height > kMaxPreviewSide || width * height > kMaxPreviewPixels) {
        return fail(error, "the preview would be " + std::to_string(width) + " x " +
                               std::to_string(height) + " pixels, more than " +
                               std::to_string(kMaxPreviewSide) + " on a side or " +
                               std::to_string(kMaxPreviewPixels) + " in all");
    }
    size = {width, height, rowPitch};
    return true;
}

// The pool stb allocates from while one image is encoded.
class EncoderMemory {
public:
    // The destructor resets the pointer to null rather than to an earlier pool, so a thread can
    // hold one scope at a time.
    explicit EncoderMemory(std::pmr::memory_resource &memory) { tEncoderMemory = &memory; }
    ~EncoderMemory() { tEncoderMemory = nullptr; }
    EncoderMemory(const EncoderMemory &) = delete;
    EncoderMemory &operator=(const EncoderMemory &) = delete;
};

class Canvas {
public:
    Canvas(std::size_t columns, std::size_t rows)
        : width(columns), height(rows), rgb(columns * rows * 3) {}

    // The rectangle must lie inside the canvas; later fills paint over earlier ones.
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
    // `dot` screen pixels at the top-left of its square of `scale`, in the
    // ink of its row. measure has checked every grid's size.
    void glyphs(const std::vector<const PixelGrid *> &row, std::size_t left, std::size_t top,
                std::size_t scale, std::size_t dot, const PanelColours &colours) {
        for (const PixelGrid *glyph : row) {
            const auto glyphWidth = static_cast<std::size_t>(glyph->width);
            const auto glyphHeight = static_cast<std::size_t>(glyph->height);
            for (std::size_t y = 0; y < glyphHeight; ++y) {
                for (std::size_t x = 0; x < glyphWidth; ++x) {
                    if (glyph->pixels[y * glyphWidth + x] != 0) {
                        // At scale 4 with a dot of 3, pixel (3, 2) of a glyph at (10, 20) fills 3
                        // x 3 from (22, 28), leaving one screen pixel of background to its right
                        // and below.
                        fill(left + x * scale, top + y * scale, dot, dot,
                             colourOf(inkAt(colours, static_cast<int>(y))));
                    }
                }
            }
            left += glyphWidth * scale;
        }
    }

    // Throws std::bad_alloc when memory runs out.
    bool png(std::string &bytes) const {
        bytes.clear();
        const auto append = [](void *context, void *data, int size) {
            static_cast<std::string *>(context)->append(static_cast<const char *>(data),
                                                        static_cast<std::size_t>(size));
        };
        std::pmr::unsynchronized_pool_resource memory;
        // Declared after the pool, so the pointer is cleared before the pool releases its blocks,
        // also when an exception passes through.
        const EncoderMemory scope(memory);
        // stb takes int sizes, so kMaxPreviewSide must stay small enough for width * 3 to fit in
        // one.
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

bool glyphPreviewFits(const GlyphPreviewExtent &extent, const GlyphPreviewStyle &style,
                      std::string *error) {
    ImageSize size;
    return imageSize(extent, style, size, error);
}

// png is emptied at the start and is empty again after every failure handled here.
bool glyphPreviewPng(const std::vector<GlyphPreviewLine> &lines, const GlyphPreviewStyle &style,
                     std::string &png, std::string *error) {
    png.clear();
    const std::size_t s = style.scale;
    if (s == 0) {
        return fail(error, "the preview's scale must be at least 1");
    }
    GlyphPreviewExtent extent{.lines = lines.size()};
    for (const GlyphPreviewLine &line : lines) {
        // Labels and cells share one glyph height, so every line is as tall as the tallest glyph
        // of the whole preview.
        if (!measure(line.label, extent.labelWidth, extent.glyphHeight, error) ||
            !measure(line.cells, extent.cellsWidth, extent.glyphHeight, error)) {
            return false;
        }
    }
    ImageSize size;
    if (!imageSize(extent, style, size, error)) {
        return false;
    }
    // imageSize widened only its own copy; the panels drawn below need the same width as the image
    // was sized for.
    extent = shownExtent(extent, style);

    const std::size_t margin = 2 * s;
    // Below scale 3 the dots touch; at scale 1 a gap would leave a dot of zero and nothing drawn.
    const std::size_t gap = s >= 3 ? 1 : 0;
    const std::size_t panelLeft = extent.labelWidth * s + 2 * margin;
    const PanelColours panel = panelColours(style.panel);
    try {
        Canvas canvas(size.width, size.height);
        canvas.fill(0, 0, size.width, size.height, kBackground);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::size_t top = margin + i * size.rowPitch;
            canvas.fill(panelLeft, top, extent.cellsWidth * s + 2 * margin,
                        extent.glyphHeight * s + 2 * margin, colourOf(panel.background));
            canvas.glyphs(lines[i].label, margin, top + margin, s, s, kLabelColours);
            canvas.glyphs(lines[i].cells, panelLeft + margin, top + margin, s, s - gap, panel);
        }
        // The edge is drawn last, over the panels. For a display 128 wide it appears once the
        // cells reach 127, where it still falls in the panel's right margin. Without lines the
        // image is only 2s high, and the height less two margins would wrap below zero.
        if (style.displayWidth && *style.displayWidth <= extent.cellsWidth + 1 && !lines.empty()) {
            canvas.fill(panelLeft + margin + *style.displayWidth * s, margin, 1,
                        size.height - 2 * margin, kEdge);
        }
        if (!canvas.png(png)) {
            png.clear();
            return fail(error, "the preview could not be encoded as PNG");
        }
    } catch (const std::bad_alloc &) {
        png.clear();
        return fail(error, "out of memory");
    }
    return true;
}
