/*
 * Declares the command-line options of quelmar-font, derives the settings that depend on several
 * of them, and says which uses do not go together. setUpFontOptions binds the options to fields of
 * one FontOptions, and its callback fills in the rest once parsing is done. fontUsageError and
 * decodingSettings read what that callback leaves, so they are meant for use after a parse.
 * Drawing, --decode and --guess-layout share the one set of options; fontUsageError chooses the
 * rules that apply. Errors travel as text, an empty string meaning none.
 */
#include "programs/font/FontOptions.h"

#include "console/BitmapOutputOptions.h"
#include "console/CommonOptions.h"
#include "console/ConfigOption.h"
#include "console/DisplayOption.h"
#include "console/OptionChecks.h"
#include "console/SettingsFile.h"
#include "jobs/CNames.h"
#include "jobs/Declarations.h"
#include "jobs/font/CharacterList.h"
#include "programs/font/CellOption.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <utility>

namespace {

// An empty string accepts the value. Because nothing but the two names gets through, the option's
// setter can take whatever is not "records" as index.
std::string checkedForm(const std::string &name) {
    return name == "index" || name == "records" ? std::string()
                                                : "'" + name + "' is neither index nor records";
}

// Serves as a CLI::Validator, which reads an empty string as a valid value and any other text as
// the error to show.
std::string typeName(const std::string &name) {
    return c_names::identifierName(name, "a type");
}

// Same contract as checkedForm; the setter of --missing relies on it to treat what is not "blank"
// as error.
std::string checkedMissing(const std::string &name) {
    return name == "error" || name == "blank" ? std::string()
                                              : "'" + name + "' is neither error nor blank";
}

// The arrays and counts the files declare, both kinds of characters'.
std::vector<std::string> declaredArrays(const FontSettings &settings) {
    // With the base name font, records give font, font_half, font_count and font_half_count. The
    // half names are listed even when no single-byte character is asked for, so a clash is refused
    // whatever the text holds. For the index form, GlyphSource.cpp builds its names from the same
    // suffixes: one changed there must change here too.
    const std::string &name = settings.cFile.name;
    if (settings.form == GlyphForm::records) {
        return {name, name + "_half", name + "_count", name + "_half_count"};
    }
    return {name + "_index",      name + "_count",      name + "_glyphs",
            name + "_half_index", name + "_half_count", name + "_half_glyphs"};
}

// The records' types beside the names the file declares, which they must
// not take.
std::string recordsUsageError(const FontOptions &options) {
    const FontSettings &settings = options.settings;
    if (settings.form != GlyphForm::records) {
        // Each pair tells whether an option was used and how it is spelled; --no-typedef shows as
        // typedefs being false. The first one used is named in the error, the others wait for the
        // next run.
        for (const auto &[given, option] :
             {std::pair(!settings.recordType.empty(), "--record-type"),
              std::pair(!settings.halfRecordType.empty(), "--half-record-type"),
              std::pair(!settings.typedefs, "--no-typedef")}) {
            if (given) {
                return std::string(option) + " needs --form records";
            }
        }
        return {};
    }
    // Decided by the options, not the text: a build that adds an ASCII
    // string later keeps compiling.
    const bool singleByte = !settings.halfFont.empty() || settings.input.screening.ascii;
    // Only the half type is demanded. The type of the double-byte records may stay unset even with
    // --no-typedef, as recordTypeOrDefault then supplies its name.
    if (!settings.typedefs && singleByte && settings.halfRecordType.empty()) {
        return "--no-typedef leaves the records of single-byte characters (of --half-font or "
               "--ascii) without a type: name the driver's with --half-record-type";
    }
    // Defaults take part in the comparison. For the base name font, --record-type font_half_record
    // alone is refused, as it equals the default of the half records.
    const std::string full = settings.recordTypeOrDefault();
    const std::string half = settings.halfRecordTypeOrDefault();
    if (full == half) {
        return "'" + full + "' cannot be the type of both kinds of records";
    }
    // Both types are held against the file's own names first: with the base name font,
    // --record-type font_count is refused because font_count is already declared.
    for (const std::string &type : {full, half}) {
        for (const std::string &declared : declaredArrays(settings)) {
            if (type == declared) {
                return "'" + type +
                       "' is the name of what the file declares, not a type for "
                       "its records";
            }
        }
        if (const std::string refused =
                c_names::declaredName(type, settings.cFile.header, "a type for the records");
            !refused.empty()) {
            return refused;
        }
    }
    return {};
}

} // namespace

