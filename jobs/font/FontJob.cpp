/*
 * Draws the glyphs of a character set from one or two fonts and lays them out as a C file, a
 * header, a GB2312 font image and a PNG preview, whichever the settings ask for. makeGlyphs runs
 * the phases in order: characters, patches, fonts, drawing, checks, preview, files. The characters
 * are split by GBK code into full and half cells, and both halves travel together in one Drawing
 * until writeFiles moves them into a shared object. Helpers report a failure through an empty
 * optional, a null pointer or false, with the reason already in the result's messages, and
 * makeGlyphs then returns what it has.
 */
#include "jobs/font/FontJob.h"

#include "conversion/CodeValue.h"
#include "conversion/Gb2312.h"
#include "conversion/UniqueCharacters.h"
#include "glyphs/GlyphRendering.h"
#include "jobs/Declarations.h"
#include "jobs/InputText.h"
#include "jobs/Paths.h"
#include "jobs/Screening.h"
#include "jobs/StringsReading.h"
#include "jobs/Targets.h"
#include "jobs/Wording.h"
#include "jobs/font/Drawing.h"
#include "jobs/font/FontPreview.h"
#include "jobs/font/GlyphChecks.h"
#include "jobs/font/GlyphPatches.h"
#include "jobs/font/GlyphWords.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace {

// What messages call the characters given by option: their list.
constexpr std::string_view kCharactersOption = "--characters";

// A code below 0x100 is a single byte, drawn in a half cell.
constexpr std::uint16_t kFullCode = 0x8080;
// Both codes are samples: cellOf is given one of them to learn the cell shared by a whole array,
// whichever characters the array holds.
constexpr std::uint16_t kHalfCode = 0x41;

// Order and count are kept, so a glyph's index is also its character's index in the array.
// patchGlyphs relies on this when it compares the indexes of errors and cuts with those of the
// patches.
std::vector<GlyphCharacter> glyphCharacters(std::u16string_view characters) {
    std::vector<GlyphCharacter> glyphs;
    glyphs.reserve(characters.size());
    for (const char16_t unit : characters) {
        glyphs.push_back({unit, gbkCodeOf(unit)});
    }
    return glyphs;
}

// The cells, the fonts and the layout every glyph of the run is drawn with.
RenderOptions cellsOf(const FontSettings &settings, const Font *halfFont) {
    return {.layout = settings.layout,
            .crop = settings.crop,
            .cell = settings.cell,
            .halfCell = settings.halfCell,
            .halfFont = halfFont};
}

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

// The whole GB2312 set takes precedence: the list and the input text are then not looked at, and
// there are no strings and no places. Otherwise the list and the text are joined, and either may
// be absent. An empty result means that the messages already say why.
std::optional<Characters> readCharacters(const FontSettings &settings, JobInputs &inputs,
                                         JobMessages &messages) {
    Characters characters;
    if (settings.allGb2312) {
        characters.unique = gb2312Characters();
        return characters;
    }
    std::u16string all;
    if (!settings.characters.empty()) {
        DiagnosticList refused;
        screenText(settings.characters, 0, 1, settings.input.screening, refused);
        if (!refused.empty()) {
            messages.addAll(std::string(kCharactersOption), refused);
            return std::nullopt;
        }
        all = settings.characters;
    }
    if (settings.input.path.empty()) {
        characters.unique = uniqueCharacters(all);
        return characters;
    }
    StringsReading reading = readingOf(settings.input, settings.cFile.name);
    // A text read whole is cut into one string per line by this function, so each line gets its
    // own place for messages and its own row in the preview.
    reading.shapeWhole = stringsOfLines;
    // The font's strings are drawn and labelled, not tables.
    reading.screenedFor = ScreenedFor::glyphs;
    reading.words.named = "a string";
    reading.nothingInFile = reading.nothingInWhole = "there is nothing to draw";
    std::optional<std::vector<NamedText>> strings = readStrings(reading, inputs, messages);
    if (!strings) {
        return std::nullopt;
    }
    characters.strings = std::move(*strings);
    for (const NamedText &string : characters.strings) {
        all += string.text;
        for (std::size_t i = 0; i < string.text.size(); ++i) {
            // emplace does nothing when the character is already there, so the first place wins.
            // Columns count on from the string's own: in a string whose text starts at column 5,
            // the character at index 2 is at column 7. Characters that come only from the list get
            // no entry.
            characters.places.emplace(string.text[i], Place{string.line, string.textColumn + i});
        }
    }
    characters.unique = uniqueCharacters(all);
    return characters;
}

