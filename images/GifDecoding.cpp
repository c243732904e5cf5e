#include "images/GifDecoding.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The bytes are viewed, not copied, so they must outlive the giflib handle that reads them. The
// position at never passes bytes.size(), which keeps the subtraction in readInput from wrapping.
struct MemoryInput {
    std::string_view bytes;
    std::size_t at = 0;
    bool ranDry = false; // a read asked for more than was left
};

// The callback giflib reads through. With 3 bytes left and 10 wanted it copies 3, returns 3 and
// sets ranDry; giflib takes the short count as a failed read.
int readInput(GifFileType *gif, GifByteType *into, int count) {
    auto *input = static_cast<MemoryInput *>(gif->UserData);
    const std::size_t wanted = count > 0 ? static_cast<std::size_t>(count) : 0;
    const std::size_t given = std::min(wanted, input->bytes.size() - input->at);
    std::memcpy(into, input->bytes.data() + input->at, given);
    input->at += given;
    input->ranDry = input->ranDry || given < wanted;
    return static_cast<int>(given);
}

// unique_ptr does not call this for a null handle, so a failed open closes nothing, while every
// later return or exception closes the file.
struct GifClose {
    void operator()(GifFileType *gif) const { DGifCloseFile(gif, nullptr); }
};

using GifHandle = std::unique_ptr<GifFileType, GifClose>;

// Returns false so that a caller can report and leave in one statement. With a null error the
// failure is dropped.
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
    // GifErrorString gives null for a code it does not know, and code 0 means that none was
    // recorded; both come out as "unknown".
    const char *reason = code != 0 ? GifErrorString(code) : nullptr;
    return pictureError(PictureFailure::damaged, PictureFormat::gif,
                        reason != nullptr ? reason : "unknown");
}

PictureError tooManyPixels(std::uint64_t width, std::uint64_t height, std::uint64_t limit) {
    return tooManyPixelsError(PictureFormat::gif, width, height, limit);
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
    // For height 10 the passes give 0 8, then 4, then 2 6, then 1 3 5 7 9: each row once. A pass
    // that starts past the last row of a short frame adds nothing.
    constexpr int kStart[] = {0, 4, 2, 1};
    constexpr int kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = kStart[pass]; y < height; y += kStep[pass]) {
            rows.push_back(y);
        }
    }
    return rows;
}

// The defaults serve a frame with no control block. NO_TRANSPARENT_COLOR is -1, which no colour
// index equals, so nothing is then skipped as transparent.
struct Control {
    int disposal = DISPOSAL_UNSPECIFIED;
    int transparent = NO_TRANSPARENT_COLOR;
    int delay = 0;
};

// A frame's rectangle on the canvas, clipped to it.
struct Clip {
    // right and bottom are exclusive, so equal edges make an empty rectangle, for which save,
    // restore and clear touch no bytes.
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class Canvas {
public:
    Canvas(int width, int height)
        : m_picture{width, height,
                    std::vector<std::uint8_t>(static_cast<std::size_t>(width) *
                                              static_cast<std::size_t>(height) * 4)} {}

    std::uint8_t *at(int x, int y) {
        return m_picture.pixels.data() +
               (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_picture.width) +
                static_cast<std::size_t>(x)) *
                   4;
    }

    // Packs the rectangle's rows end to end; restore must be given the same clip to put them back.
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

    const RgbaPicture &picture() const { return m_picture; }

private:
    RgbaPicture m_picture;
};

// The rest of a frame's coded data, its sub-blocks up to the empty one,
// read as giflib reads them: a sub-block whole or not at all.
bool skipSubBlocks(MemoryInput &input) {
    for (;;) {
        if (input.at >= input.bytes.size()) {
            input.ranDry = true;
            return false;
        }
        const std::size_t size = static_cast<std::uint8_t>(input.bytes[input.at]);
        ++input.at;
        if (size == 0) {
            return true;
        }
        if (input.bytes.size() - input.at < size) {
            input.at = input.bytes.size();
            input.ranDry = true;
            return false;
        }
        input.at += size;
    }
}