// The options and the callbacks keep references to app and options, so both must outlive the
// parse. Nothing is checked across options here; that is left to fontUsageError.
void setUpFontOptions(CLI::App &app, FontOptions &options) {
    FontSettings &settings = options.settings;
    describeProgram(
        app, {.description = "Writes the glyphs of a text's characters from a font, indexed by "
                             "their code page 936 (GBK) codes, as C arrays for displays without "
                             "a Chinese font.",
              .footer = "A strings file (--strings) holds one NAME=TEXT a line, as for "
                        "quelmar-table.\n"
                        "Exit status: 0 when everything was written, 1 for refused input, a "
                        "glyph that is missing or does not fit, or a file that could not be read "
                        "or written, 2 for a wrong option."});
    addConfigOption(app, kInputSetting);
    app.add_option("FILE", settings.input.path,
                   "Text whose characters get glyphs, as quelmar-table reads it; - or none for "
                   "standard input")
        ->type_name("");
    addCFileOptions(
        app, settings.cFile, options.output,
        {.output = "Write the C file to FILE, whole or not at all, instead of standard output",
         .header = "Also write FILE.h declaring the arrays extern",
         .name = "Base of the array names: NAME_index, NAME_glyphs (default: font)",
         .named = "an array"});
    addTextInputOptions(app, settings.input, "FILE holds NAME=TEXT lines");
    addOutputEncodingOption(app, settings.cFile);
    addFileOption(app, "--font", settings.font,
                  "BDF, PCF (also .pcf.gz), TTF, OTF, TTC or OTC font; needed unless --decode",
                  "FONTFILE");
    addNumberOption(app, "--face", settings.face, "Face of a TTC or OTC font (default: 0)",
                    "N:NONNEGATIVE", {});
    addFileOption(app, "--half-font", settings.halfFont,
                  "Draw the single-byte characters from this font, at the half cell's height",
                  "FONTFILE");
    addNumberOption(app, "--half-face", settings.halfFace,
                    "Face of a TTC or OTC --half-font (default: 0)", "N:NONNEGATIVE", {});
    // The range starts at 4, which leaves 0 free to mean that no size was given. fontUsageError
    // tests this field and --size for 0 in that sense.
    addNumberOption(app, "--half-size", settings.halfSize,
                    "The --half-font's size in pixels, when not the half cell's height",
                    "PX:INT in [4 - 256]", {.least = 4, .most = 256});
    addNumberOption(app, "--size", settings.size,
                    "Cell height in pixels; single-byte characters get cells half as wide",
                    "PX:INT in [4 - 256]", {.least = 4, .most = 256});
    // A width of 0 stands for a cell not given, which a side of at least 1 cannot be mistaken for;
    // decodingSettings and decodeUsageError depend on that.
    addCellOption(app, "--cell", settings.cell,
                  "Cell of a double-byte character, sides from 1 to 256 (default: PXxPX)");
    addCellOption(app, "--half-cell", settings.halfCell,
                  "Cell of a single-byte character, sides from 1 to 256 (default: PX/2xPX)");
    app.add_flag("--all-gb2312", settings.allGb2312,
                 "The 7,445 characters of GB2312 instead of a text's, for a whole font image");
    // The list is read here for its error alone and kept as text. The callback below reads it
    // again for the characters, and fontUsageError looks at the text to learn whether the option
    // was used.
    addCheckedOption(
        app, "--characters", [](const std::string &list) { return readCharacterList(list).error; },
        [&options](const std::string &list) { options.characterList = list; },
        "Also these characters, comma-separated: code points (0x4E2D, U+4E2D), characters, "
        "ranges (0x20-0x7E); without FILE, these alone",
        "LIST");
    addDisplayOption(app, DisplayWork::glyphs);
    addLayoutOptions(app, options.layoutOptions);
    app.add_flag("--crop", settings.crop, "Cut a glyph that does not fit its cell, not refuse it");
    addNoPicturesOption(app, settings.outputs, "Leave each glyph's picture out of the C file");
    addMaxBytesOption(app, settings.outputs, "Fail when the glyph data is larger than N bytes");
    addMaxWidthOption(app, settings.outputs,
                      "Refuse a string wider than PX pixels, the display's width");
    addMaxHeightOption(app, settings.outputs,
                       "Refuse a string whose cells are taller than PX pixels, the display's "
                       "height");
    addBinaryOption(app, options.binary,
                    "With --all-gb2312, also write the font image in GB2312 zone and position "
                    "order to FILE.bin");
    addCheckedOption(
        app, "--missing", checkedMissing,
        [&settings](const std::string &what) {
            settings.missing = what == "blank" ? MissingGlyph::blank : MissingGlyph::error;
        },
        "error (default) or blank: what a GB2312 character the font lacks gives with "
        "--all-gb2312",
        "WHAT");
    addPreviewOptions(app, settings.outputs, options.preview,
                      "Also draw every string as the module shows it");
    addFileOption(app, "--patch", settings.patch,
                  "Glyphs drawn by hand in FILE, as the C file's pictures, in place of the "
                  "font's or for characters it lacks",
                  "FILE");
    addCheckedOption(
        app, "--form", checkedForm,
        [&settings](const std::string &form) {
            settings.form = form == "records" ? GlyphForm::records : GlyphForm::index;
        },
        "index (default): NAME_index and NAME_glyphs; records: NAME[] of records of "
        "each character's GBK bytes and glyph, as vendors' drivers search them",
        "FORM");
    app.add_option("--record-type", settings.recordType,
                   "Type of NAME[]'s records with --form records (default: NAME_record)")
        ->type_name("TYPE")
        ->check(CLI::Validator(typeName, ""));
    app.add_option("--half-record-type", settings.halfRecordType,
                   "Type of NAME_half[]'s records (default: NAME_half_record)")
        ->type_name("TYPE")
        ->check(CLI::Validator(typeName, ""));
    app.add_flag_callback(
        "--no-typedef", [&settings] { settings.typedefs = false; },
        "Leave the records' typedefs out, for a driver that has its own");
    addFileOption(app, "--decode", options.decode,
                  "Read the glyphs of a C file (quelmar-font's or any of glyph arrays) or a .bin "
                  "back, and write them as --patch reads them; layout and cells as the options "
                  "that wrote them, unless quelmar-font's head says",
                  "FILE");
    addFileOption(app, "--guess-layout", options.guessLayout,
                  "Guess the layout (and, without --cell, the cell) of the glyphs of a C file "
                  "or a .bin: the best five, as the options that would write them",
                  "FILE");
    // CLI11 runs this after the options are parsed, so the counts and the bound fields are final.
    // App::count throws for a name the app does not have: an option renamed above has to be
    // renamed here as well.
    app.callback([&options, &app] {
        options.fileGiven = app.count("FILE") > 0;
        options.layoutGiven =
            app.count("--scan") + app.count("--bit-order") + app.count("--invert") > 0;
        options.formGiven = app.count("--form") > 0;
        options.nameGiven = app.count("--name") > 0;
        options.allGb2312Given = app.count("--all-gb2312") > 0;
        options.previewScaleGiven = app.count("--preview-scale") > 0;
        // Cleared before the search, so that a second parse into the same options does not keep
        // what an earlier one found.
        options.drawingOption.clear();
        // --display stays: it names the layout a module takes, and sets the
        // screen's --max-width and --max-height beside it, which have no use here.
        for (const char *drawing :
             {"FILE",         "--font",       "--face",        "--half-font",
              "--half-face",  "--half-size",  "--characters",  "--strings",
              "--ascii",      "--crop",       "--max-bytes",   "--binary",
              "--missing",    "--patch",      "--record-type", "--half-record-type",
              "--no-typedef", "--header",     "--prefix",      "--include",
              "--target",     "--no-pictures"}) {
            // The first name in the list's order is kept, not the first on the command line:
            // --patch given before --font still reports --font. Asking for the option without a
            // throw comes first, so a name in the list that the app lacks is passed over instead
            // of ending the parse.
            if (app.get_option_no_throw(drawing) != nullptr && app.count(drawing) > 0) {
                options.drawingOption = drawing;
                break;
            }
        }
        options.settings.characters = readCharacterList(options.characterList).characters;
        // A list alone is drawn without reading standard input.
        if (!options.characterList.empty() && !options.fileGiven &&
            !options.settings.input.stringsFile) {
            // An empty path marks a run without a text, and checkUsage in FontProgram.cpp then
            // leaves it out of the files read. With --strings the path stays, since the strings
            // still have to come from somewhere.
            options.settings.input.path.clear();
        }
        options.settings.layout = options.layoutOptions.layout();
        finishCFileOptions(options.settings.cFile, options.output);
        finishBitmapOutputs(options.settings.outputs, options.binary, options.preview);
    });
}

