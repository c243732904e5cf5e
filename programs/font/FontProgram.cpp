#include "programs/font/FontProgram.h"

#include "bitmap/GlyphPreview.h"
#include "console/CommandLine.h"
#include "console/CommonOptions.h"
#include "console/Files.h"
#include "console/InputReading.h"
#include "console/LayoutOptions.h"
#include "console/Messages.h"
#include "console/OptionChecks.h"
#include "console/OutputFiles.h"
#include "console/ProgramRun.h"
#include "console/StringsReading.h"
#include "conversion/CodeValue.h"
#include "conversion/Cp936Decoding.h"
#include "conversion/Gb2312Table.h"
#include "conversion/TextEncoding.h"
#include "conversion/UniqueCharacters.h"
#include "glyphs/Font.h"
#include "glyphs/GlyphRendering.h"
#include "jobs/Declarations.h"
#include "jobs/EncodedTableSink.h"
#include "jobs/Paths.h"
#include "jobs/Screening.h"
#include "jobs/font/GlyphCFile.h"
#include "jobs/font/GlyphPatches.h"
#include "programs/font/CellOption.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <limits>
#include <map>
#include <new>
#include <optional>

namespace {

constexpr std::string_view kProgram = "quelmar-font";

struct Options : CommonOptions {
    Options() { name = "font"; }

