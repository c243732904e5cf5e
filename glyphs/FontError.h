#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The compressions a font file may come in, told apart by their first bytes.
enum class Compression { none, gzip, lzw, bzip2 };

// Why a compressed font was not unpacked.
enum class UnpackFailure {
    tooLarge,        // more bytes than FreeType counts (32 bits on Windows)
    unreadable,      // this build of FreeType reads no such compression
    damagedHeader,   // FreeType found the compression's header broken
    tooManyBytes,    // it unpacks to more than limit bytes, all its layers together
    gzipTruncated,   // too short for a gzip header and trailer
    gzipSizeWrong,   // unpacks to unpackedSize bytes where the trailer gives trailerSize
    gzipChecksum,    // the trailer's CRC-32 does not match the data
    damagedOrEmpty,  // LZW or bzip2 data that gives nothing
    compressedThrice // a third layer, which FreeType would unpack from the top at every seek
};

// Why a font was not loaded, or its face not opened, or renderGlyphs drew
// nothing; the front end words it, naming the file.
enum class FontFailure {
    sizeOutOfRange, // sizePx is not within smallestSize to largestSize
    cannotUnpack,   // unpackFailure says why, of compression
    emptyFile,      // no bytes at all, once unpacked
    cannotStart,    // FreeType did not start: freeTypeReason
    notAFont,       // FreeType reads no font in the bytes: freeTypeReason
    noSuchFace,     // faceIndex is not below faceCount
    cannotOpenFace, // face faceIndex (not 0) did not open: freeTypeReason
    sizeNeeded,     // a size of 0 for outlines, or strikeSizes of more than one
    noStrikeOfSize, // no bitmaps of sizePx, only strikeSizes, and no outlines
    noUnicodeMap,   // no Unicode charmap and no charset to find glyphs by
    charsetNotGb,   // no Unicode charmap, and charset is no GB one
    noCharacterMap, // a GB charset, but no charmap at all
    cannotSetSize,  // FreeType did not take sizePx: freeTypeReason
    cannotReopen,   // a thread's face of a loaded font did not open: freeTypeReason
    notLoaded,      // renderGlyphs was given a font never loaded
    unusableCell,   // renderGlyphs was given a cell of cellWidth x cellHeight, no pixels
};

struct FontError {
    FontFailure kind = FontFailure::notAFont;
    std::string freeTypeReason; // FreeType's error, in words
    int sizePx = 0;
    int smallestSize = 0;
    int largestSize = 0;
    long faceIndex = 0;
    long faceCount = 0;
    bool outlines = false;        // sizeNeeded: the font is scalable
    std::vector<int> strikeSizes; // the bitmap strikes' pixel sizes, in the font's order
    // The X logical font description's CHARSET_REGISTRY and CHARSET_ENCODING,
    // bytes as the font holds them.
    std::string charsetRegistry;
    std::string charsetEncoding;
    Compression compression = Compression::none;
    UnpackFailure unpackFailure = UnpackFailure::tooLarge;
    std::uint64_t unpackedSize = 0;
    std::uint64_t trailerSize = 0;
    std::uint64_t limit = 0; // tooManyBytes: the most unpacked
    int cellWidth = 0;
    int cellHeight = 0;
    bool fromHalfFont = false; // renderGlyphs: the options' half font failed, not the font

    bool operator==(const FontError &) const = default;
};

inline FontError fontError(FontFailure kind, std::string freeTypeReason = {}) {
    FontError error;
    error.kind = kind;
    error.freeTypeReason = std::move(freeTypeReason);
    return error;
}