namespace {

// Used for both --decode and --guess-layout, which take their preview settings from
// decodingSettings; a given --preview-scale wins over it.
constexpr std::size_t kSheetScale = 3;

} // namespace

GlyphDecodingSettings decodingSettings(const FontOptions &options) {
    const FontSettings &settings = options.settings;
    GlyphDecodingSettings decoding;
    decoding.path = options.decode;
    decoding.encoding = settings.input.encoding;
    // The base name has a default for writing, which must not pass for a choice of which array to
    // read; hence the test of nameGiven.
    decoding.name = options.nameGiven ? settings.cFile.name : std::string();
    decoding.allGb2312 = settings.allGb2312;
    decoding.encodingOut = settings.cFile.encoding;
    decoding.lineEnds = settings.cFile.lineEnds;
    decoding.outputs = settings.outputs;
    // A sheet of thousands of glyphs is large: 3 still parts the dots.
    if (!options.previewScaleGiven) {
        decoding.outputs.previewScale = kSheetScale;
    }
    if (options.layoutGiven) {
        decoding.layout = settings.layout;
    }
    // As drawing takes them: the cell, or the size's square.
    if (settings.cell.width > 0) {
        decoding.cell = settings.cell;
    } else if (settings.size > 0) {
        decoding.cell = CellSize{settings.size, settings.size};
    }
    // --cell does not reach the half cell, only --half-cell or --size does. --size 16 gives 8x16
    // and --size 15 gives 7x15, the division rounding down, while --cell 12x16 by itself leaves
    // the half cell unset. The lower bound of 1 keeps the width a side a cell may have.
    if (settings.halfCell.width > 0) {
        decoding.halfCell = settings.halfCell;
    } else if (settings.size > 0) {
        decoding.halfCell = CellSize{std::max(1, settings.size / 2), settings.size};
    }
    return decoding;
}