// Reads one whole extension. A graphic control block replaces any still waiting in control; other
// extensions leave it as it is.
bool readControl(GifFileType *gif, std::optional<Control> &control) {
    int code = 0;
    GifByteType *block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) {
        return false;
    }
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
        GraphicsControlBlock read{};
        // giflib puts the sub-block's length in its first byte and the data after it. A block of
        // the wrong length is refused, and control keeps its value.
        if (DGifExtensionToGCB(block[0], block + 1, &read) == GIF_OK) {
            control = Control{read.DisposalMode, read.TransparentColor, read.DelayTime};
        }
    }
    // The remaining sub-blocks are read even when unwanted, so that the stream stands at the next
    // record.
    while (block != nullptr) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
            return false;
        }
    }
    return true;
}

// Where a frame's decoded pixels go: the frame's pixels come row after row
// in the order they are stored (interlaced or not), each row left to right;
// those inside the clip are drawn on the canvas, the others dropped.
class FramePlacement {
public:
    FramePlacement(Canvas &canvas, const GifImageDesc &image, const Clip &clip,
                   const ColorMapObject &colours, int transparent)
        : m_canvas(canvas), m_width(image.Width), m_rows(rowOrder(image.Height, image.Interlace)),
          m_left(image.Left), m_top(image.Top), m_firstColumn(clip.left - image.Left),
          m_endColumn(clip.right - image.Left) {
        // A stored row is shown where its row on the screen is above the
        // clip's bottom and some of its columns are inside it.
        m_shownBefore.reserve(m_rows.size() + 1);
        m_shownBefore.push_back(0);
        for (const int row : m_rows) {
            const bool shown = m_endColumn > m_firstColumn && image.Top + row < clip.bottom;
            m_shownBefore.push_back(m_shownBefore.back() + (shown ? 1 : 0));
        }
        // Alpha 0 for an index that leaves what is below.
        for (int index = 0; index < colours.ColorCount && index < 256; ++index) {
            if (index == transparent) {
                continue;
            }
            const GifColorType &colour = colours.Colors[index];
            const std::uint8_t rgba[4] = {colour.Red, colour.Green, colour.Blue, 255};
            std::memcpy(&m_colours[static_cast<std::size_t>(index)], rgba, 4);
        }
        startRow();
    }

    // Whether any of the next `count` pixels lands inside the clip.
    bool shows(std::size_t count) const {
        if (m_row >= m_rows.size()) {
            return false;
        }
        const std::size_t width = static_cast<std::size_t>(m_width);
        const std::size_t end = m_column + count; // past the last, from this row's start
        if (end <= width) {
            return m_rowShown &&
                   static_cast<int>(m_column)<m_endColumn &&static_cast<int>(end)> m_firstColumn;
        }
        const std::size_t lastRow = std::min(m_rows.size() - 1, m_row + (end - 1) / width);
        return m_shownBefore[lastRow + 1] != m_shownBefore[m_row];
    }

    // Where the next `count` pixels go on the canvas when they all lie in
    // the current row and inside the clip, the commonest case; null
    // otherwise. advance() then moves past them.
    std::uint8_t *inRow(std::size_t count) const {
        return m_rowShown && m_column + count <= static_cast<std::size_t>(m_endColumn)
                   ? m_line + m_column * 4
                   : nullptr;
    }

    void advance(std::size_t count) {
        m_column += count;
        if (m_column == static_cast<std::size_t>(m_width)) {
            m_column = 0;
            ++m_row;
            startRow();
        }
    }

    // An index's colour as four bytes, 0 where it leaves what is below.
    std::uint32_t colourOf(std::uint8_t index) const { return m_colours[index]; }

    // The next pixels dropped unseen.
    void skip(std::size_t count) {
        const std::size_t width = static_cast<std::size_t>(m_width);
        const std::size_t end = m_column + count;
        if (end < width) {
            m_column = end;
            return;
        }
        m_row += end / width;
        m_column = end % width;
        startRow();
    }