const auto byPlace = [](const Diagnostic &a, const Diagnostic &b) {
    return std::pair(a.line, a.column) < std::pair(b.line, b.column);
};

// The glyphs of the patch file, each the size of its character's cell; a
// patch that no character drawn uses is worth a note, not a failure.
bool readPatches(const FontSettings &settings, JobInputs &inputs, const RenderOptions &cells,
                 const Characters &characters, GlyphPatches &patches, JobMessages &messages) {
    if (settings.patch.empty()) {
        return true;
    }
    const std::optional<std::u16string> text =
        readInputText(inputs, settings.patch, settings.input.encoding, messages);
    if (!text) {
        return false;
    }
    DiagnosticList errors;
    // The size is the one in the settings because no font has been opened yet when the patches are
    // read.
    const auto cellFor = [&](std::uint16_t code) { return cellOf(code, settings.size, cells); };
    if (!readGlyphPatches(*text, cellFor, patches, errors)) {
        messages.addAll(settings.patch, errors);
        return false;
    }
    std::vector<Diagnostic> notes;
    for (const auto &[unit, patch] : patches) {
        if (characters.unique.find(unit) == std::u16string::npos) {
            notes.push_back(
                {patch.line, patch.column,
                 characterName(unit) + " is not among the characters drawn: its patch is not used",
                 Severity::note});
        }
    }
    // The patches were walked in their container's order; sorting puts the notes in the order of
    // the patch file.
    std::stable_sort(notes.begin(), notes.end(), byPlace);
    messages.addAll(settings.patch, notes);
    return true;
}

// A font drawn from its outlines is said so, whether read now or before.
const Font *noteOutlines(const Font *font, const std::string &path, int size,
                         JobMessages &messages) {
    // A null font passes straight through, so openFont can wrap readFont without testing for
    // failure in between.
    if (font != nullptr && font->fromOutlines()) {
        messages.note("no " + std::to_string(size) + " px bitmap in " +
                      std::string(paths::fileNameOf(path)) +
                      ": outlines rendered; a bitmap font is sharper at this size");
    }
    return font;
}

// The font read, or the one read before for the same face and size.
const Font *readFont(const std::string &path, long face, int size, JobInputs &inputs,
                     LoadedFonts *fonts, Font &own, JobMessages &messages) {
    // A kept font is handed out without reading its file again. The path, the face and the size
    // must all match, so the same file at another size is loaded separately.
    if (fonts != nullptr) {
        if (const Font *kept = fonts->find(path, face, size)) {
            return kept;
        }
    }
    std::string fontBytes;
    if (const std::optional<std::string> failure = inputs.read(path, fontBytes)) {
        messages.fail(*failure);
        return nullptr;
    }
    FontError error;
    if (!loadFont(path, std::move(fontBytes), face, size, &own, &error)) {
        messages.fail(fontFailureText(path, error));
        return nullptr;
    }
    // The font lives either in the cache, with `own` moved from, or in the caller's `own`. The
    // caller must therefore use the pointer returned and not look into `own`, and must keep
    // whichever of the two holds the font alive while it draws.
    return fonts != nullptr ? &fonts->keep(path, face, size, std::move(own)) : &own;
}

const Font *openFont(const std::string &path, long face, int size, JobInputs &inputs,
                     LoadedFonts *fonts, Font &own, JobMessages &messages) {
    return noteOutlines(readFont(path, face, size, inputs, fonts, own, messages), path, size,
                        messages);
}