namespace {

std::string decodeUsageError(const FontOptions &options) {
    // Asked before the rest, so that an option with no meaning here is named rather than a
    // consequence of it. The options that place or name glyphs, such as --cell and --name, are not
    // in that list and stay usable.
    if (!options.drawingOption.empty()) {
        return options.drawingOption + " draws glyphs: --decode reads them back";
    }
    if (options.decode == "-") {
        return "--decode reads a file, not standard input";
    }
    const bool binary = isGlyphBinary(options.decode);
    if (binary && options.settings.cell.width == 0 && options.settings.size == 0) {
        return "--decode of a .bin needs --cell WxH (or --size): the bytes do not say it";
    }
    if (options.settings.allGb2312 && !binary) {
        return "--decode reads --all-gb2312's font image from a .bin";
    }
    // The first argument is the font image's path, left empty because --binary is among the
    // drawing options refused above.
    return bitmapOutputsUsageError({}, options.preview);
}

std::string guessUsageError(const FontOptions &options) {
    if (!options.drawingOption.empty()) {
        return options.drawingOption + " draws glyphs: --guess-layout reads them";
    }
    if (!options.decode.empty()) {
        return "--guess-layout and --decode: guess the layout first, then read the glyphs back "
               "with it";
    }
    // A given layout would leave nothing to find. --cell and --size are let through, as a known
    // cell leaves just the layout to guess.
    if (options.layoutGiven) {
        return "--scan, --bit-order and --invert are what --guess-layout finds";
    }
    if (options.guessLayout == "-") {
        return "--guess-layout reads a file, not standard input";
    }
    if (options.settings.allGb2312) {
        return "--guess-layout reads glyphs one after another, not --all-gb2312's font image";
    }
    return bitmapOutputsUsageError({}, options.preview);
}

} // namespace

