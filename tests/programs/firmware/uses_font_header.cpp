// C++ sees the same glyphs through their header: the counts are constants,
// the arrays sized and named as the C file defines them.
#include "lcd_font.h"

#include <cstddef>
#include <cstdio>
#include <iterator>

static_assert(std::size(font_glyphs) == static_cast<std::size_t>(font_count));
static_assert(std::size(font_half_glyphs) == static_cast<std::size_t>(font_half_count));

int main() {
    std::printf("%d %zu %d %zu %04X\n", static_cast<int>(font_count), std::size(font_glyphs[0]),
                static_cast<int>(font_half_count), std::size(font_half_glyphs[0]),
                static_cast<unsigned>(font_half_index[0]));
    return 0;
}