// No picture is kept: the C file's comments and the preview unpack each
// glyph from its bytes as they draw it.
bool draw(const Font &font, std::u16string characters, std::string baseName, bool half,
          const RenderOptions &cells, Drawn &drawn, std::string *error) {
    const std::vector<GlyphCharacter> glyphs = glyphCharacters(characters);
    // Every error kept: blank cells drop the missing glyphs' errors and must
    // still see the rest, and a text's errors are shown by place, not by code.
    RenderOptions render = cells;
    render.keepPictures = false;
    render.errorsKept = std::numeric_limits<std::size_t>::max();
    RenderedGlyphs rendered;
    // Glyphs that failed one by one do not stop the drawing: their errors are carried on, since a
    // patch may still replace them and checkGlyphs reports the rest. Only a failure of the run as
    // a whole, such as a font that cannot be set up or a lack of memory, ends here.
    if (!renderGlyphs(font, glyphs, render, &rendered) &&
        rendered.failure != RenderFailure::glyphs) {
        const FontError &failure = rendered.setupError;
        const Font &failed = failure.fromHalfFont ? *render.halfFont : font;
        *error = rendered.failure == RenderFailure::outOfMemory
                     ? "out of memory"
                     : fontFailureText(failed.info().fileName, failure);
        return false;
    }
    drawn.errors = std::move(rendered.errors);
    drawn.cuts = std::move(rendered.cuts);
    drawn.array.baseName = std::move(baseName);
    drawn.array.half = half;
    drawn.array.characters = std::move(characters);
    // One cell size serves the whole array. That holds because drawGlyphs has already separated
    // the double-byte characters from the single-byte ones.
    const CellSize cell = cellOf(half ? kHalfCode : kFullCode, font.sizePx(), render);
    drawn.array.cellWidth = cell.width;
    drawn.array.cellHeight = cell.height;
    drawn.array.layout = render.layout;
    drawn.array.bytesPerGlyph = bytesPerGlyph(render.layout.scan, cell.width, cell.height);
    drawn.array.bytes = std::move(rendered.bytes);
    return true;
}

// The patched glyphs in place of what the font drew, or failed to draw.
void patchGlyphs(const GlyphPatches &patches, const RenderOptions &cells, Drawn &drawn,
                 std::u16string &patched) {
    // The indexes must be in ascending order, as the binary search below depends on it.
    const std::vector<std::size_t> indexes = applyGlyphPatches(patches, cells.layout, drawn.array);
    const auto isPatched = [&indexes](std::size_t index) {
        return std::binary_search(indexes.begin(), indexes.end(), index);
    };
    // A patched glyph no longer counts as failed or cut, so a character the font lacks passes the
    // checks once it has a patch. This has to happen before checkGlyphs reads the two lists.
    std::erase_if(drawn.errors, [&](const GlyphError &error) { return isPatched(error.index); });
    std::erase_if(drawn.cuts, [&](const CroppedGlyph &cut) { return isPatched(cut.index); });
    for (const std::size_t index : indexes) {
        patched.push_back(drawn.array.characters[index]);
    }
}

bool drawGlyphs(const FontSettings &settings, const Font &font, const RenderOptions &cells,
                std::u16string_view characters, const GlyphPatches &patches, Drawing &drawing,
                JobMessages &messages) {
    // Characters keep their relative order within each half. From "A中B", the full cells get 中 and
    // the half cells get A and B.
    std::u16string fullCharacters;
    std::u16string halfCharacters;
    for (const char16_t unit : characters) {
        (isDoubleByte(gbkCodeOf(unit)) ? fullCharacters : halfCharacters).push_back(unit);
    }
    const std::string &name = settings.cFile.name;
    std::string error;
    // If the full cells fail, the half cells are not tried, so `error` holds the one reason that
    // is reported.
    if (!draw(font, fullCharacters, name, false, cells, drawing.full, &error) ||
        !draw(font, halfCharacters, name + "_half", true, cells, drawing.half, &error)) {
        messages.fail(error);
        return false;
    }
    // Full cells go first so that the patched characters are listed in the order of the arrays.
    patchGlyphs(patches, cells, drawing.full, drawing.patched);
    patchGlyphs(patches, cells, drawing.half, drawing.patched);
    return true;
}

// Every glyph that failed and every string too wide or too high for the display, in the
// order of the input, as an editor lists them.
// What the checks of a drawing found: a string too wide for the display can
// still be previewed, as one too high can, a glyph that failed cannot.
enum class Checked { passed, glyphsFailed, tooWide };