// The first problem found is the one returned, so the order counts. --guess-layout is looked at
// before --decode, so that giving both reaches the message about the pair. The rules after these
// two returns are for drawing alone, which is why --font and --size are required only there.
std::string fontUsageError(const FontOptions &options) {
    const FontSettings &settings = options.settings;
    if (!options.guessLayout.empty()) {
        return guessUsageError(options);
    }
    if (!options.decode.empty()) {
        return decodeUsageError(options);
    }
    if (settings.font.empty()) {
        return "--font is required";
    }
    // Drawing asks for --size even when --cell is given; reading a .bin back is content with
    // either.
    if (settings.size == 0) {
        return "--size is required";
    }
    if (const std::string error = cFileUsageError(settings.cFile, "the glyph arrays");
        !error.empty()) {
        return error;
    }
    if (settings.allGb2312 && !options.characterList.empty()) {
        return "--all-gb2312 takes no --characters: its characters are GB2312's";
    }
    if (!options.binary.empty() && !settings.allGb2312) {
        return "--binary needs --all-gb2312: a font image holds every GB2312 cell";
    }
    // Any path but "-" is taken for a FILE. The callback also empties the path for --characters
    // alone, but that pair has just been refused, so this check has to stay below it.
    if (settings.allGb2312 && (settings.input.stringsFile || settings.input.path != "-")) {
        return "--all-gb2312 reads no FILE: its characters are GB2312's";
    }
    if (settings.allGb2312 &&
        (!options.preview.empty() || settings.outputs.maxWidth || settings.outputs.maxHeight)) {
        return "--all-gb2312 has no strings to preview or measure";
    }
    if (const std::string error = bitmapOutputsUsageError(options.binary, options.preview);
        !error.empty()) {
        return error;
    }
    // Face 0 is the default too, so --half-face 0 without a --half-font asks for nothing and
    // passes.
    if (settings.halfFace != 0 && settings.halfFont.empty()) {
        return "--half-face needs --half-font";
    }
    if (settings.halfSize != 0 && settings.halfFont.empty()) {
        return "--half-size needs --half-font";
    }
    if (settings.patch == "-") {
        return "--patch reads a file, not standard input";
    }
    // The names of the arrays are settled before recordsUsageError compares the record types with
    // them.
    if (const std::string refused =
            c_names::declaredNames(declaredArrays(settings), settings.cFile.header, "an array");
        !refused.empty()) {
        return refused;
    }
    return recordsUsageError(options);
}