    // The next pixels, their indices in order.
    void draw(const std::uint8_t *indices, std::size_t count) {
        const std::size_t width = static_cast<std::size_t>(m_width);
        while (count > 0 && m_row < m_rows.size()) {
            const std::size_t now = std::min(count, width - m_column);
            if (m_rowShown) {
                const std::size_t from = static_cast<std::size_t>(
                    std::max<std::int64_t>(m_firstColumn, static_cast<std::int64_t>(m_column)));
                const std::size_t to =
                    std::min(static_cast<std::size_t>(m_endColumn), m_column + now);
                std::uint8_t *pixel = m_line + from * 4;
                for (std::size_t x = from; x < to; ++x, pixel += 4) {
                    const std::uint32_t rgba = m_colours[indices[x - m_column]];
                    if (rgba != 0) {
                        std::memcpy(pixel, &rgba, 4);
                    }
                }
            }
            indices += now;
            count -= now;
            m_column += now;
            if (m_column == width) {
                m_column = 0;
                ++m_row;
                startRow();
            }
        }
    }

private:
    void startRow() {
        m_rowShown = m_row < m_rows.size() && m_shownBefore[m_row + 1] != m_shownBefore[m_row];
        // A row is shown only where the frame starts inside the canvas, so
        // its column 0 is on it.
        m_line = m_rowShown ? m_canvas.at(m_left, m_top + m_rows[m_row]) : nullptr;
    }

    Canvas &m_canvas;
    int m_width;
    std::vector<int> m_rows;
    int m_left;
    int m_top;
    int m_firstColumn; // of the frame's columns, those inside the clip
    int m_endColumn;
    std::vector<std::uint32_t> m_shownBefore; // stored rows shown before each
    std::array<std::uint32_t, 256> m_colours{};
    std::size_t m_row = 0; // of the stored rows
    std::size_t m_column = 0;
    bool m_rowShown = false;
    std::uint8_t *m_line = nullptr;
};

// LZW as GIF codes it (codes of 3 to 12 bits, a clear and an end code past
// the roots, the table's growth one code late), its codes read the way
// giflib reads them: a byte taken only when a code needs its bits, and each
// sub-block whole. Each code's string is its entry's prefix chain; a string
// whose pixels all fall outside the clip is skipped by its length alone.
class LzwFrame {
public:
    LzwFrame(MemoryInput &input, int minimumCodeSize)
        : m_input(input), m_rootBits(minimumCodeSize), m_clear(1 << minimumCodeSize),
          m_end(m_clear + 1) {
        resetTable();
    }

    // Decodes `pixels` pixels into the placement, then reads the rest of the
    // data to its end; false with failure() on failure.
    bool decode(std::uint64_t pixels, FramePlacement &placement) {
        int lastCode = kNoCode;
        while (pixels > 0) {
            int code = 0;
            if (!readCode(code)) {
                return false;
            }
            if (code == m_end) {
                m_failure = D_GIF_ERR_EOF_TOO_SOON;
                return false;
            }
            if (code == m_clear) {
                resetTable();
                lastCode = kNoCode;
                continue;
            }
            const int entry = m_nextCode - 2; // the entry this code completes
            // A code that names no entry yet, but the one about to be made:
            // from there on, the frame is decoded as giflib guesses at it.
            m_guessing = m_guessing ||
                         (code > m_end && m_prefix[static_cast<std::size_t>(code)] == kNoCode &&
                          (code != entry || lastCode == kNoCode));
            if (m_guessing) {
                std::size_t length = 0;
                if (!guessedString(code, lastCode, entry, length)) {
                    m_failure = D_GIF_ERR_IMAGE_DEFECT;
                    return false;
                }
                lastCode = code;
                const std::size_t taken = std::min<std::uint64_t>(length, pixels);
                pixels -= taken;
                placement.draw(m_string.data() + (m_string.size() - length), taken);
                continue;
            }
            if (lastCode != kNoCode && entry <= kMaxCode &&
                m_prefix[static_cast<std::size_t>(entry)] == kNoCode) {
                const std::size_t made = static_cast<std::size_t>(entry);
                const std::size_t last = static_cast<std::size_t>(lastCode);
                m_prefix[made] = static_cast<std::uint16_t>(lastCode);
                m_first[made] = m_first[last];
                m_suffix[made] =
                    code == entry ? m_first[last] : m_first[static_cast<std::size_t>(code)];
                m_length[made] = static_cast<std::uint16_t>(m_length[last] + 1);
            }
            lastCode = code;
            const std::size_t whole = m_length[static_cast<std::size_t>(code)];
            const std::size_t length = std::min<std::uint64_t>(whole, pixels);
            pixels -= length;
            if (length == whole) {
                if (std::uint8_t *to = placement.inRow(length)) {
                    // Drawn straight from the chain, from the string's end.
                    std::size_t walked = static_cast<std::size_t>(code);
                    for (std::size_t k = length; k-- > 0;) {
                        const std::uint32_t rgba = placement.colourOf(m_suffix[walked]);
                        if (rgba != 0) {
                            std::memcpy(to + k * 4, &rgba, 4);
                        }
                        walked = m_prefix[walked];
                    }
                    placement.advance(length);
                    continue;
                }
            }
            if (!placement.shows(length)) {
                placement.skip(length);
                continue;
            }
            // The chain gives the string from its end: the pixels past what
            // the frame still takes are walked over, then the rest kept.
            std::size_t at = m_length[static_cast<std::size_t>(code)];
            std::size_t walked = static_cast<std::size_t>(code);
            while (at > length) {
                walked = m_prefix[walked];
                --at;
            }
            while (at > 0) {
                m_string[--at] = m_suffix[walked];
                walked = m_prefix[walked];
            }
            placement.draw(m_string.data(), length);
        }
        m_input.at += m_left;
        m_failure = 0;
        return skipSubBlocks(m_input);
    }

