#pragma once

#include "glyphs/FontError.h"

#include <cstddef>
#include <string>

// What a compressed font may unpack to, all its layers together: far beyond
// any font (the largest Debian ships unpacks to a few tens of MiB), so that a
// damaged or hostile file cannot ask for more than this.
inline constexpr std::size_t kLargestUnpackedFont = std::size_t{256} << 20;

// Replaces a font compressed with gzip (.gz), LZW (.Z) or bzip2 (.bz2), once
// or twice (a .gz inside a .gz), with the font it holds, read whole and
// front to back: FreeType's own decompressing streams start again from the
// top at every backward seek, which glyphs in GB order ask for at nearly
// every glyph. Bytes that are not compressed are left as they are. Refuses
// what unpacks to more than `largest` bytes, what is compressed a third
// time, and gzip data its trailer does not prove whole: the error's kind is
// then FontFailure::cannotUnpack. The unpacked bytes held never pass
// `largest` and a byte, whatever the file claims.
bool unpackFont(std::string &bytes, std::size_t largest, FontError *error);
