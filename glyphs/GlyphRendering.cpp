#include "glyphs/GlyphRendering.h"

#include "glyphs/GlyphDrawer.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

namespace {

// Opening a face costs about as much as drawing a few hundred glyphs.
constexpr std::size_t kGlyphsPerThreadAtLeast = 256;

// Glyphs are handed out in runs of this many: glyphs differ in cost, and
// threads that take the next run when done finish together.
constexpr std::size_t kGlyphsPerRun = 32;

// A run of consecutive characters, so that its errors come in index order.
struct Share {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::vector<GlyphError> errors;
    std::size_t errorCount = 0;
    std::size_t outlineGlyphs = 0;
    std::vector<CroppedGlyph> cuts;
};

// A thread's drawer of one font, whose face it opens at the first glyph it
// draws from it: a run of hanzi never opens the half font.
struct FontFace {
    explicit FontFace(const Font &font) : drawer(font) {}

    GlyphDrawer drawer;
    bool opened = false;
};

bool usesHalfFont(const GlyphCharacter &character, const RenderOptions &options) {
    return options.halfFont != nullptr && character.gbCode <= 0xFF;
}

// False when a face cannot be opened, setupError saying why.
bool drawShare(FontFace &full, FontFace &half, int sizePx,
               std::span<const GlyphCharacter> characters, const RenderOptions &options,
               RenderedGlyphs &result, Share &share, std::optional<FontError> &setupError) {
    PixelGrid cell;
    GlyphError error;
    for (std::size_t i = share.begin; i < share.end; ++i) {
        const bool fromHalfFont = usesHalfFont(characters[i], options);
        FontFace &face = fromHalfFont ? half : full;
        if (!face.opened) {
            FontError failure;
            if (!face.drawer.open(&failure)) {
                failure.fromHalfFont = fromHalfFont;
                setupError = std::move(failure);
                return false;
            }
            face.opened = true;
        }
        GlyphDrawer::Drawn drawn;
        const CellSize size = cellOf(characters[i].gbCode, sizePx, options);
        if (!face.drawer.draw(characters[i], size, options.crop, cell, &drawn, &error)) {
            if (share.errors.size() < options.errorsKept) {
                error.index = i;
                error.fromHalfFont = fromHalfFont;
                share.errors.push_back(std::move(error));
            }
            ++share.errorCount;
            continue;
        }
        share.outlineGlyphs += drawn.fromOutline ? 1 : 0;
        if (drawn.cropped) {
            share.cuts.push_back({i, drawn.cut});
        }
        const std::span<std::uint8_t> out(result.bytes.data() + result.offsets[i],
                                          result.offsets[i + 1] - result.offsets[i]);
        packGlyph(cell, options.layout, out);
        if (options.keepPictures) {
            result.pictures[i] = cell;
        }
    }
    return true;
}

// What the threads share besides the glyphs: the next run not yet taken,
// and whether one ran out of memory, which stops them all.
struct Progress {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> outOfMemory{false};
};

// One thread: its own FreeType faces, and the next run not yet taken until
// none is left. Running out of memory ends it here, never past the thread.
void drawShares(const Font &font, std::span<const GlyphCharacter> characters,
                const RenderOptions &options, RenderedGlyphs &result, std::vector<Share> &shares,
                Progress &progress, std::optional<FontError> &setupError) noexcept {
    try {
        FontFace full(font);
        FontFace half(options.halfFont != nullptr ? *options.halfFont : font);
        for (std::size_t run; !progress.outOfMemory && (run = progress.next++) < shares.size();) {
            if (!drawShare(full, half, font.sizePx(), characters, options, result, shares[run],
                           setupError)) {
                return;
            }
        }
    } catch (const std::bad_alloc &) {
        progress.outOfMemory = true;
    }
}

unsigned threadCount(const RenderOptions &options, std::size_t glyphs) {
    const unsigned wanted =
        options.threads != 0 ? options.threads : std::max(1u, std::thread::hardware_concurrency());
    const std::size_t useful =
        std::max<std::size_t>(1, (glyphs + kGlyphsPerThreadAtLeast - 1) / kGlyphsPerThreadAtLeast);
    return static_cast<unsigned>(std::min<std::size_t>(wanted, useful));
}

bool usable(CellSize size) {
    return size.width > 0 && size.height > 0;
}

} // namespace

