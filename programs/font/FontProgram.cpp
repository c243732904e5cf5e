#include "programs/font/FontProgram.h"

#include "bitmap/PreviewImage.h"
#include "console/CommandLine.h"
#include "console/CommonOptions.h"
#include "console/EncodedTableSink.h"
#include "console/Files.h"
#include "console/InputReading.h"
#include "console/LayoutOptions.h"
#include "console/Messages.h"
#include "console/OptionChecks.h"
#include "console/OutputFiles.h"
#include "console/Screening.h"
#include "console/StringsFile.h"
#include "conversion/CodeValue.h"
#include "conversion/Cp936Decoding.h"
#include "conversion/Gb2312Table.h"
#include "conversion/TextEncoding.h"
#include "conversion/UniqueCharacters.h"
#include "glyphs/Font.h"
#include "glyphs/GlyphRendering.h"
#include "programs/font/GlyphSource.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <limits>
#include <map>
#include <new>
#include <optional>

namespace {

constexpr std::string_view kProgram = "quelmar-font";
constexpr std::string_view kVersion = QUELMAR_VERSION;

struct Options : CommonOptions {
    Options() { name = "font"; }

    std::string font;
    long face = 0;
    int size = 0;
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
};

std::string checkedMissing(const std::string &name) {
    return name == "error" || name == "blank" ? std::string()
                                              : "'" + name + "' is neither error nor blank";
}

void setUpOptions(CLI::App &app, Options &options) {
    app.description("Writes the glyphs of a text's characters from a font, indexed by their code "
                    "page 936 (GBK) codes, as C arrays for displays without a Chinese font.");
    app.footer("A strings file (--strings) holds one NAME=TEXT a line, as for quelmar-table.\n"
               "Exit status: 0 when everything was written, 1 for refused input, a glyph that "
               "is missing or does not fit, or a file that could not be read or written, 2 for "
               "a wrong option.");
    app.set_version_flag("--version", std::string(kVersion));
    const auto check = [](std::string (*rule)(const std::string &)) {
        return CLI::Validator(rule, "");
    };
    addCommonOptions(
        app, options,
        {.input = "Text whose characters get glyphs, as quelmar-table reads it; - or none for "
                  "standard input",
         .output = "Write the C file to FILE, whole or not at all, instead of standard output",
         .header = "Also write FILE.h declaring the arrays extern",
         .name = "Base of the array names: NAME_index, NAME_glyphs (default: font)",
         .strings = "FILE holds NAME=TEXT lines"});
    app.add_option("--font", options.font, "BDF, PCF (also .pcf.gz), TTF, OTF, TTC or OTC font")
        ->type_name("FONTFILE")
        ->required()
        ->check(check(option_checks::fileName));
    addNumberOption(app, "--face", options.face, "Face of a TTC or OTC font (default: 0)",
                    "N:NONNEGATIVE", {});
    addNumberOption(app, "--size", options.size,
                    "Cell height in pixels; single-byte characters get cells half as wide",
                    "PX:INT in [4 - 256]", {.least = 4, .most = 256})
        ->required();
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
    app.add_option("--binary", options.binary,
                   "With --all-gb2312, also write the font image in GB2312 zone and position "
                   "order to FILE.bin")
        ->type_name("FILE.bin")
        ->check(check(option_checks::fileName));
    app.add_option("--missing", options.missing,
                   "error (default) or blank: what a GB2312 character the font lacks gives with "
                   "--all-gb2312")
        ->type_name("WHAT")
        ->check(check(checkedMissing));
    app.add_option("--preview", options.preview, "Also draw every string as the module shows it")
        ->type_name("FILE.png")
        ->check(check(option_checks::fileName));
    addNumberOption(app, "--preview-scale", options.previewScale,
                    "Screen pixels a module pixel in the preview (default: 4)", "N:INT in [1 - 64]",
                    {.least = 1, .most = 64});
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
    return {};
}

// A string of the input: its characters and where they stand.
struct InputString {
    std::string name;
    std::u16string text;
    std::size_t line;
    std::size_t column;
};

struct Place {
    std::size_t line;
    std::size_t column;
};

// The lines of a text, each a string of its own: each line is a row of the
// display. Empty lines show nothing and are left out.
std::vector<InputString> stringsOfLines(std::u16string_view text, const std::string &name) {
    std::vector<InputString> strings;
    const std::vector<std::u16string_view> lines = linesOf(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].empty()) {
            strings.push_back({name, std::u16string(lines[i]), i + 1, 1});
        }
    }
    return strings;
}

