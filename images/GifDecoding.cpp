#include "images/GifDecoding.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

struct MemoryInput {
    std::string_view bytes;
    std::size_t at = 0;
    bool ranDry = false; // a read asked for more than was left
};

int readInput(GifFileType *gif, GifByteType *into, int count) {
    auto *input = static_cast<MemoryInput *>(gif->UserData);
    const std::size_t wanted = count > 0 ? static_cast<std::size_t>(count) : 0;
    const std::size_t given = std::min(wanted, input->bytes.size() - input->at);
    std::memcpy(into, input->bytes.data() + input->at, given);
    input->at += given;
    input->ranDry = input->ranDry || given < wanted;
    return static_cast<int>(given);
}

struct GifClose {
    void operator()(GifFileType *gif) const { DGifCloseFile(gif, nullptr); }
};

using GifHandle = std::unique_ptr<GifFileType, GifClose>;

bool fail(PictureError *error, PictureError failure) {
    if (error != nullptr) {
        *error = std::move(failure);
    }
    return false;
}

// giflib names a code size over 8 a failed read too, and leaves some
// failed reads unnamed: the file ended early only where the input ran dry.
PictureError giflibFailure(int code, const MemoryInput &input) {
    if (input.ranDry) {
        return pictureError(PictureFailure::truncated, PictureFormat::gif);
    }
    if (code == D_GIF_ERR_NOT_ENOUGH_MEM) {
        return pictureError(PictureFailure::outOfMemory, PictureFormat::gif);
    }
    const char *reason = code != 0 ? GifErrorString(code) : nullptr;
    return pictureError(PictureFailure::damaged, PictureFormat::gif,
                        reason != nullptr ? reason : "unknown");
}

PictureError tooManyPixels(std::uint64_t width, std::uint64_t height, std::uint64_t limit) {
    PictureError failure = pictureError(PictureFailure::tooManyPixels, PictureFormat::gif);
    failure.width = width;
    failure.height = height;
    failure.limit = limit;
    return failure;
}

// The order an interlaced frame's rows come in: every 8th from 0, every
// 8th from 4, every 4th from 2, every 2nd from 1.
std::vector<int> rowOrder(int height, bool interlaced) {
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y) {
            rows.push_back(y);
        }
        return rows;
    }
    constexpr int kStart[] = {0, 4, 2, 1};
    constexpr int kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = kStart[pass]; y < height; y += kStep[pass]) {
            rows.push_back(y);
        }
    }
    return rows;
}

struct Control {
    int disposal = DISPOSAL_UNSPECIFIED;
    int transparent = NO_TRANSPARENT_COLOR;
    int delay = 0;
};

// A frame's rectangle on the canvas, clipped to it.
struct Clip {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class Canvas {
public:
    Canvas(int width, int height)
        : m_width(width), m_height(height),
          m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {}

    std::uint8_t *at(int x, int y) {
        return m_pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                                  static_cast<std::size_t>(x)) *
                                     4;
    }

    std::vector<std::uint8_t> save(const Clip &clip) {
        std::vector<std::uint8_t> saved;
        const std::size_t rowBytes = static_cast<std::size_t>(clip.right - clip.left) * 4;
        saved.reserve(rowBytes * static_cast<std::size_t>(clip.bottom - clip.top));
        for (int y = clip.top; y < clip.bottom; ++y) {
            saved.insert(saved.end(), at(clip.left, y), at(clip.left, y) + rowBytes);
        }
        return saved;
    }

    void restore(const Clip &clip, const std::vector<std::uint8_t> &saved) {
        const std::size_t rowBytes = static_cast<std::size_t>(clip.right - clip.left) * 4;
        const std::uint8_t *from = saved.data();
        for (int y = clip.top; y < clip.bottom; ++y, from += rowBytes) {
            std::memcpy(at(clip.left, y), from, rowBytes);
        }
    }

    void clear(const Clip &clip) {
        const std::size_t rowBytes = static_cast<std::size_t>(clip.right - clip.left) * 4;
        for (int y = clip.top; y < clip.bottom; ++y) {
            std::memset(at(clip.left, y), 0, rowBytes);
        }
    }

    RgbaPicture picture() const { return {m_width, m_height, m_pixels}; }

private:
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_pixels;
};

// The rest of a frame's coded data, for a rectangle of no pixels.
bool skipImageData(GifFileType *gif) {
    int codeSize = 0;
    GifByteType *block = nullptr;
    if (DGifGetCode(gif, &codeSize, &block) == GIF_ERROR) {
        return false;
    }
    while (block != nullptr) {
        if (DGifGetCodeNext(gif, &block) == GIF_ERROR) {
            return false;
        }
    }
    return true;
}

bool readControl(GifFileType *gif, std::optional<Control> &control) {
    int code = 0;
    GifByteType *block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) {
        return false;
    }
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
        GraphicsControlBlock read{};
        if (DGifExtensionToGCB(block[0], block + 1, &read) == GIF_OK) {
            control = Control{read.DisposalMode, read.TransparentColor, read.DelayTime};
        }
    }
    while (block != nullptr) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
            return false;
        }
    }
    return true;
}

} // namespace