    std::string font;
    long face = 0;
    int size = 0;
    std::string halfFont;
    long halfFace = 0;
    CellSize cell;     // {0, 0}: PX x PX
    CellSize halfCell; // {0, 0}: PX / 2 x PX
    std::string binary;
    std::string preview;
    std::size_t previewScale = 4;
    LayoutOptions layoutOptions;
    std::string missing = "error";
    std::optional<std::size_t> maxBytes;
    std::optional<std::size_t> maxWidth;
    bool allGb2312 = false;
    bool crop = false;
    bool noPictures = false;
    std::string patch;
    std::string form = "index";
    std::string recordType;
    std::string halfRecordType;
    bool noTypedef = false;
};

std::string recordTypeOf(const Options &options) {
    return options.recordType.empty() ? options.name + "_record" : options.recordType;
}

std::string halfRecordTypeOf(const Options &options) {
    return options.halfRecordType.empty() ? options.name + "_half_record" : options.halfRecordType;
}

std::string checkedForm(const std::string &name) {
    return name == "index" || name == "records" ? std::string()
                                                : "'" + name + "' is neither index nor records";
}

std::string checkedMissing(const std::string &name) {
    return name == "error" || name == "blank" ? std::string()
                                              : "'" + name + "' is neither error nor blank";
}

void setUpOptions(CLI::App &app, Options &options) {
    describeProgram(
        app, {.description = "Writes the glyphs of a text's characters from a font, indexed by "
                             "their code page 936 (GBK) codes, as C arrays for displays without "
                             "a Chinese font.",
              .footer = "A strings file (--strings) holds one NAME=TEXT a line, as for "
                        "quelmar-table.\n"
                        "Exit status: 0 when everything was written, 1 for refused input, a "
                        "glyph that is missing or does not fit, or a file that could not be read "
                        "or written, 2 for a wrong option."});
    addCommonOptions(
        app, options,
        {.input = "Text whose characters get glyphs, as quelmar-table reads it; - or none for "
                  "standard input",
         .output = "Write the C file to FILE, whole or not at all, instead of standard output",
         .header = "Also write FILE.h declaring the arrays extern",
         .name = "Base of the array names: NAME_index, NAME_glyphs (default: font)",
         .strings = "FILE holds NAME=TEXT lines"});
    addFileOption(app, "--font", options.font, "BDF, PCF (also .pcf.gz), TTF, OTF, TTC or OTC font",
                  "FONTFILE")
        ->required();
    addNumberOption(app, "--face", options.face, "Face of a TTC or OTC font (default: 0)",
                    "N:NONNEGATIVE", {});
    addFileOption(app, "--half-font", options.halfFont,
                  "Draw the single-byte characters from this font, at the half cell's height",
                  "FONTFILE");
    addNumberOption(app, "--half-face", options.halfFace,
                    "Face of a TTC or OTC --half-font (default: 0)", "N:NONNEGATIVE", {});
    addNumberOption(app, "--size", options.size,
                    "Cell height in pixels; single-byte characters get cells half as wide",
                    "PX:INT in [4 - 256]", {.least = 4, .most = 256})
        ->required();
    addCellOption(app, "--cell", options.cell,
                  "Cell of a double-byte character, sides from 1 to 256 (default: PXxPX)");
    addCellOption(app, "--half-cell", options.halfCell,
                  "Cell of a single-byte character, sides from 1 to 256 (default: PX/2xPX)");
    app.add_flag("--all-gb2312", options.allGb2312,
                 "The 7,445 characters of GB2312 instead of a text's, for a whole font image");
    addLayoutOptions(app, options.layoutOptions);
    app.add_flag("--crop", options.crop, "Cut a glyph that does not fit its cell, not refuse it");
    app.add_flag("--no-pictures", options.noPictures,
                 "Leave each glyph's picture out of the C file");
    addNumberOption(app, "--max-bytes", options.maxBytes,
                    "Fail when the glyph data is larger than N bytes", "N", {});
    addNumberOption(app, "--max-width", options.maxWidth,
                    "Refuse a string wider than PX pixels, the display's width", "PX:POSITIVE",
                    {.least = 1});
    addFileOption(app, "--binary", options.binary,
                  "With --all-gb2312, also write the font image in GB2312 zone and position "
                  "order to FILE.bin",
                  "FILE.bin");
    app.add_option("--missing", options.missing,
                   "error (default) or blank: what a GB2312 character the font lacks gives with "
                   "--all-gb2312")
        ->type_name("WHAT")
        ->check(CLI::Validator(checkedMissing, ""));
    addFileOption(app, "--preview", options.preview,
                  "Also draw every string as the module shows it", "FILE.png");
    addNumberOption(app, "--preview-scale", options.previewScale,
                    "Screen pixels a module pixel in the preview (default: 4)", "N:INT in [1 - 64]",
                    {.least = 1, .most = 64});
    addFileOption(app, "--patch", options.patch,
                  "Glyphs drawn by hand in FILE, as the C file's pictures, in place of the "
                  "font's or for characters it lacks",
                  "FILE");
    app.add_option("--form", options.form,
                   "index (default): NAME_index and NAME_glyphs; records: NAME[] of records of "
                   "each character's GBK bytes and glyph, as vendors' drivers search them")
        ->type_name("FORM")
        ->check(CLI::Validator(checkedForm, ""));
    app.add_option("--record-type", options.recordType,
                   "Type of NAME[]'s records with --form records (default: NAME_record)")
        ->type_name("TYPE")
        ->check(CLI::Validator(option_checks::arrayName, ""));
    app.add_option("--half-record-type", options.halfRecordType,
                   "Type of NAME_half[]'s records (default: NAME_half_record)")
        ->type_name("TYPE")
        ->check(CLI::Validator(option_checks::arrayName, ""));
    app.add_flag("--no-typedef", options.noTypedef,
                 "Leave the records' typedefs out, for a driver that has its own");
}

// The records' types beside the names the file declares, which they must
// not take.
std::string recordsUsageError(const Options &options) {
    if (options.form != "records") {
        for (const auto &[given, option] :
             {std::pair(!options.recordType.empty(), "--record-type"),
              std::pair(!options.halfRecordType.empty(), "--half-record-type"),
              std::pair(options.noTypedef, "--no-typedef")}) {
            if (given) {
                return std::string(option) + " needs --form records";
            }
        }
        return {};
    }
    const std::string full = recordTypeOf(options);
    const std::string half = halfRecordTypeOf(options);
    if (full == half) {
        return "'" + full + "' cannot be the type of both kinds of records";
    }
    for (const std::string &type : {full, half}) {
        for (const std::string &declared :
             {options.name, options.name + "_half", options.name + "_count",
              options.name + "_half_count"}) {
            if (type == declared) {
                return "'" + type +
                       "' is the name of what the file declares, not a type for "
                       "its records";
            }
        }
        if (!options.header.empty() && type == includeGuardOf(options.header)) {
            return "'" + type + "' is the include guard of " + options.header +
                   ", not a type for the records";
        }
    }
    return {};
}

std::string usageError(const Options &options) {
    if (const std::string error = option_checks::prefixWithHeader(options.prefix, options.header);
        !error.empty()) {
        return error;
    }
    if (!options.binary.empty() && !options.allGb2312) {
        return "--binary needs --all-gb2312: a font image holds every GB2312 cell";
    }
    if (options.allGb2312 && (options.strings || options.input != "-")) {
        return "--all-gb2312 reads no FILE: its characters are GB2312's";
    }
    if (options.allGb2312 && (!options.preview.empty() || options.maxWidth)) {
        return "--all-gb2312 has no strings to preview or measure";
    }
    if (options.binary == "-" || options.preview == "-") {
        return "only the C file can go to standard output";
    }
    if (options.halfFace != 0 && options.halfFont.empty()) {
        return "--half-face needs --half-font";
    }
    if (options.patch == "-") {
        return "--patch reads a file, not standard input";
    }
    return recordsUsageError(options);
}

struct Place {
    std::size_t line;
    std::size_t column;
};

// The lines of a text, each a string of its own: each line is a row of the
// display. Empty lines show nothing and are left out.
std::vector<NamedText> stringsOfLines(NamedText whole) {
    std::vector<NamedText> strings;
    const std::vector<std::u16string_view> lines = linesOf(whole.text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].empty()) {
            strings.push_back({whole.name, std::u16string(lines[i]), i + 1, 1});
        }
    }
    return strings;
}