// Glyph errors, widths and heights are gathered into one list and reported together. Notes about
// cropping are added only when that list is empty, so they do not mix with failures.
Checked checkGlyphs(const FontSettings &settings, const Font &font, const RenderOptions &cells,
                    const Characters &characters, Drawing &drawing, JobMessages &messages) {
    // Only missing characters are forgiven here; any other kind of failure still stops the run.
    if (settings.allGb2312 && settings.missing == MissingGlyph::blank) {
        std::erase_if(drawing.full.errors,
                      [](const GlyphError &error) { return error.kind == GlyphFailure::missing; });
    }
    std::vector<Diagnostic> found;
    addGlyphErrors(drawing.full, characters.places, settings, found);
    addGlyphErrors(drawing.half, characters.places, settings, found);
    // This must be taken before the width and height checks, which add to the same list. Taken
    // later, a string that is merely too wide would count as a failed glyph and cost the user the
    // preview.
    const bool glyphsFailed = !found.empty();
    if (settings.outputs.maxWidth) {
        checkWidths(characters.strings, settings.input.stringsFile, font, cells,
                    *settings.outputs.maxWidth, found);
    }
    if (settings.outputs.maxHeight) {
        checkHeights(characters.strings, settings.input.stringsFile, font, cells,
                     *settings.outputs.maxHeight, found);
    }
    std::stable_sort(found.begin(), found.end(), byPlace);
    DiagnosticList diagnostics;
    for (Diagnostic &diagnostic : found) {
        diagnostics.add(std::move(diagnostic));
    }
    // A glyph of GB2312's set or of the list has no place in a text: its
    // error is about the font, or the list.
    const std::string whole = settings.allGb2312 ? settings.font : std::string(kCharactersOption);
    const std::string &file =
        settings.allGb2312 || settings.input.path.empty() ? whole : settings.input.path;
    if (!diagnostics.empty()) {
        for (const Diagnostic &diagnostic : diagnostics.first()) {
            messages.add({diagnostic.line == 0 ? whole : file, diagnostic});
        }
        // Diagnostics beyond those the list keeps are passed on as a bare count. With 30 found and
        // 20 kept, the loop counts 10.
        DiagnosticList unshown;
        for (std::size_t i = diagnostics.first().size(); i < diagnostics.total(); ++i) {
            unshown.countUnkept();
        }
        messages.addAll(file, unshown);
        // A failed glyph outweighs a string that does not fit. The other result covers strings
        // that are too high as well as too wide.
        return glyphsFailed ? Checked::glyphsFailed : Checked::tooWide;
    }
    std::vector<Diagnostic> notes;
    addCropNotes(drawing.full, characters.places, font.sizePx(), cells, notes);
    addCropNotes(drawing.half, characters.places, font.sizePx(), cells, notes);
    std::stable_sort(notes.begin(), notes.end(), byPlace);
    for (Diagnostic &note : notes) {
        note.severity = Severity::note;
    }
    messages.addAll(file, notes);
    return Checked::passed;
}