CellSize cellOf(std::uint16_t gbCode, int sizePx, const RenderOptions &options) {
    const CellSize given = gbCode > 0xFF ? options.cell : options.halfCell;
    return given != CellSize{} ? given : CellSize{cellWidth(gbCode, sizePx), sizePx};
}

bool renderGlyphs(const Font &font, std::span<const GlyphCharacter> characters,
                  const RenderOptions &options, RenderedGlyphs *result) {
    const auto failWith = [&](RenderFailure failure, FontError setupError = {}) {
        *result = RenderedGlyphs{};
        result->failure = failure;
        result->setupError = std::move(setupError);
        return false;
    };
    if (!font.loaded()) {
        return failWith(RenderFailure::setup, fontError(FontFailure::notLoaded));
    }
    if (options.halfFont != nullptr && !options.halfFont->loaded()) {
        FontError notLoaded = fontError(FontFailure::notLoaded);
        notLoaded.fromHalfFont = true;
        return failWith(RenderFailure::setup, std::move(notLoaded));
    }
    for (const CellSize size : {options.cell, options.halfCell}) {
        if (size != CellSize{} && !usable(size)) {
            FontError unusable = fontError(FontFailure::unusableCell);
            unusable.cellWidth = size.width;
            unusable.cellHeight = size.height;
            return failWith(RenderFailure::setup, std::move(unusable));
        }
    }
    RenderedGlyphs rendered;
    rendered.offsets.reserve(characters.size() + 1);
    std::size_t total = 0;
    for (const GlyphCharacter &character : characters) {
        rendered.offsets.push_back(total);
        const CellSize size = cellOf(character.gbCode, font.sizePx(), options);
        total += bytesPerGlyph(options.layout.scan, size.width, size.height);
    }
    rendered.offsets.push_back(total);
    rendered.bytes.assign(total, 0);
    if (options.keepPictures) {
        rendered.pictures.resize(characters.size());
    }

    const unsigned count = threadCount(options, characters.size());
    std::vector<Share> shares((characters.size() + kGlyphsPerRun - 1) / kGlyphsPerRun);
    for (std::size_t run = 0; run < shares.size(); ++run) {
        shares[run].begin = run * kGlyphsPerRun;
        shares[run].end = std::min(characters.size(), (run + 1) * kGlyphsPerRun);
    }
    // Each run's bytes, pictures and counts are written by the one thread
    // that took it; a thread that cannot start leaves its runs to the others.
    Progress progress;
    std::vector<std::optional<FontError>> setupErrors(count);
    std::vector<std::thread> threads;
    threads.reserve(count);
    for (unsigned t = 1; t < count; ++t) {
        try {
            threads.emplace_back(drawShares, std::cref(font), characters, std::cref(options),
                                 std::ref(rendered), std::ref(shares), std::ref(progress),
                                 std::ref(setupErrors[t]));
        } catch (const std::system_error &) {
            break;
        } catch (const std::bad_alloc &) {
            break;
        }
    }
    drawShares(font, characters, options, rendered, shares, progress, setupErrors[0]);
    for (std::thread &thread : threads) {
        thread.join();
    }
    if (progress.outOfMemory) {
        return failWith(RenderFailure::outOfMemory);
    }
    for (std::optional<FontError> &setupError : setupErrors) {
        if (setupError) {
            return failWith(RenderFailure::setup, std::move(*setupError));
        }
    }

    for (Share &share : shares) {
        for (GlyphError &glyphError : share.errors) {
            if (rendered.errors.size() < options.errorsKept) {
                rendered.errors.push_back(std::move(glyphError));
            }
        }
        rendered.errorCount += share.errorCount;
        rendered.outlineGlyphs += share.outlineGlyphs;
        rendered.cuts.insert(rendered.cuts.end(), share.cuts.begin(), share.cuts.end());
    }
    rendered.croppedGlyphs = rendered.cuts.size();
    rendered.failure = rendered.errorCount > 0 ? RenderFailure::glyphs : RenderFailure::none;
    *result = std::move(rendered);
    return result->errorCount == 0;
}