std::u16string allGb2312Characters() {
    std::u16string characters;
    const Cp936Decoding &decoding = Cp936Decoding::instance();
    for (std::uint32_t code = 0; code < 0x10000; ++code) {
        if ((gb2312::kCells[code / 64] >> (code % 64) & 1) != 0) {
            if (const std::optional<char16_t> unit =
                    decoding.unitOf(static_cast<std::uint16_t>(code))) {
                characters.push_back(*unit);
            }
        }
    }
    return characters;
}

std::vector<GlyphCharacter> glyphCharacters(std::u16string_view characters) {
    std::vector<GlyphCharacter> glyphs;
    glyphs.reserve(characters.size());
    for (const char16_t unit : characters) {
        glyphs.push_back({unit, gbkCodeOf(unit)});
    }
    return glyphs;
}

struct Drawn {
    GlyphArray array;
    std::vector<GlyphError> errors;
    std::vector<CroppedGlyph> cuts;
};

Layout layoutOf(const Options &options);

// The cells, the fonts and the layout every glyph of the run is drawn with.
RenderOptions cellsOf(const Options &options, const Font *halfFont) {
    return {.layout = layoutOf(options),
            .crop = options.crop,
            .cell = options.cell,
            .halfCell = options.halfCell,
            .halfFont = halfFont};
}

bool draw(const Font &font, std::u16string characters, std::string name, const RenderOptions &cells,
          bool pictures, Drawn &drawn, std::string *error) {
    const std::vector<GlyphCharacter> glyphs = glyphCharacters(characters);
    // Every error kept: blank cells drop the missing glyphs' errors and must
    // still see the rest, and a text's errors are shown by place, not by code.
    RenderOptions render = cells;
    render.keepPictures = pictures;
    render.errorsKept = std::numeric_limits<std::size_t>::max();
    RenderedGlyphs rendered;
    std::string failure;
    if (!renderGlyphs(font, glyphs, render, &rendered, &failure) &&
        rendered.failure != RenderFailure::glyphs) {
        *error = rendered.failure == RenderFailure::outOfMemory ? "out of memory" : failure;
        return false;
    }
    drawn.errors = std::move(rendered.errors);
    drawn.cuts = std::move(rendered.cuts);
    drawn.array.name = std::move(name);
    drawn.array.characters = std::move(characters);
    const std::uint16_t first = glyphs.empty() ? std::uint16_t{0x8080} : glyphs.front().gbCode;
    const CellSize cell = cellOf(first, font.sizePx(), render);
    drawn.array.bytesPerGlyph = bytesPerGlyph(render.layout.scan, cell.width, cell.height);
    drawn.array.bytes = std::move(rendered.bytes);
    drawn.array.pictures = std::move(rendered.pictures);
    return true;
}

bool isMissing(const GlyphError &error) {
    return error.kind == GlyphFailure::missing;
}

// A glyph by its character's number and GB code: U+4E2D 中 (GB D6D0).
std::string glyphName(const GlyphCharacter &character) {
    const auto code = static_cast<CodeValue>(character.gbCode);
    return characterName(character.codePoint, "GB " + text_encoding::toUtf8(HexText(code)),
                         CharacterNaming::numberFirst);
}

std::string rowsText(int rows) {
    return std::to_string(rows) + (rows == 1 ? " row" : " rows");
}

// Why a glyph failed, as said after its font's path.
std::string glyphFailureText(const GlyphError &error) {
    const std::string glyph = "the glyph of " + glyphName(error.character);
    switch (error.kind) {
    case GlyphFailure::missing:
        return "no glyph for " + glyphName(error.character);
    case GlyphFailure::misfit: {
        std::string misfit;
        const auto add = [&misfit](const std::string &part) {
            misfit += (misfit.empty() ? "" : ", ") + part;
        };
        if (error.misfit.width > 0) {
            add(std::to_string(error.misfit.width) + " pixels wide");
        }
        if (error.misfit.above > 0) {
            add(rowsText(error.misfit.above) + " above it");
        }
        if (error.misfit.below > 0) {
            add(rowsText(error.misfit.below) + " below it");
        }
        return glyph + " does not fit its " + std::to_string(error.cellWidth) + "x" +
               std::to_string(error.cellHeight) + " cell: " + misfit;
    }
    case GlyphFailure::cannotLoad:
        return "cannot load " + glyph + ": " + error.freeTypeReason;
    case GlyphFailure::cannotRender:
        return "cannot render " + glyph + ": " + error.freeTypeReason;
    case GlyphFailure::unusableBitmap:
        return glyph + " is neither a 1 nor an 8 bit bitmap";
    }
    return glyph;
}

