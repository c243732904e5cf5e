/*
 * Holds the glyph patches of one file in memory, between reading them in and giving back the bytes
 * to write. Reading, checking a new picture and writing all go by the one copy of the settings
 * made at construction, so cell sizes and encoding agree throughout. Nothing here writes to disk.
 */
#include "studio/PatchFile.h"

#include "console/ConsoleInputs.h"
#include "console/Messages.h"
#include "conversion/CodeValue.h"
#include "glyphs/GlyphRendering.h"
#include "jobs/InputText.h"
#include "jobs/Wording.h"
#include "studio/MemoryConsole.h"

#include <QFileInfo>
#include <QString>

namespace {

constexpr std::string_view kProgram = "quelmar-font";

// The messages as the program says them, a line each.
std::string linesOf(const JobMessages &messages) {
    std::string lines;
    for (const JobMessage &message : messages.all()) {
        lines += messages::located(kProgram, message);
    }
    while (lines.ends_with('\n')) {
        // Trailing line breaks are dropped so that the last message does not end in an empty line.
        lines.pop_back();
    }
    return lines;
}

} // namespace

PatchFile::PatchFile(const FontSettings &given) : settings(given) {}

bool PatchFile::read(const std::string &path, std::string &why) {
    // Cleared first, so that a missing file leaves no patches of an earlier read behind.
    patches.clear();
    if (!QFileInfo::exists(QString::fromUtf8(path.data(), qsizetype(path.size())))) {
        return true;
    }
    MemoryConsole console;
    ConsoleInputs inputs(console);
    JobMessages messages;
    const std::optional<std::u16string> text =
        readInputText(inputs, path, settings.input.encoding, messages);
    DiagnosticList errors;
    const auto cellFor = [this](std::uint16_t code) { return cellOfCode(code); };
    if (text && !readGlyphPatches(*text, cellFor, patches, errors)) {
        messages.addAll(path, errors);
    }
    // Patches may have been taken before a fault was met. They are cleared so that a failed read
    // never leaves half a file.
    if (messages.failed()) {
        patches.clear();
        why = linesOf(messages);
        return false;
    }
    return true;
}

CellSize PatchFile::cellOfCode(std::uint16_t code) const {
    // As the job sizes them: the options' cells, or the size's.
    RenderOptions cells;
    cells.cell = settings.cell;
    cells.halfCell = settings.halfCell;
    return cellOf(code, settings.size, cells);
}

bool PatchFile::put(char16_t character, const PixelGrid &picture, std::string &why) {
    const CellSize cell = cellOfCode(gbkCodeOf(character));
    // Checked before the map is touched, so a refused picture leaves any earlier patch as it was.
    if (picture.width != cell.width || picture.height != cell.height) {
        why = wording::joined({"the glyph is ", wording::sizeText(picture.width, picture.height),
                               ", but the settings give its character a ",
                               wording::sizeText(cell.width, cell.height), " cell"});
        return false;
    }
    // Adds an entry or finds the one there; only its picture is replaced.
    GlyphPatch &patch = patches[character];
    patch.picture = picture;
    return true;
}

std::string PatchFile::bytes() const {
    // Any input encoding other than GBK is written as UTF-8.
    const OutputEncoding encoding =
        settings.input.encoding == InputEncoding::gbk ? OutputEncoding::gbk : OutputEncoding::utf8;
    return LaidOutText{encoding, settings.cFile.lineEnds,
                       [this](EncodedTableSink &sink) { writeGlyphPatches(sink, patches); }}
        .bytes();
}