    // giflib's code for what failed, 0 where the input ran dry.
    int failure() const { return m_failure; }

private:
    static constexpr int kMaxCode = 4095;
    static constexpr std::uint16_t kNoCode = 4098;

    // The first pixel of a code's string, as giflib finds it: its chain
    // walked to a root, or to the clear code, for at most a table's length.
    int rootOf(int code) const {
        for (int i = 0; code > m_clear && i <= kMaxCode; ++i) {
            if (code > kMaxCode) {
                return kNoCode;
            }
            code = m_prefix[static_cast<std::size_t>(code)];
        }
        return code;
    }

    // A code's string as giflib makes it of a table that may name entries
    // not made yet, and the entry it completes, at the end of m_string;
    // false where the chain breaks or runs past a table's length.
    bool guessedString(int code, int lastCode, int entry, std::size_t &length) {
        std::size_t at = m_string.size();
        if (code < m_clear) {
            m_string[--at] = static_cast<std::uint8_t>(code);
        } else {
            int prefix = code;
            if (m_prefix[static_cast<std::size_t>(code)] == kNoCode) {
                prefix = lastCode;
                const int root = rootOf(code == entry ? lastCode : code);
                m_suffix[static_cast<std::size_t>(entry)] = static_cast<std::uint8_t>(root);
                m_string[--at] = static_cast<std::uint8_t>(root);
            }
            while (m_string.size() - at < kMaxCode && prefix > m_clear && prefix <= kMaxCode) {
                m_string[--at] = m_suffix[static_cast<std::size_t>(prefix)];
                prefix = m_prefix[static_cast<std::size_t>(prefix)];
            }
            if (m_string.size() - at >= kMaxCode || prefix > kMaxCode) {
                return false;
            }
            m_string[--at] = static_cast<std::uint8_t>(prefix);
        }
        if (lastCode != kNoCode && entry <= kMaxCode &&
            m_prefix[static_cast<std::size_t>(entry)] == kNoCode) {
            m_prefix[static_cast<std::size_t>(entry)] = static_cast<std::uint16_t>(lastCode);
            m_suffix[static_cast<std::size_t>(entry)] =
                static_cast<std::uint8_t>(rootOf(code == entry ? lastCode : code));
        }
        length = m_string.size() - at;
        return true;
    }

    void resetTable() {
        m_prefix.fill(kNoCode);
        for (int root = 0; root < m_clear && root <= kMaxCode; ++root) {
            const std::size_t i = static_cast<std::size_t>(root);
            m_first[i] = static_cast<std::uint8_t>(root);
            m_suffix[i] = static_cast<std::uint8_t>(root);
            m_length[i] = 1;
        }
        m_nextCode = m_end + 1;
        m_bits = m_rootBits + 1;
        m_codeLimit = 1 << m_bits;
    }