// The glyphs' errors at the first place of each character, or unlocated for
// GB2312's whole set, where the font's path already begins the line.
void addGlyphErrors(const Drawn &drawn, const std::map<char16_t, Place> &places,
                    const Options &options, std::vector<Diagnostic> &found) {
    for (const GlyphError &error : drawn.errors) {
        const char16_t unit = drawn.array.characters[error.index];
        const auto place = places.find(unit);
        const bool located = place != places.end();
        const std::string font =
            std::string(paths::fileNameOf(error.fromHalfFont ? options.halfFont : options.font));
        const std::string message =
            isMissing(error)
                ? characterName(unit) + " has no glyph in " + font
                : (located ? error.fontFile + ": " : std::string()) + glyphFailureText(error);
        if (located) {
            found.push_back({place->second.line, place->second.column, message});
        } else {
            found.push_back({0, 0, message});
        }
    }
}

// What cropping cut from a glyph, each side once, the noun with the first
// side of its kind: "2 columns on the left, 1 on the right, 1 row below".
std::string cutText(const GlyphCut &cut) {
    std::string text;
    const auto add = [&text](int amount, std::string_view noun, bool named, std::string_view side) {
        if (amount > 0) {
            text += (text.empty() ? "" : ", ") + std::to_string(amount);
            if (!named) {
                text += std::string(" ") + std::string(noun) + (amount == 1 ? "" : "s");
            }
            text += side;
        }
    };
    add(cut.left, "column", false, " on the left");
    add(cut.right, "column", cut.left > 0, " on the right");
    add(cut.above, "row", false, " above");
    add(cut.below, "row", cut.above > 0, " below");
    return text;
}

// A note for each glyph --crop cut, at its character's first place. GB2312's
// whole set has no text to point into, and is cut as it always was, quietly.
void addCropNotes(const Drawn &drawn, const std::map<char16_t, Place> &places, int sizePx,
                  const RenderOptions &cells, std::vector<Diagnostic> &found) {
    for (const CroppedGlyph &cropped : drawn.cuts) {
        const char16_t unit = drawn.array.characters[cropped.index];
        const auto place = places.find(unit);
        if (place == places.end()) {
            continue;
        }
        const CellSize cell = cellOf(gbkCodeOf(unit), sizePx, cells);
        const std::string message = "'" + text_encoding::toUtf8(std::u16string(1, unit)) +
                                    "' was cut to its " + std::to_string(cell.width) + "x" +
                                    std::to_string(cell.height) + " cell: " + cutText(cropped.cut);
        found.push_back(Diagnostic{place->second.line, place->second.column, message});
    }
}

// Notes as gcc writes them, after the errors' places: "FILE:LINE:COLUMN:
// note: ...", or "PROGRAM: FILE: note: ..." for the whole file.
void reportNotes(Console &console, std::string_view file, const std::vector<Diagnostic> &notes) {
    for (const Diagnostic &note : notes) {
        const std::string text = "note: " + wording::shown(note.message) + "\n";
        console.writeError(note.line == 0
                               ? std::string(kProgram) + ": " + wording::shown(file) + ": " + text
                               : wording::shown(file) + ":" + std::to_string(note.line) + ":" +
                                     std::to_string(note.column) + ": " + text);
    }
}

// Each string must fit the display: the first character past its edge is
// where the string is refused.
void checkWidths(const std::vector<NamedText> &strings, const Font &font,
                 const RenderOptions &cells, std::size_t maxWidth, std::vector<Diagnostic> &found) {
    for (const NamedText &string : strings) {
        std::size_t width = 0;
        std::optional<std::size_t> past;
        for (std::size_t i = 0; i < string.text.size(); ++i) {
            width += static_cast<std::size_t>(
                cellOf(gbkCodeOf(string.text[i]), font.sizePx(), cells).width);
            if (width > maxWidth && !past) {
                past = i;
            }
        }
        if (past) {
            found.push_back({string.line, string.textColumn + *past,
                             "'" + string.name + "' is " + std::to_string(width) +
                                 " px wide, more than the display's " + std::to_string(maxWidth) +
                                 " px (--max-width)"});
        }
    }
}

Layout layoutOf(const Options &options) {
    return options.layoutOptions.layout();
}

// GB2312's 94 zones of 94 positions, every cell at its place; empty cells
// are zeros.
std::string fontImage(const GlyphArray &array) {
    std::string image(94 * 94 * array.bytesPerGlyph, '\0');
    for (std::size_t i = 0; i < array.characters.size(); ++i) {
        const std::uint16_t code = gbkCodeOf(array.characters[i]);
        const std::size_t zone = (code >> 8) - 0xA0u;
        const std::size_t position = (code & 0xFFu) - 0xA0u;
        const std::size_t cell = (zone - 1) * 94 + (position - 1);
        std::copy_n(array.bytes.begin() + static_cast<std::ptrdiff_t>(i * array.bytesPerGlyph),
                    array.bytesPerGlyph,
                    image.begin() + static_cast<std::ptrdiff_t>(cell * array.bytesPerGlyph));
    }
    return image;
}