bool readStrings(const Options &options, Console &console, std::vector<InputString> &strings,
                 int *status) {
    std::u16string text;
    if (!readInputText(options.input, options.inputEncoding(), kProgram, console, text, status)) {
        return false;
    }
    const ScreeningRules rules = options.screeningRules();
    DiagnosticList diagnostics;
    if (options.strings) {
        StringsFile file = parseStringsFile(text);
        DiagnosticList refused;
        for (NamedText &named : file.strings) {
            screenText(named.text, named.line, named.textColumn, rules, refused);
            strings.push_back(
                {std::move(named.name), std::move(named.text), named.line, named.textColumn});
        }
        diagnostics = std::move(file.diagnostics);
        diagnostics.mergeByLine(refused);
    } else {
        screenText(text, 1, 1, rules, diagnostics);
        strings = stringsOfLines(text, options.name);
    }
    if (diagnostics.empty() && strings.empty()) {
        diagnostics.add({0, 0, "there is nothing to draw"});
    }
    if (!diagnostics.empty()) {
        *status = messages::reportAll(console, kProgram, options.input, diagnostics);
        return false;
    }
    return true;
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

std::uint16_t codeOf(char16_t unit) {
    return static_cast<std::uint16_t>(CodeOf(std::u16string_view(&unit, 1), 1));
}

std::vector<GlyphCharacter> glyphCharacters(std::u16string_view characters) {
    std::vector<GlyphCharacter> glyphs;
    glyphs.reserve(characters.size());
    for (const char16_t unit : characters) {
        glyphs.push_back({unit, codeOf(unit)});
    }
    return glyphs;
}

struct Drawn {
    GlyphArray array;
    std::vector<GlyphError> errors;
};

bool draw(const Font &font, std::u16string characters, std::string name, const Options &options,
          const Layout &layout, bool pictures, Drawn &drawn, std::string *error) {
    const std::vector<GlyphCharacter> glyphs = glyphCharacters(characters);
    // Every error kept: blank cells drop the missing glyphs' errors and must
    // still see the rest, and a text's errors are shown by place, not by code.
    RenderOptions render{.layout = layout,
                         .crop = options.crop,
                         .keepPictures = pictures,
                         .errorsKept = std::numeric_limits<std::size_t>::max()};
    RenderedGlyphs rendered;
    std::string failure;
    if (!renderGlyphs(font, glyphs, render, &rendered, &failure) &&
        rendered.failure != RenderFailure::glyphs) {
        *error = rendered.failure == RenderFailure::outOfMemory ? "out of memory" : failure;
        return false;
    }
    drawn.errors = std::move(rendered.errors);
    const int height = font.sizePx();
    drawn.array.name = std::move(name);
    drawn.array.characters = std::move(characters);
    drawn.array.bytesPerGlyph =
        drawn.array.characters.empty()
            ? bytesPerGlyph(layout.scan, cellWidth(0x8080, height), height)
            : bytesPerGlyph(layout.scan, cellWidth(glyphs.front().gbCode, height), height);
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
    const std::string font = std::string(files::fileNameOf(options.font));
    for (const GlyphError &error : drawn.errors) {
        const char16_t unit = drawn.array.characters[error.index];
        const auto place = places.find(unit);
        const bool located = place != places.end();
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

// Each string must fit the display: the first character past its edge is
// where the string is refused.
void checkWidths(const std::vector<InputString> &strings, const Font &font, std::size_t maxWidth,
                 std::vector<Diagnostic> &found) {
    for (const InputString &string : strings) {
        std::size_t width = 0;
        std::optional<std::size_t> past;
        for (std::size_t i = 0; i < string.text.size(); ++i) {
            width += static_cast<std::size_t>(cellWidth(codeOf(string.text[i]), font.sizePx()));
            if (width > maxWidth && !past) {
                past = i;
            }
        }
        if (past) {
            found.push_back({string.line, string.column + *past,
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
        const std::uint16_t code = codeOf(array.characters[i]);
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
PreviewExtent previewExtentOf(const std::vector<InputString> &strings,
                              const std::map<char16_t, const PixelGrid *> &labelGlyphs,
                              const std::map<char16_t, const PixelGrid *> &pictures) {
    PreviewExtent extent{.lines = strings.size()};
    const auto add = [&](const PixelGrid &glyph, std::size_t &width) {
        width += static_cast<std::size_t>(glyph.width);
        extent.glyphHeight = std::max(extent.glyphHeight, static_cast<std::size_t>(glyph.height));
    };
    for (const InputString &string : strings) {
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

// Each string's cells from the glyphs just drawn, and its label from the
// font's own half-width glyphs; a label character the font lacks is left out.
// The lines refer to those glyphs, and are built only once the size is known
// to fit: the labels are drawn first, as a font may lack them all, but they
// are the few characters of the names, however many strings there are.
bool previewOf(const std::vector<InputString> &strings, const Font &font, const Drawn &full,
               const Drawn &half, const Options &options, std::string &png, std::string *error) {
    std::map<char16_t, const PixelGrid *> pictures;
    for (const Drawn *drawn : {&full, &half}) {
        for (std::size_t i = 0; i < drawn->array.pictures.size(); ++i) {
            pictures[drawn->array.characters[i]] = &drawn->array.pictures[i];
        }
    }
    std::u16string labelCharacters;
    for (const InputString &string : strings) {
        labelCharacters += std::u16string(string.name.begin(), string.name.end());
    }
    labelCharacters = uniqueCharacters(labelCharacters);
    const std::vector<GlyphCharacter> labelGlyphs = glyphCharacters(labelCharacters);
    RenderOptions render{.layout = Layout{}, .crop = true, .keepPictures = true};
    RenderedGlyphs labels;
    std::string ignored;
    renderGlyphs(font, labelGlyphs, render, &labels, &ignored);
    std::map<char16_t, const PixelGrid *> labelCells;
    for (std::size_t i = 0; i < labelCharacters.size(); ++i) {
        const bool failed = std::any_of(labels.errors.begin(), labels.errors.end(),
                                        [&](const GlyphError &e) { return e.index == i; });
        if (!failed && i < labels.pictures.size()) {
            labelCells[labelCharacters[i]] = &labels.pictures[i];
        }
    }
    const PreviewStyle style{.scale = options.previewScale, .displayWidth = options.maxWidth};
    if (!previewFits(previewExtentOf(strings, labelCells, pictures), style, error)) {
        return false;
    }
    std::vector<PreviewLine> lines;
    try {
        lines.reserve(strings.size());
        for (const InputString &string : strings) {
            PreviewLine line;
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
    return previewPng(lines, style, png, error);
}

int convert(const Options &options, Console &console) {
    if (const std::string error = usageError(options); !error.empty()) {
        return messages::reportUsage(console, kProgram, error);
    }
    const std::vector<std::string> outputs{options.output, options.header, options.binary,
                                           options.preview};
    if (const std::string error = option_checks::sameFiles(options.input, outputs);
        !error.empty()) {
        return messages::reportFailure(console, kProgram, error);
    }
    if (const std::string error = option_checks::sameFiles(options.font, outputs); !error.empty()) {
        return messages::reportFailure(console, kProgram, error);
    }

    std::vector<InputString> strings;
    std::u16string characters;
    std::map<char16_t, Place> places;
    if (options.allGb2312) {
        characters = allGb2312Characters();
    } else {
        if (int status = 1; !readStrings(options, console, strings, &status)) {
            return status;
        }
        std::u16string all;
        for (const InputString &string : strings) {
            all += string.text;
            for (std::size_t i = 0; i < string.text.size(); ++i) {
                places.emplace(string.text[i], Place{string.line, string.column + i});
            }
        }
        characters = uniqueCharacters(all);
    }

    // Read by the console layer, which opens any file name on every system.
    Font font;
    std::string error;
    std::string fontBytes;
    if (!files::readFile(options.font, fontBytes, &error) ||
        !loadFont(options.font, std::move(fontBytes), options.face, options.size, &font, &error)) {
        return messages::reportFailure(console, kProgram, error);
    }
    if (font.fromOutlines()) {
        console.writeError(std::string(kProgram) + ": note: no " + std::to_string(options.size) +
                           " px bitmap in " + std::string(files::fileNameOf(options.font)) +
                           ": outlines rendered; a bitmap font is sharper at this size\n");
    }

    // Double-byte characters in full cells, single bytes in half cells.
    std::u16string fullCharacters;
    std::u16string halfCharacters;
    for (const char16_t unit : characters) {
        (codeOf(unit) > 0xFF ? fullCharacters : halfCharacters).push_back(unit);
    }
    const Layout layout = layoutOf(options);
    // Pictures only for what shows them: a font image alone needs none.
    const bool writesSource = !options.binary.empty() ? !options.output.empty() : true;
    const bool pictures = (writesSource && !options.noPictures) || !options.preview.empty();
    Drawn full;
    Drawn half;
    if (!draw(font, fullCharacters, options.name + "_index", options, layout, pictures, full,
              &error) ||
        !draw(font, halfCharacters, options.name + "_half_index", options, layout, pictures, half,
              &error)) {
        return messages::reportFailure(console, kProgram, error);
    }
    if (options.allGb2312 && options.missing == "blank") {
        std::erase_if(full.errors, isMissing);
    }
    std::vector<Diagnostic> found;
    addGlyphErrors(full, places, options, found);
    addGlyphErrors(half, places, options, found);
    if (options.maxWidth) {
        checkWidths(strings, font, *options.maxWidth, found);
    }
    // In the order of the input, as an editor lists them.
    std::stable_sort(found.begin(), found.end(), [](const Diagnostic &a, const Diagnostic &b) {
        return std::pair(a.line, a.column) < std::pair(b.line, b.column);
    });
    DiagnosticList diagnostics;
    for (Diagnostic &diagnostic : found) {
        diagnostics.add(std::move(diagnostic));
    }
    if (!diagnostics.empty()) {
        return messages::reportAll(console, kProgram,
                                   options.allGb2312 ? options.font : options.input, diagnostics);
    }
    const std::size_t glyphBytes = full.array.bytes.size() + half.array.bytes.size();
    if (options.maxBytes && glyphBytes > *options.maxBytes) {
        return messages::reportFailure(console, kProgram,
                                       "the glyph data is " + std::to_string(glyphBytes) +
                                           " bytes, more than --max-bytes " +
                                           std::to_string(*options.maxBytes));
    }

    std::vector<GlyphArray> arrays;
    if (!full.array.characters.empty()) {
        arrays.push_back(full.array);
    }
    if (!half.array.characters.empty()) {
        arrays.push_back(half.array);
    }
    if (options.noPictures) {
        for (GlyphArray &array : arrays) {
            array.pictures.clear();
        }
    }
    const FontInfo &info = font.info();
    const GlyphSourceHead head{
        .fontFile = std::string(files::fileNameOf(options.font)),
        .family = info.familyName + (info.styleName.empty() ? "" : " " + info.styleName),
        .copyright = info.copyright,
        .license = info.license,
        .licenseUrl = info.licenseUrl,
        .cells = std::to_string(options.size) + "x" + std::to_string(options.size) + " (" +
                 std::to_string(cellWidth(0x41, options.size)) + "x" +
                 std::to_string(options.size) + " for single-byte characters)",
        .layout = layoutText(layout)};
    const OutputEncoding encoding = options.outputEncoding();

    std::string png;
    if (!options.preview.empty() && !previewOf(strings, font, full, half, options, png, &error)) {
        return messages::reportFailure(console, kProgram, options.preview + ": " + error);
    }
    const bool sourceToStandardOutput =
        (options.output.empty() || options.output == "-") && options.binary.empty();
    // Every output opened before any is written; all written and closed
    // before any is put in place.
    OutputFiles files;
    const auto putSource = [&](EncodedTableSink &sink) {
        writeGlyphSource(sink, head, options.prefix, arrays);
    };
    if (!options.output.empty() && options.output != "-") {
        files.add(options.output, encoding, putSource);
    }
    if (!options.header.empty()) {
        files.add(options.header, encoding, [&](EncodedTableSink &sink) {
            writeGlyphHeader(sink, options.header, options.prefix, arrays);
        });
    }
    if (!options.binary.empty()) {
        files.add(options.binary, fontImage(full.array));
    }
    if (!options.preview.empty()) {
        files.add(options.preview, std::move(png));
    }
    if (sourceToStandardOutput) {
        files.addStandardOutput(console, encoding, putSource);
    }
    if (!files.write(&error)) {
        return messages::reportFailure(console, kProgram, error);
    }
    return 0;
}

} // namespace

int runFontProgram(const std::vector<std::string> &arguments, Console &console) {
    Options options;
    return runCommandLine(
        kProgram, arguments, console, [&](CLI::App &app) { setUpOptions(app, options); },
        [&] { return convert(options, console); });
}
