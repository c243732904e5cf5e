// The glyph core when memory runs out, and what it asks for: this program
// replaces operator new, so that a test can fail the allocation of a glyph's
// cell in the drawing threads and see the largest allocation made.

#include "glyphs/Font.h"
#include "glyphs/GlyphRendering.h"

#include "tests/glyphs/GlyphTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <new>
#include <thread>

namespace {

// Allocations of one size fail in every thread but the test's own, which
// waits at its first one until another thread's has failed: so a thread
// that is not the caller's is sure to run out, whichever takes the glyphs.
struct Injection {
    std::atomic<std::size_t> failingSize{0}; // 0: none fail
    std::thread::id caller;
    std::mutex mutex;
    std::condition_variable failed;
    bool threadFailed = false;
    std::atomic<std::size_t> largest{0};
};

Injection &injection() {
    static Injection state;
    return state;
}

void *allocate(std::size_t size) {
    Injection &state = injection();
    if (size != 0 && size == state.failingSize) {
        if (std::this_thread::get_id() != state.caller) {
            {
                const std::lock_guard lock(state.mutex);
                state.threadFailed = true;
            }
            state.failed.notify_all();
            throw std::bad_alloc();
        }
        // Bounded, for a run that starts no thread at all.
        std::unique_lock lock(state.mutex);
        state.failed.wait_for(lock, std::chrono::seconds(30), [&] { return state.threadFailed; });
    }
    for (std::size_t seen = state.largest; size > seen;) {
        if (state.largest.compare_exchange_weak(seen, size)) {
            break;
        }
    }
    if (void *block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

} // namespace

void *operator new(std::size_t size) {
    return allocate(size);
}
void *operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void *block) noexcept {
    std::free(block);
}
void operator delete[](void *block) noexcept {
    std::free(block);
}
void operator delete(void *block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void *block, std::size_t) noexcept {
    std::free(block);
}

namespace {

TEST(GlyphThreadOutOfMemory, failsTheRenderingInsteadOfEndingTheProgram) {
    ASSERT_TRUE(present(kDroidFallback)) << missingText(kDroidFallback);
    // Cells of 37 x 37 pixels: 1,369 bytes, a size nothing else asks for.
    constexpr int kSize = 37;
    Font font;
    std::string error;
    ASSERT_TRUE(loadFontFile(kDroidFallback.path, 0, kSize, &font, &error)) << error;
    std::vector<GlyphCharacter> characters = gb2312Characters();
    std::erase_if(characters, [](const GlyphCharacter &c) { return c.gbCode < 0xB0A1; });
    RenderOptions options;
    options.threads = 4;
    RenderedGlyphs rendered;
    Injection &state = injection();
    state.caller = std::this_thread::get_id();
    state.failingSize = std::size_t{kSize} * kSize;
    const bool drawn = renderGlyphs(font, characters, options, &rendered);
    state.failingSize = 0;
    EXPECT_TRUE(state.threadFailed);
    EXPECT_FALSE(drawn);
    EXPECT_EQ(rendered.failure, RenderFailure::outOfMemory);
    EXPECT_EQ(rendered.setupError, FontError{}) << "no font failed";
    EXPECT_TRUE(rendered.bytes.empty());
    EXPECT_TRUE(rendered.errors.empty());

    // Memory to spare again: the same font draws them all.
    options.threads = 1;
    EXPECT_TRUE(renderGlyphs(font, characters, options, &rendered)) << renderFailureText(rendered);
}

// A .gz cut short whose last four bytes, read as its trailer, give 529 MB:
// refused without an allocation of that size.
TEST(TruncatedGzip, asksForNoMemoryItsTrailerClaims) {
    ASSERT_TRUE(present(kUnifontPcf)) << missingText(kUnifontPcf);
    std::ifstream in(kUnifontPcf.path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bytes.resize(bytes.size() / 2);
    bytes.replace(bytes.size() - 4, 4, std::string("\x40\x4E\x88\x1F", 4)); // 529,026,624
    Injection &state = injection();
    state.largest = 0;
    Font font;
    FontError error;
    EXPECT_FALSE(loadFont("cut.pcf.gz", std::move(bytes), 0, 16, &font, &error));
    EXPECT_EQ(error.kind, FontFailure::cannotUnpack);
    EXPECT_EQ(error.unpackFailure, UnpackFailure::gzipSizeWrong);
    EXPECT_EQ(error.trailerSize, 529'026'624u);
    EXPECT_LT(state.largest, std::size_t{64} << 20);
}

} // namespace