    bool nextByte(std::uint8_t &byte) {
        if (m_left == 0) {
            if (m_input.at >= m_input.bytes.size()) {
                m_input.ranDry = true;
                m_failure = 0;
                return false;
            }
            m_left = static_cast<std::uint8_t>(m_input.bytes[m_input.at]);
            ++m_input.at;
            // The end of the data before the codes end it.
            if (m_left == 0) {
                m_failure = D_GIF_ERR_IMAGE_DEFECT;
                return false;
            }
            if (m_input.bytes.size() - m_input.at < m_left) {
                m_input.at = m_input.bytes.size();
                m_input.ranDry = true;
                m_failure = 0;
                return false;
            }
        }
        byte = static_cast<std::uint8_t>(m_input.bytes[m_input.at]);
        ++m_input.at;
        --m_left;
        return true;
    }

    bool readCode(int &code) {
        while (m_heldBits < m_bits) {
            std::uint8_t byte = 0;
            if (!nextByte(byte)) {
                return false;
            }
            m_held |= std::uint32_t{byte} << m_heldBits;
            m_heldBits += 8;
        }
        code = static_cast<int>(m_held & ((1u << m_bits) - 1));
        m_held >>= m_bits;
        m_heldBits -= m_bits;
        // The table grows a code late, and stays at 12 bits once full.
        if (m_nextCode < kMaxCode + 2 && ++m_nextCode > m_codeLimit && m_bits < 12) {
            m_codeLimit <<= 1;
            ++m_bits;
        }
        return true;
    }

    MemoryInput &m_input;
    int m_rootBits;
    int m_clear;
    int m_end;
    int m_nextCode = 0;
    int m_bits = 0;
    int m_codeLimit = 0;
    std::uint32_t m_held = 0;
    int m_heldBits = 0;
    std::size_t m_left = 0; // bytes of the current sub-block not yet read
    int m_failure = 0;
    std::array<std::uint16_t, kMaxCode + 1> m_prefix{};
    std::array<std::uint8_t, kMaxCode + 1> m_suffix{};
    // Read only where made (the roots by resetTable, an entry as it is
    // made, a string as it is walked): left unset, not cleared every frame.
    std::array<std::uint8_t, kMaxCode + 1> m_first;
    std::array<std::uint16_t, kMaxCode + 1> m_length;
    std::array<std::uint8_t, kMaxCode + 2> m_string;
    bool m_guessing = false;
};

PictureError lzwFailure(int code, const MemoryInput &input) {
    if (code == 0 || input.ranDry) {
        return pictureError(PictureFailure::truncated, PictureFormat::gif);
    }
    const char *reason = GifErrorString(code);
    return pictureError(PictureFailure::damaged, PictureFormat::gif,
                        reason != nullptr ? reason : "unknown");
}

} // namespace

bool readGifFrames(std::string_view bytes, const ReadingOptions &options, const FrameSink &sink,
                   DecodedPicture *summary, PictureError *error) {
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
    std::size_t kept = 0;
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
        const std::uint64_t framePixels =
            static_cast<std::uint64_t>(image.Width) * static_cast<std::uint64_t>(image.Height);
        if (framePixels > options.maxPixels) {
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
        const bool keep = frame >= options.firstFrame && frame <= options.lastFrame;
        if (keep && (kept + 1) * screenPixels > options.maxFramePixels) {
            PictureError failure = pictureError(PictureFailure::framesTooLarge, PictureFormat::gif);
            failure.width = static_cast<std::uint64_t>(width);
            failure.height = static_cast<std::uint64_t>(height);
            failure.frames = kept + 1;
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
        // giflib has read the LZW code size, the byte before the data, and
        // refused one over 8.
        if (framePixels == 0) {
            if (!skipSubBlocks(input)) {
                return fail(error, lzwFailure(0, input));
            }
        } else {
            FramePlacement placement(canvas, image, clip, *colours, shown.transparent);
            LzwFrame lzw(input, static_cast<std::uint8_t>(bytes[input.at - 1]));
            if (!lzw.decode(framePixels, placement)) {
                return fail(error, lzwFailure(lzw.failure(), input));
            }
        }
        if (keep) {
            ++kept;
            if (!sink(canvas.picture(), shown.delay, nullptr)) {
                return false;
            }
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
    *summary = std::move(decoded);
    return true;
}