bool checkGlyphBytes(const FontSettings &settings, const Drawing &drawing, JobMessages &messages) {
    // Only the glyphs' own bytes count, full and half cells together, not the strings or the rest
    // of the C file. A total equal to the limit passes: with a limit of 1024, 1024 bytes are
    // accepted and 1025 are not.
    const std::size_t glyphBytes =
        drawing.full.array.bytes.size() + drawing.half.array.bytes.size();
    if (settings.outputs.maxBytes && glyphBytes > *settings.outputs.maxBytes) {
        messages.fail("the glyph data is " + std::to_string(glyphBytes) +
                      " bytes, more than --max-bytes " +
                      std::to_string(*settings.outputs.maxBytes));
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
    return wording::sizeText(cell.width, cell.height);
}

GlyphCFileHead headOf(const FontSettings &settings, const Font &font, const RenderOptions &cells,
                      const Drawing &drawing) {
    const FontInfo &info = font.info();
    GlyphCFileHead head;
    head.fontFile = std::string(paths::fileNameOf(settings.font));
    head.family = familyOf(info);
    head.copyright = info.copyright;
    head.license = info.license;
    head.licenseUrl = info.licenseUrl;
    head.cells = cellText(cellOf(kFullCode, font.sizePx(), cells)) + " (" +
                 cellText(cellOf(kHalfCode, font.sizePx(), cells)) + " for single-byte characters)";
    head.layout = layoutText(settings.layout);
    head.target = targetComment(settings.cFile.target);
    // Without a half font, the head's entry for it keeps its default values.
    if (cells.halfFont != nullptr) {
        const FontInfo &half = cells.halfFont->info();
        head.halfFont = {.fontFile = std::string(paths::fileNameOf(settings.halfFont)),
                         .family = familyOf(half),
                         .copyright = half.copyright,
                         .license = half.license,
                         .licenseUrl = half.licenseUrl};
    }
    head.patchFile = std::string(paths::fileNameOf(settings.patch));
    head.patched = drawing.patched;
    return head;
}

// GB2312's cells every one at its place; empty cells are zeros.
std::string fontImage(const GlyphArray &array) {
    // The array is packed in drawing order while the image is addressed by cell. At 32 bytes per
    // glyph, the character at index 2 whose cell is 10 is copied from byte 64 to byte 320. Every
    // character in the array must have a GB2312 cell, as the copy does not check.
    std::string image(kGb2312Cells * array.bytesPerGlyph, '\0');
    for (std::size_t i = 0; i < array.characters.size(); ++i) {
        const std::size_t cell = gb2312CellOf(gbkCodeOf(array.characters[i]));
        std::copy_n(array.bytes.begin() + static_cast<std::ptrdiff_t>(i * array.bytesPerGlyph),
                    array.bytesPerGlyph,
                    image.begin() + static_cast<std::ptrdiff_t>(cell * array.bytesPerGlyph));
    }
    return image;
}

// What the C file and the header are laid out from, held by both layouts.
struct GlyphFiles {
    GlyphCFileHead head;
    CFileSettings cFile;
    GlyphFileForm form; // its prefix is cFile's
    std::shared_ptr<const DrawnGlyphs> glyphs;
};

void writeFiles(const FontSettings &settings, const Font &font, const RenderOptions &cells,
                Drawing drawing, std::vector<NamedText> strings, FontResult &result) {
    // The image is built first because the arrays are moved out of the drawing further down.
    if (settings.outputs.binary) {
        result.binary = fontImage(drawing.full.array);
    }
    auto glyphs = std::make_shared<DrawnGlyphs>();
    glyphs->strings = std::move(strings);
    // Copied, not moved, as headOf still reads the drawing's list below.
    glyphs->patched = drawing.patched;
    auto files = std::make_shared<GlyphFiles>();
    if (settings.outputs.cFile) {
        files->head = headOf(settings, font, cells, drawing);
    }
    for (Drawn *drawn : {&drawing.full, &drawing.half}) {
        // An array without characters is left out, so a text of single-byte characters alone
        // yields one array, the half cells'.
        if (!drawn->array.characters.empty()) {
            glyphs->arrays.push_back(std::move(drawn->array));
        }
    }
    files->cFile = settings.cFile;
    files->form = {.prefix = files->cFile.prefix,
                   .includes = settings.cFile.includes,
                   .form = settings.form,
                   .recordType = settings.recordTypeOrDefault(),
                   .halfRecordType = settings.halfRecordTypeOrDefault(),
                   .typedefs = settings.typedefs,
                   .header = settings.cFile.header,
                   .headerInclude = headerIncludeOf(settings.cFile),
                   .pictures = settings.outputs.pictures};
    files->glyphs = glyphs;
    result.glyphs = std::move(glyphs);
    // Both layouts capture this pointer by value, so the head, the form and the glyphs stay alive
    // after this function returns, for as long as either layout does. The glyphs themselves are
    // shared with the result, not copied.
    const std::shared_ptr<const GlyphFiles> held = std::move(files);
    if (settings.outputs.cFile) {
        result.cFile = {held->cFile.encoding, held->cFile.lineEnds, [held](EncodedTableSink &sink) {
                            writeGlyphCFile(sink, held->head, held->form, held->glyphs->arrays);
                        }};
    }
    if (!held->cFile.header.empty()) {
        result.header = {held->cFile.encoding, held->cFile.lineEnds,
                         [held](EncodedTableSink &sink) {
                             writeGlyphHeader(sink, held->form, held->glyphs->arrays);
                         }};
    }
}

} // namespace