// The preview's size from the glyphs' widths alone, before a line is built.
GlyphPreviewExtent glyphPreviewExtentOf(const std::vector<NamedText> &strings,
                                        const std::map<char16_t, const PixelGrid *> &labelGlyphs,
                                        const std::map<char16_t, const PixelGrid *> &pictures) {
    GlyphPreviewExtent extent{.lines = strings.size()};
    const auto add = [&](const PixelGrid &glyph, std::size_t &width) {
        width += static_cast<std::size_t>(glyph.width);
        extent.glyphHeight = std::max(extent.glyphHeight, static_cast<std::size_t>(glyph.height));
    };
    for (const NamedText &string : strings) {
        std::size_t labelWidth = 0;
        for (const char c : string.name) {
            if (const auto glyph = labelGlyphs.find(static_cast<char16_t>(c));
                glyph != labelGlyphs.end()) {
                add(*glyph->second, labelWidth);
            }
        }
        std::size_t cellsWidth = 0;
        for (const char16_t unit : string.text) {
            add(*pictures.at(unit), cellsWidth);
        }
        extent.labelWidth = std::max(extent.labelWidth, labelWidth);
        extent.cellsWidth = std::max(extent.cellsWidth, cellsWidth);
    }
    return extent;
}

// The labels' glyphs from the font of the single-byte characters, each drawn
// whole: a label is no part of the module, so a glyph its half cell would cut
// gets a cell wide enough for it, and every label the rows it needs above and
// below, so that all keep one baseline. A character the font lacks is left out.
std::map<char16_t, PixelGrid> labelGlyphs(std::u16string_view characters, const Font &font,
                                          const RenderOptions &cells) {
    const RenderOptions half{.layout = Layout{},
                             .crop = true,
                             .keepPictures = true,
                             .halfCell = cellOf(0x41, font.sizePx(), cells),
                             .halfFont = cells.halfFont};
    const std::vector<GlyphCharacter> glyphs = glyphCharacters(characters);
    RenderedGlyphs drawn;
    std::string ignored;
    renderGlyphs(font, glyphs, half, &drawn, &ignored);
    std::vector<int> widths(characters.size(), half.halfCell.width);
    int grown = 0;
    for (const CroppedGlyph &cropped : drawn.cuts) {
        widths[cropped.index] += cropped.cut.left + cropped.cut.right;
        grown = std::max({grown, cropped.cut.above, cropped.cut.below});
    }
    std::map<int, std::vector<GlyphCharacter>> byWidth;
    std::map<char16_t, PixelGrid> labels;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const bool failed = std::any_of(drawn.errors.begin(), drawn.errors.end(),
                                        [&](const GlyphError &e) { return e.index == i; });
        if (failed || i >= drawn.pictures.size()) {
            continue;
        }
        if (drawn.cuts.empty()) {
            labels[characters[i]] = std::move(drawn.pictures[i]);
        } else {
            byWidth[widths[i]].push_back(glyphs[i]);
        }
    }
    for (const auto &[width, group] : byWidth) {
        RenderOptions whole = half;
        whole.halfCell = {width, half.halfCell.height + 2 * grown};
        RenderedGlyphs redrawn;
        renderGlyphs(font, group, whole, &redrawn, &ignored);
        for (std::size_t i = 0; i < group.size() && i < redrawn.pictures.size(); ++i) {
            labels[static_cast<char16_t>(group[i].codePoint)] = std::move(redrawn.pictures[i]);
        }
    }
    return labels;
}

