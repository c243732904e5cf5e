#pragma once

#include "bitmap/Layout.h"
#include "bitmap/LayoutGuess.h"
#include "glyphs/CellSize.h"
#include "jobs/BitmapOutputs.h"
#include "jobs/Diagnostic.h"
#include "jobs/EncodedTableSink.h"
#include "jobs/JobInputs.h"
#include "jobs/TextDecoding.h"
#include "jobs/font/GlyphCFile.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// quelmar-font reading glyphs back from old firmware: a C file it wrote
// (its head names the cells and the layout), a C file of anyone's glyph
// arrays or a .bin of their bytes, laid out as the options say. The glyphs
// come out as --patch reads them, so that patching a font with them gives
// the same bytes again.
struct GlyphDecodingSettings {
    // A C file, or the bytes alone where its name ends in .bin.
    std::string path;
    // A C file's comments, where no byte order mark says.
    InputEncoding encoding = InputEncoding::detect;
    // As the options gave them; none: the file's head says, or, without one,
    // rows, msb first.
    std::optional<Layout> layout;
    std::optional<CellSize> cell;
    std::optional<CellSize> halfCell; // none: half the cell's width
    // The array, or the base of quelmar-font's arrays, to read; empty: the
    // file's only glyphs.
    std::string name;
    // A .bin is GB2312's font image, each cell at its zone and position.
    bool allGb2312 = false;
    OutputEncoding encodingOut = OutputEncoding::utf8;
    LineEnds lineEnds = kSystemLineEnds;
    // The sheet of every glyph, drawn when `preview` is set.
    BitmapOutputs outputs;
};

struct DecodedGlyphs {
    JobMessages messages;
    // Every glyph as --patch reads it: "// 中 0xD6D0" and its rows, a blank
    // line between two; a glyph without a code is "// #1", numbered from 1.
    LaidOutText patches;
    std::string previewPng;
    // The glyphs read, for a window to draw as the sheet does; none after an
    // error.
    std::shared_ptr<const std::vector<GlyphArray>> glyphs;
};

// Whether the file is read as bytes alone: its name ends in .bin, in any
// case.
bool isGlyphBinary(std::string_view path);

struct GuessedGlyphLayouts {
    JobMessages messages;
    // The best readings, a line each, as guessLines words them.
    LaidOutText lines;
    // The first readings' glyphs, a line of them each, when `preview` is set.
    std::string previewPng;
    // The same readings, best first, for a window to pick one from.
    std::vector<LayoutReading> readings;
};

// --guess-layout: which layout (and, without settings.cell, which cell) most
// likely wrote the glyphs of a .bin or of a C file's arrays. The layout
// settings are not used; a file of records is refused, its codes among the
// glyphs' bytes.
GuessedGlyphLayouts guessGlyphLayouts(const GlyphDecodingSettings &settings, JobInputs &inputs);

// Nothing is made when anything was an error.
DecodedGlyphs decodeGlyphs(const GlyphDecodingSettings &settings, JobInputs &inputs);