std::string FontSettings::recordTypeOrDefault() const {
    return recordType.empty() ? cFile.name + "_record" : recordType;
}

std::string FontSettings::halfRecordTypeOrDefault() const {
    return halfRecordType.empty() ? cFile.name + "_half_record" : halfRecordType;
}

// The pointer stays good while other fonts are added, since a map does not move its entries;
// clear() ends it.
const Font *LoadedFonts::find(const std::string &path, long face, int size) const {
    const auto found = kept.find({path, face, size});
    return found == kept.end() ? nullptr : &found->second;
}

// A font kept again under the same key is assigned into the existing entry, so references handed
// out earlier then see the new font.
const Font &LoadedFonts::keep(const std::string &path, long face, int size, Font font) {
    return kept.insert_or_assign({path, face, size}, std::move(font)).first->second;
}

// The phases in the order their messages come.
FontResult makeGlyphs(const FontSettings &settings, JobInputs &inputs, LoadedFonts *fonts) {
    FontResult result;
    JobMessages &messages = result.messages;
    // These hold the fonts when no cache is given. They are declared here so that they outlast
    // every phase that uses a pointer to them.
    Font ownFont;
    Font ownHalfFont;
    const Font *halfFont = nullptr;
    // The half font is known before the cells are, but only read after the
    // characters and the patches: their messages come first.
    RenderOptions cells = cellsOf(settings, settings.halfFont.empty() ? nullptr : &ownHalfFont);
    std::optional<Characters> characters = readCharacters(settings, inputs, messages);
    GlyphPatches patches;
    if (!characters || !readPatches(settings, inputs, cells, *characters, patches, messages)) {
        return result;
    }
    const Font *font =
        openFont(settings.font, settings.face, settings.size, inputs, fonts, ownFont, messages);
    if (font == nullptr) {
        return result;
    }
    if (!settings.halfFont.empty()) {
        // The first size that is set wins: an explicit half size of 12 is used even with a half
        // cell 16 high; without it the 16 is used, and with neither the main font's size.
        const int halfSize = settings.halfSize > 0          ? settings.halfSize
                             : settings.halfCell.height > 0 ? settings.halfCell.height
                                                            : settings.size;
        halfFont = openFont(settings.halfFont, settings.halfFace, halfSize, inputs, fonts,
                            ownHalfFont, messages);
        if (halfFont == nullptr) {
            return result;
        }
        // Until now the cells pointed to ownHalfFont, which holds no loaded font when the cache
        // supplies it. The pointer must be replaced before anything is drawn.
        cells.halfFont = halfFont;
    }
    Drawing drawing;
    if (!drawGlyphs(settings, *font, cells, characters->unique, patches, drawing, messages)) {
        return result;
    }
    const Checked checked = checkGlyphs(settings, *font, cells, *characters, drawing, messages);
    if (checked == Checked::glyphsFailed) {
        return result;
    }
    // The bytes are counted only if the strings fit, so a run reports one of the two problems at a
    // time.
    const bool fits = checked == Checked::passed && checkGlyphBytes(settings, drawing, messages);
    // A preview is drawn when the strings are too wide or the glyphs too
    // many, too: it shows by how much.
    if (settings.outputs.preview) {
        // The preview has to be drawn before writeFiles, which takes the arrays and the strings
        // away. If it fails, no files are laid out either.
        std::string error;
        if (!glyphPreviewOf(characters->strings, *font, drawing.full, drawing.half,
                            settings.outputs, cells, result.previewPng, &error)) {
            messages.failOf(settings.outputs.previewName, error);
            return result;
        }
        if (!fits) {
            messages.add({settings.outputs.previewName,
                          {0, 0,
                           "written all the same: it shows the strings as drawn, the "
                           "display's edge marked",
                           Severity::note}});
        }
    }
    // What did not fit ends here with its messages and perhaps a preview, but without a C file,
    // header, font image or shared glyphs.
    if (!fits) {
        return result;
    }
    writeFiles(settings, *font, cells, std::move(drawing), std::move(characters->strings), result);
    return result;
}