// Each string's cells from the glyphs just drawn, and its label from the
// font's own half-width glyphs; a label character the font lacks is left out.
// The lines refer to those glyphs, and are built only once the size is known
// to fit: the labels are drawn first, as a font may lack them all, but they
// are the few characters of the names, however many strings there are. With
// --max-width each row is the display, its edge drawn however short the strings.
bool previewOf(const std::vector<NamedText> &strings, const Font &font, const Drawn &full,
               const Drawn &half, const Options &options, const RenderOptions &cells,
               std::string &png, std::string *error) {
    std::map<char16_t, const PixelGrid *> pictures;
    for (const Drawn *drawn : {&full, &half}) {
        for (std::size_t i = 0; i < drawn->array.pictures.size(); ++i) {
            pictures[drawn->array.characters[i]] = &drawn->array.pictures[i];
        }
    }
    std::u16string labelCharacters;
    for (const NamedText &string : strings) {
        labelCharacters += std::u16string(string.name.begin(), string.name.end());
    }
    labelCharacters = uniqueCharacters(labelCharacters);
    const std::map<char16_t, PixelGrid> labels = labelGlyphs(labelCharacters, font, cells);
    std::map<char16_t, const PixelGrid *> labelCells;
    for (const auto &[unit, glyph] : labels) {
        labelCells[unit] = &glyph;
    }
    const GlyphPreviewStyle style{.scale = options.previewScale,
                                  .displayWidth = options.maxWidth,
                                  .rowsAsWideAsTheDisplay = true};
    if (!glyphPreviewFits(glyphPreviewExtentOf(strings, labelCells, pictures), style, error)) {
        return false;
    }
    std::vector<GlyphPreviewLine> lines;
    try {
        lines.reserve(strings.size());
        for (const NamedText &string : strings) {
            GlyphPreviewLine line;
            for (const char c : string.name) {
                if (const auto cell = labelCells.find(static_cast<char16_t>(c));
                    cell != labelCells.end()) {
                    line.label.push_back(cell->second);
                }
            }
            for (const char16_t unit : string.text) {
                line.cells.push_back(pictures.at(unit));
            }
            lines.push_back(std::move(line));
        }
    } catch (const std::bad_alloc &) {
        *error = "out of memory";
        return false;
    }
    return glyphPreviewPng(lines, style, png, error);
}

// Wrong options first, then outputs that would destroy the input or the font.
bool checkUsage(const Options &options, Console &console, int *status) {
    std::vector<std::string> reads{options.input, options.font};
    if (!options.halfFont.empty()) {
        reads.push_back(options.halfFont);
    }
    if (!options.patch.empty()) {
        reads.push_back(options.patch);
    }
    return checkRunOptions(kProgram, console, usageError(options), reads,
                           {options.output, options.header, options.binary, options.preview},
                           status);
}

// The characters to draw, each once: GB2312's, or a text's, with its strings
// and the first place of each character.
struct Characters {
    std::vector<NamedText> strings;
    std::u16string unique;
    std::map<char16_t, Place> places;
};

bool readCharacters(const Options &options, Console &console, Characters &characters, int *status) {
    if (options.allGb2312) {
        characters.unique = allGb2312Characters();
        return true;
    }
    StringsReading reading = options.stringsReading();
    reading.shapeWhole = stringsOfLines;
    reading.nothingInFile = reading.nothingInWhole = "there is nothing to draw";
    if (!readStrings(reading, kProgram, console, characters.strings, status)) {
        return false;
    }
    std::u16string all;
    for (const NamedText &string : characters.strings) {
        all += string.text;
        for (std::size_t i = 0; i < string.text.size(); ++i) {
            characters.places.emplace(string.text[i], Place{string.line, string.textColumn + i});
        }
    }
    characters.unique = uniqueCharacters(all);
    return true;
}

// The glyphs of --patch, each the size of its character's cell; a patch that
// no character drawn uses is worth a note, not a failure.
bool readPatches(const Options &options, Console &console, const RenderOptions &cells,
                 const Characters &characters, GlyphPatches &patches, int *status) {
    std::u16string text;
    if (options.patch.empty() ||
        !readInputText(options.patch, options.inputEncoding(), kProgram, console, text, status)) {
        return options.patch.empty();
    }
    DiagnosticList errors;
    const auto cellFor = [&](std::uint16_t code) { return cellOf(code, options.size, cells); };
    if (!readGlyphPatches(text, cellFor, patches, errors)) {
        *status = messages::reportAll(console, kProgram, options.patch, errors);
        return false;
    }
    std::vector<Diagnostic> notes;
    for (const auto &[unit, patch] : patches) {
        if (characters.unique.find(unit) == std::u16string::npos) {
            notes.push_back({patch.line, patch.column,
                             characterName(unit) +
                                 " is not among the characters drawn: its patch is not used"});
        }
    }
    std::stable_sort(notes.begin(), notes.end(), [](const Diagnostic &a, const Diagnostic &b) {
        return std::pair(a.line, a.column) < std::pair(b.line, b.column);
    });
    reportNotes(console, options.patch, notes);
    return true;
}

// Read by the console layer, which opens any file name on every system.
bool openFont(const std::string &path, long face, int size, Console &console, Font &font,
              int *status) {
    std::string error;
    std::string fontBytes;
    if (!files::readFile(path, fontBytes, &error) ||
        !loadFont(path, std::move(fontBytes), face, size, &font, &error)) {
        *status = messages::reportFailure(console, kProgram, error);
        return false;
    }
    if (font.fromOutlines()) {
        console.writeError(std::string(kProgram) + ": note: no " + std::to_string(size) +
                           " px bitmap in " + std::string(paths::fileNameOf(path)) +
                           ": outlines rendered; a bitmap font is sharper at this size\n");
    }
    return true;
}