bool readGifPicture(std::string_view bytes, const ReadingOptions &options, DecodedPicture *picture,
                    PictureError *error) {
    MemoryInput input{bytes};
    int openError = 0;
    const GifHandle gif(DGifOpen(&input, readInput, &openError));
    if (!gif) {
        return fail(error, giflibFailure(openError, input));
    }
    const int width = gif->SWidth;
    const int height = gif->SHeight;
    const std::uint64_t screenPixels =
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    if (screenPixels > options.maxPixels) {
        return fail(error, tooManyPixels(static_cast<std::uint64_t>(width),
                                         static_cast<std::uint64_t>(height), options.maxPixels));
    }
    if (screenPixels == 0) {
        return fail(error, pictureError(PictureFailure::damaged, PictureFormat::gif,
                                        "a screen of no pixels"));
    }

    DecodedPicture decoded;
    decoded.format = PictureFormat::gif;
    Canvas canvas(width, height);
    std::optional<Control> control;
    std::size_t frame = 0;
    for (;;) {
        if (input.at == bytes.size() && frame > 0) {
            decoded.trailerMissing = true;
            break;
        }
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) {
            return fail(error, giflibFailure(gif->Error, input));
        }
        if (record == TERMINATE_RECORD_TYPE) {
            break;
        }
        if (record == EXTENSION_RECORD_TYPE) {
            if (!readControl(gif.get(), control)) {
                return fail(error, giflibFailure(gif->Error, input));
            }
            continue;
        }
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR) {
            return fail(error, giflibFailure(gif->Error, input));
        }
        const GifImageDesc &image = gif->Image;
        if (static_cast<std::uint64_t>(image.Width) * static_cast<std::uint64_t>(image.Height) >
            options.maxPixels) {
            return fail(error,
                        tooManyPixels(static_cast<std::uint64_t>(image.Width),
                                      static_cast<std::uint64_t>(image.Height), options.maxPixels));
        }
        const ColorMapObject *colours = image.ColorMap != nullptr ? image.ColorMap : gif->SColorMap;
        if (colours == nullptr) {
            return fail(error, pictureError(PictureFailure::damaged, PictureFormat::gif,
                                            "a frame without colours"));
        }
        ++frame;
        const bool kept = frame >= options.firstFrame && frame <= options.lastFrame;
        if (kept && (decoded.frames.size() + 1) * screenPixels > options.maxFramePixels) {
            PictureError failure = pictureError(PictureFailure::framesTooLarge, PictureFormat::gif);
            failure.width = static_cast<std::uint64_t>(width);
            failure.height = static_cast<std::uint64_t>(height);
            failure.frames = decoded.frames.size() + 1;
            failure.limit = options.maxFramePixels;
            return fail(error, std::move(failure));
        }
        const Control shown = control.value_or(Control{});
        control.reset();

        const Clip clip{std::min(image.Left, width), std::min(image.Top, height),
                        std::min(image.Left + image.Width, width),
                        std::min(image.Top + image.Height, height)};
        std::vector<std::uint8_t> saved;
        if (shown.disposal == DISPOSE_PREVIOUS) {
            saved = canvas.save(clip);
        }
        if ((image.Width == 0 || image.Height == 0) && !skipImageData(gif.get())) {
            return fail(error, giflibFailure(gif->Error, input));
        }
        std::vector<GifPixelType> line(static_cast<std::size_t>(image.Width));
        const std::vector<int> rows =
            rowOrder(image.Width == 0 ? 0 : image.Height, image.Interlace);
        for (const int row : rows) {
            if (DGifGetLine(gif.get(), line.data(), image.Width) == GIF_ERROR) {
                return fail(error, giflibFailure(gif->Error, input));
            }
            const int y = image.Top + row;
            if (y >= clip.bottom) {
                continue;
            }
            for (int x = clip.left; x < clip.right; ++x) {
                const int index = line[static_cast<std::size_t>(x - image.Left)];
                if (index == shown.transparent || index >= colours->ColorCount) {
                    continue;
                }
                const GifColorType &colour = colours->Colors[index];
                std::uint8_t *pixel = canvas.at(x, y);
                pixel[0] = colour.Red;
                pixel[1] = colour.Green;
                pixel[2] = colour.Blue;
                pixel[3] = 255;
            }
        }
        if (kept) {
            decoded.frames.push_back({canvas.picture(), shown.delay});
        }
        if (shown.disposal == DISPOSE_BACKGROUND) {
            canvas.clear(clip);
        } else if (shown.disposal == DISPOSE_PREVIOUS) {
            canvas.restore(clip, saved);
        }
    }
    if (frame == 0) {
        return fail(error, pictureError(PictureFailure::noFrames, PictureFormat::gif));
    }
    decoded.frameCount = frame;
    *picture = std::move(decoded);
    return true;
}