// The font, and the single-byte characters' own at their cells' height.
bool openFonts(const Options &options, Console &console, Font &font, Font &halfFont, int *status) {
    return openFont(options.font, options.face, options.size, console, font, status) &&
           (options.halfFont.empty() ||
            openFont(options.halfFont, options.halfFace,
                     options.halfCell.height > 0 ? options.halfCell.height : options.size, console,
                     halfFont, status));
}

// Double-byte characters in full cells, single bytes in half cells.
struct Drawing {
    Drawn full;
    Drawn half;
    std::u16string patched; // in index order
};

// The patched glyphs in place of what the font drew, or failed to draw.
void patchGlyphs(const GlyphPatches &patches, const RenderOptions &cells, Drawn &drawn,
                 std::u16string &patched) {
    const std::vector<std::size_t> indexes = applyGlyphPatches(patches, cells.layout, drawn.array);
    const auto isPatched = [&indexes](std::size_t index) {
        return std::binary_search(indexes.begin(), indexes.end(), index);
    };
    std::erase_if(drawn.errors, [&](const GlyphError &error) { return isPatched(error.index); });
    std::erase_if(drawn.cuts, [&](const CroppedGlyph &cut) { return isPatched(cut.index); });
    for (const std::size_t index : indexes) {
        patched.push_back(drawn.array.characters[index]);
    }
}

bool drawGlyphs(const Options &options, Console &console, const Font &font,
                const RenderOptions &cells, std::u16string_view characters,
                const GlyphPatches &patches, Drawing &drawing, int *status) {
    std::u16string fullCharacters;
    std::u16string halfCharacters;
    for (const char16_t unit : characters) {
        (isDoubleByte(gbkCodeOf(unit)) ? fullCharacters : halfCharacters).push_back(unit);
    }
    // Pictures only for what shows them: a font image alone needs none.
    const bool writesSource = !options.binary.empty() ? !options.output.empty() : true;
    const bool pictures = (writesSource && !options.noPictures) || !options.preview.empty();
    std::string error;
    if (!draw(font, fullCharacters, options.name + "_index", cells, pictures, drawing.full,
              &error) ||
        !draw(font, halfCharacters, options.name + "_half_index", cells, pictures, drawing.half,
              &error)) {
        *status = messages::reportFailure(console, kProgram, error);
        return false;
    }
    patchGlyphs(patches, cells, drawing.full, drawing.patched);
    patchGlyphs(patches, cells, drawing.half, drawing.patched);
    return true;
}

// Every glyph that failed and every string too wide for the display, in the
// order of the input, as an editor lists them.
bool checkGlyphs(const Options &options, Console &console, const Font &font,
                 const RenderOptions &cells, const Characters &characters, Drawing &drawing,
                 int *status) {
    if (options.allGb2312 && options.missing == "blank") {
        std::erase_if(drawing.full.errors, isMissing);
    }
    std::vector<Diagnostic> found;
    addGlyphErrors(drawing.full, characters.places, options, found);
    addGlyphErrors(drawing.half, characters.places, options, found);
    if (options.maxWidth) {
        checkWidths(characters.strings, font, cells, *options.maxWidth, found);
    }
    const auto byPlace = [](const Diagnostic &a, const Diagnostic &b) {
        return std::pair(a.line, a.column) < std::pair(b.line, b.column);
    };
    std::stable_sort(found.begin(), found.end(), byPlace);
    DiagnosticList diagnostics;
    for (Diagnostic &diagnostic : found) {
        diagnostics.add(std::move(diagnostic));
    }
    if (!diagnostics.empty()) {
        *status = messages::reportAll(
            console, kProgram, options.allGb2312 ? options.font : options.input, diagnostics);
        return false;
    }
    std::vector<Diagnostic> notes;
    addCropNotes(drawing.full, characters.places, font.sizePx(), cells, notes);
    addCropNotes(drawing.half, characters.places, font.sizePx(), cells, notes);
    std::stable_sort(notes.begin(), notes.end(), byPlace);
    reportNotes(console, options.allGb2312 ? options.font : options.input, notes);
    return true;
}

bool checkGlyphBytes(const Options &options, Console &console, const Drawing &drawing,
                     int *status) {
    const std::size_t glyphBytes =
        drawing.full.array.bytes.size() + drawing.half.array.bytes.size();
    if (options.maxBytes && glyphBytes > *options.maxBytes) {
        *status = messages::reportFailure(console, kProgram,
                                          "the glyph data is " + std::to_string(glyphBytes) +
                                              " bytes, more than --max-bytes " +
                                              std::to_string(*options.maxBytes));
        return false;
    }
    return true;
}

bool drawPreview(const Options &options, Console &console, const Font &font,
                 const RenderOptions &cells, const Characters &characters, const Drawing &drawing,
                 std::string &png, int *status) {
    std::string error;
    if (!options.preview.empty() && !previewOf(characters.strings, font, drawing.full, drawing.half,
                                               options, cells, png, &error)) {
        *status = messages::reportFailure(console, kProgram, options.preview + ": " + error);
        return false;
    }
    return true;
}

// The family and its style, as the font states them: a style without a
// family names nothing.
std::string familyOf(const FontInfo &info) {
    return info.familyName.empty() || info.styleName.empty()
               ? info.familyName
               : info.familyName + " " + info.styleName;
}

std::string cellText(CellSize cell) {
    return std::to_string(cell.width) + "x" + std::to_string(cell.height);
}

GlyphCFileHead headOf(const Options &options, const Font &font, const RenderOptions &cells) {
    const FontInfo &info = font.info();
    GlyphCFileHead head;
    head.fontFile = std::string(paths::fileNameOf(options.font));
    head.family = familyOf(info);
    head.copyright = info.copyright;
    head.license = info.license;
    head.licenseUrl = info.licenseUrl;
    head.cells = cellText(cellOf(0x8080, font.sizePx(), cells)) + " (" +
                 cellText(cellOf(0x41, font.sizePx(), cells)) + " for single-byte characters)";
    head.layout = layoutText(layoutOf(options));
    if (cells.halfFont != nullptr) {
        const FontInfo &half = cells.halfFont->info();
        head.halfFont = {.fontFile = std::string(paths::fileNameOf(options.halfFont)),
                         .family = familyOf(half),
                         .copyright = half.copyright,
                         .license = half.license,
                         .licenseUrl = half.licenseUrl};
    }
    return head;
}

// Every output opened before any is written; all written and closed before
// any is put in place. With --binary, the C file goes only to a file.
int writeFiles(const Options &options, Console &console, const Font &font,
               const RenderOptions &cells, const Drawing &drawing, std::string png) {
    std::vector<GlyphArray> arrays;
    for (const Drawn *drawn : {&drawing.full, &drawing.half}) {
        if (!drawn->array.characters.empty()) {
            arrays.push_back(drawn->array);
        }
    }
    if (options.noPictures) {
        for (GlyphArray &array : arrays) {
            array.pictures.clear();
        }
    }
    GlyphCFileHead head = headOf(options, font, cells);
    head.patchFile = std::string(paths::fileNameOf(options.patch));
    head.patched = drawing.patched;
    const GlyphFileForm form{.prefix = options.prefix,
                             .includes = options.includes,
                             .form =
                                 options.form == "records" ? GlyphForm::records : GlyphForm::index,
                             .recordType = recordTypeOf(options),
                             .halfRecordType = halfRecordTypeOf(options),
                             .typedefs = !options.noTypedef,
                             .header = options.header};
    OutputFiles::Layout source;
    if (options.binary.empty() || !options.toStandardOutput()) {
        source = [&](EncodedTableSink &sink) { writeGlyphCFile(sink, head, form, arrays); };
    }
    OutputFiles files;
    options.addCFiles(files, console, source,
                      [&](EncodedTableSink &sink) { writeGlyphHeader(sink, form, arrays); });
    if (!options.binary.empty()) {
        files.add(options.binary, fontImage(drawing.full.array));
    }
    if (!options.preview.empty()) {
        files.add(options.preview, std::move(png));
    }
    return writeRunFiles(files, kProgram, console);
}

// The phases in the order their messages come.
int convert(const Options &options, Console &console) {
    int status = 1;
    Characters characters;
    Font font;
    Font halfFont;
    const RenderOptions cells = cellsOf(options, options.halfFont.empty() ? nullptr : &halfFont);
    GlyphPatches patches;
    Drawing drawing;
    std::string png;
    if (!checkUsage(options, console, &status) ||
        !readCharacters(options, console, characters, &status) ||
        !readPatches(options, console, cells, characters, patches, &status) ||
        !openFonts(options, console, font, halfFont, &status) ||
        !drawGlyphs(options, console, font, cells, characters.unique, patches, drawing, &status) ||
        !checkGlyphs(options, console, font, cells, characters, drawing, &status) ||
        !checkGlyphBytes(options, console, drawing, &status) ||
        !drawPreview(options, console, font, cells, characters, drawing, png, &status)) {
        return status;
    }
    return writeFiles(options, console, font, cells, drawing, std::move(png));
}

} // namespace

int runFontProgram(const std::vector<std::string> &arguments, Console &console) {
    Options options;
    return runCommandLine(
        kProgram, arguments, console, [&](CLI::App &app) { setUpOptions(app, options); },
        [&] { return convert(options, console); });
}
