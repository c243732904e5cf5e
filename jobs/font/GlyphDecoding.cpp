/*
 * Reads glyphs back from a C file or a .bin, as patches, a preview sheet or a guess at an unknown
 * layout. decodeGlyphs sends a .bin to readBinary and other paths to readCFile, which scans the
 * source, settles cell and layout from the head comment or the settings, sorts the arrays by shape
 * and reads those of one font. The readers share a Reading: finished arrays collect in it, and a
 * step that fails leaves a message there and returns, so callers test for failure before they use
 * the arrays. guessGlyphLayouts loads and chooses arrays the same way, but works without a cell.
 */
#include "jobs/font/GlyphDecoding.h"

#include "bitmap/Packing.h"
#include "conversion/CodeValue.h"
#include "conversion/Cp936Decoding.h"
#include "conversion/Gb2312.h"
#include "conversion/TextEncoding.h"
#include "jobs/CodeArrays.h"
#include "jobs/GuessWords.h"
#include "jobs/Hex.h"
#include "jobs/Wording.h"
#include "jobs/font/FontPreview.h"
#include "jobs/font/GlyphCFile.h"
#include "jobs/font/GlyphPatches.h"

#include <algorithm>
#include <memory>
#include <set>
#include <variant>

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
// This text and the next must match the line writeGlyphCFile puts into its head. The space in
// front is the one after the two slashes, since a comment's text is compared from there.
constexpr std::string_view kCellsLine = " Cells: ";
constexpr std::string_view kHalfCells = " for single-byte characters); layout: ";

std::string cellText(CellSize cell) {
    return wording::sizeText(cell.width, cell.height);
}

// Single-byte codes show two digits and larger ones four, as in 0x41 and 0xD6D0.
std::string codeText(std::uint32_t code) {
    return "0x" + hexDigits(code, code > 0xFF ? 4 : 2);
}

// What quelmar-font's head says: "Cells: 16x16 (8x16 for single-byte
// characters); layout: rows, msb first, a lit pixel is 1."
struct FileHead {
    CellSize cell;
    CellSize halfCell;
    Layout layout;
};

// Takes a size off the front of the text and leaves the rest: "16x16 (8x16 for" gives 16 by 16 and
// leaves " (8x16 for". The width is what stands before the first x, the height the digits after
// it. On failure the text is left as it was. Zero is refused, as a cell without pixels has no
// glyph bytes to divide by.
std::optional<CellSize> sizeAt(std::string_view &text) {
    const std::size_t times = text.find('x');
    if (times == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<std::uintmax_t> width = wording::decimalNumber(text.substr(0, times), 256);
    std::size_t end = times + 1;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
        ++end;
    }
    const std::optional<std::uintmax_t> height =
        wording::decimalNumber(text.substr(times + 1, end - times - 1), 256);
    if (!width || !height || *width == 0 || *height == 0) {
        return std::nullopt;
    }
    text.remove_prefix(end);
    return CellSize{static_cast<int>(*width), static_cast<int>(*height)};
}

// The text changes only on a match, so a caller can try one word after another, as headOf does
// with msb and lsb.
bool takePrefix(std::string_view &text, std::string_view prefix) {
    if (!text.starts_with(prefix)) {
        return false;
    }
    text.remove_prefix(prefix.size());
    return true;
}

// Eats the line from left to right, each step starting where the last one stopped, so the order of
// the steps is the order of the words. Any departure from the written form gives nothing, never a
// head filled in half.
std::optional<FileHead> headOf(std::string_view text) {
    FileHead head;
    const std::optional<CellSize> cell = sizeAt(text);
    if (!cell || !takePrefix(text, " (")) {
        return std::nullopt;
    }
    const std::optional<CellSize> half = sizeAt(text);
    if (!half || !takePrefix(text, kHalfCells)) {
        return std::nullopt;
    }
    head.cell = *cell;
    head.halfCell = *half;
    // The scan's name runs up to the first comma followed by a space, so no name of a scan may
    // contain one.
    const std::size_t comma = text.find(", ");
    if (comma == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<Scan> scan = scanNamed(text.substr(0, comma));
    if (!scan) {
        return std::nullopt;
    }
    head.layout.scan = *scan;
    text.remove_prefix(comma + 2);
    if (takePrefix(text, "msb")) {
        head.layout.bitOrder = BitOrder::msbFirst;
    } else if (takePrefix(text, "lsb")) {
        head.layout.bitOrder = BitOrder::lsbFirst;
    } else {
        return std::nullopt;
    }
    // Two characters must be left, the digit and its full stop; the size is tested before text[1]
    // is read. Whatever follows the full stop is ignored.
    if (!takePrefix(text, " first, a lit pixel is ") || text.size() < 2 || text[1] != '.') {
        return std::nullopt;
    }
    if (text[0] != '0' && text[0] != '1') {
        return std::nullopt;
    }
    // Invert is set when a lit pixel is written as 0: "a lit pixel is 1." gives false.
    head.layout.invert = text[0] == '0';
    return head;
}

// The glyphs being read, and what messages say of them.
class Reading {
public:
    // Holds references to both, so the settings and the messages must outlive it. The messages are
    // those of the result being built, which is how a failure deep in a reader reaches the caller
    // without being passed back.
    Reading(const GlyphDecodingSettings &given, JobMessages &said)
        : settings(given), messages(said) {}

    bool failed() const { return messages.failed(); }

    void fail(std::string words) { messages.failOf(settings.path, std::move(words)); }

    // Scanned entries carry their line along with their offset, so the line is passed in; the
    // column is worked out here, just when a message needs it.
    void failAt(const CSource &source, std::size_t offset, std::uint32_t line, std::string words) {
        messages.add({settings.path, {line, source.columnOf(offset), std::move(words)}});
    }

    const GlyphDecodingSettings &settings;
    JobMessages &messages;
    // Receives whole arrays only: a reader pushes its array as its last step, so one that fails
    // adds nothing.
    std::vector<GlyphArray> arrays;
};

// Sets bytesPerGlyph from the same cell and layout that picture() later unpacks with. The three
// belong together: changing one alone afterwards would cut the bytes at the wrong places.
GlyphArray emptyArray(std::string name, bool half, CellSize cell, const Layout &layout) {
    GlyphArray array;
    array.baseName = std::move(name);
    array.half = half;
    array.cellWidth = cell.width;
    array.cellHeight = cell.height;
    array.layout = layout;
    array.bytesPerGlyph = bytesPerGlyph(layout.scan, cell.width, cell.height);
    return array;
}

std::string glyphSizeText(const GlyphArray &array) {
    return std::to_string(array.bytesPerGlyph) + "-byte glyphs (" +
           cellText({array.cellWidth, array.cellHeight}) + ", " + layoutText(array.layout) + ")";
}

// The character of a GBK code, or nothing: one code page 936 does not map
// both ways is no character a font holds.
std::optional<char16_t> characterOf(std::uint32_t code) {
    // Tested before the cast below, which would drop the high bits and turn 0x1D6D0 into the valid
    // code 0xD6D0.
    if (code > 0xFFFF) {
        return std::nullopt;
    }
    const std::optional<char16_t> unit =
        Cp936Decoding::instance().unitOf(static_cast<std::uint16_t>(code));
    // The way back must give the same code. Otherwise a patch written for this character would
    // carry another code than the file it came from.
    if (!unit || gbkCodeOf(*unit) != code) {
        return std::nullopt;
    }
    return unit;
}

// The bytes of entries [begin, end) of the array, each checked to be one.
bool takeBytes(Reading &reading, const CSource &source, const CodeArray &array, std::size_t begin,
               std::size_t end, std::vector<std::uint8_t> &bytes) {
    // Bytes taken before a bad entry stay in the vector, so on false the caller must drop it. The
    // message quotes the number as the source spells it, not as it was parsed.
    for (std::size_t i = begin; i < end; ++i) {
        const ArrayEntry &entry = array.entries[i];
        if (entry.value > 0xFF) {
            reading.failAt(
                source, entry.offset, entry.line,
                wording::joined({std::string(source.bytes.substr(entry.offset, entry.length)),
                                 " in ", array.name, " is not a byte"}));
            return false;
        }
        bytes.push_back(static_cast<std::uint8_t>(entry.value));
    }
    return true;
}

// Glyphs are found by counting entries, so anything but numbers could shift all that follows; the
// array is then refused whole. The answer is returned as well as reported, which lets a caller
// stop in the same condition.
bool numbersOnly(Reading &reading, const CSource &source, const CodeArray &array) {
    if (!array.numbersOnly) {
        reading.failAt(source, array.nameOffset, array.nameLine,
                       array.name + " holds more than numbers and braces: its glyphs cannot be "
                                    "read");
    }
    return array.numbersOnly;
}

// Each code once, a character of code page 936: what --patch takes.
bool addCharacter(Reading &reading, const CSource &source, const ArrayEntry &at,
                  const std::string &arrayName, std::uint32_t code, GlyphArray &glyphs,
                  std::set<char16_t> &seen) {
    const std::optional<char16_t> unit = characterOf(code);
    if (!unit) {
        reading.failAt(source, at.offset, at.line,
                       codeText(code) + " in " + arrayName + " is no GBK code of a character");
        return false;
    }
    // The insert both tests and records: its second value is false when the character was there
    // already. The set belongs to one array, so NAME and NAME_half are checked apart. The order of
    // the codes is not tested.
    if (!seen.insert(*unit).second) {
        reading.failAt(source, at.offset, at.line,
                       codeText(code) + " comes twice in " + arrayName +
                           ": a character has one glyph");
        return false;
    }
    glyphs.characters.push_back(*unit);
    return true;
}

// NAME_index beside NAME_glyphs, as quelmar-font's index form writes them:
// the codes, a 0 after them, and the glyphs in the same order.
void readIndexed(Reading &reading, const CSource &source, const CodeArray &index,
                 const CodeArray &glyphs, std::string base, CellSize cell, CellSize halfCell,
                 const Layout &layout) {
    if (!numbersOnly(reading, source, index) || !numbersOnly(reading, source, glyphs)) {
        return;
    }
    // Just one closing 0 is dropped, and an index without it is accepted: {0xB0A1, 0xD6D0, 0} and
    // {0xB0A1, 0xD6D0} both count two codes.
    std::size_t codes = index.entries.size();
    if (codes > 0 && index.entries[codes - 1].value == 0) {
        --codes;
    }
    // The codes themselves tell which cell applies: a single one above 0xFF makes this the
    // full-width array. An index without codes counts as half, as all_of is true for an empty
    // range.
    const bool half =
        std::all_of(index.entries.begin(), index.entries.begin() + static_cast<long>(codes),
                    [](const ArrayEntry &entry) { return entry.value <= 0xFF; });
    GlyphArray array = emptyArray(std::move(base), half, half ? halfCell : cell, layout);
    std::vector<std::uint8_t> bytes;
    if (!takeBytes(reading, source, glyphs, 0, glyphs.entries.size(), bytes)) {
        return;
    }
    // With 32-byte glyphs 96 bytes are three glyphs, while 100 leave 4 over and are refused. A
    // remainder usually means that the cell or the layout is not the array's own.
    if (bytes.size() % array.bytesPerGlyph != 0) {
        reading.failAt(source, glyphs.nameOffset, glyphs.nameLine,
                       glyphs.name + " holds " + wording::counted(bytes.size(), "byte") +
                           ": not a whole number of " + glyphSizeText(array));
        return;
    }
    const std::size_t count = bytes.size() / array.bytesPerGlyph;
    // Checked before any code is looked up, so that from here on glyph i surely has a code i.
    if (count != codes) {
        reading.failAt(source, index.nameOffset, index.nameLine,
                       index.name + " holds " + wording::counted(codes, "code") + " but " +
                           glyphs.name + " " + wording::counted(count, "glyph") + " of " +
                           std::to_string(array.bytesPerGlyph) + " bytes");
        return;
    }
    std::set<char16_t> seen;
    for (std::size_t i = 0; i < codes; ++i) {
        if (!addCharacter(reading, source, index.entries[i], index.name, index.entries[i].value,
                          array, seen)) {
            return;
        }
    }
    // The bytes move in last, when each code has been accepted and characters and glyphs are equal
    // in number.
    array.bytes = std::move(bytes);
    reading.arrays.push_back(std::move(array));
}

// NAME[] of records, each a code and a glyph in braces: {{0xD6,0xD0},{...}}
// for a double-byte character, {0x41,{...}} for a single byte, as
// quelmar-font's records and display vendors' {Index[2], Msk[32]} are.
void readRecords(Reading &reading, const CSource &source, const CodeArray &records, CellSize cell,
                 CellSize halfCell, const Layout &layout) {
    if (!numbersOnly(reading, source, records)) {
        return;
    }
    const std::vector<std::uint32_t> &groups = records.groups;
    // Each group is the position in entries where a record begins, so a record's size is the
    // distance to the next start, or to the end for the last one. Starts of 0, 34 and 68 with 102
    // entries give three records of 34. There must be at least one group, which candidatesOf sees
    // to.
    const auto sizeOf = [&](std::size_t g) {
        const std::size_t end = g + 1 < groups.size() ? groups[g + 1] : records.entries.size();
        return end - groups[g];
    };
    const std::size_t full = bytesPerGlyph(layout.scan, cell.width, cell.height);
    const std::size_t firstSize = sizeOf(0);
    // The first record decides for the whole array. With 16x16 cells a glyph is 32 bytes, so 34
    // numbers mean a two-byte code; anything else is tried as a single-byte code with the half
    // cell, where 8x16 expects 17. A size that fits neither is refused by the check in the loop.
    const bool half = firstSize != 2 + full;
    GlyphArray array = emptyArray(records.name, half, half ? halfCell : cell, layout);
    const std::size_t codeBytes = half ? 1 : 2;
    std::set<char16_t> seen;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // An empty last record starts past the final entry, where there is nothing to point at, so
        // the array's opening brace gives the message its place. The size check that follows
        // refuses such a record before its entries are used.
        const ArrayEntry &first = records.entries.size() > groups[g]
                                      ? records.entries[groups[g]]
                                      : ArrayEntry{static_cast<std::uint32_t>(records.openOffset),
                                                   records.nameLine, 1, 0};
        // This must come before the reads below: it is what keeps groups[g] + i inside this
        // record's entries.
        if (sizeOf(g) != codeBytes + array.bytesPerGlyph) {
            reading.failAt(source, first.offset, first.line,
                           "record " + std::to_string(g + 1) + " of " + records.name + " holds " +
                               wording::counted(sizeOf(g), "number") + ", not a code of " +
                               std::to_string(codeBytes) + (codeBytes == 1 ? " byte" : " bytes") +
                               " and one of the " + glyphSizeText(array));
            return;
        }
        std::uint32_t code = 0;
        for (std::size_t i = 0; i < codeBytes; ++i) {
            const ArrayEntry &byte = records.entries[groups[g] + i];
            if (byte.value > 0xFF) {
                reading.failAt(source, byte.offset, byte.line,
                               codeText(byte.value) + " in " + records.name + " is not a byte");
                return;
            }
            // The first byte is the high one: 0xD6 and then 0xD0 make 0xD6D0. A single-byte code
            // passes once and stays as it is.
            code = code << 8u | byte.value;
        }
        // The bytes go straight into the array here, unlike in readIndexed. That does no harm on
        // failure, as the local array is then dropped with them.
        if (!addCharacter(reading, source, first, records.name, code, array, seen) ||
            !takeBytes(reading, source, records, groups[g] + codeBytes,
                       groups[g] + codeBytes + array.bytesPerGlyph, array.bytes)) {
            return;
        }
    }
    reading.arrays.push_back(std::move(array));
}

// An array of glyph bytes alone, without codes: numbered from 1.
void readPlain(Reading &reading, const CSource &source, const CodeArray &plain, CellSize cell,
               const Layout &layout) {
    if (!numbersOnly(reading, source, plain)) {
        return;
    }
    // Plain arrays are read with the full cell, even when their name ends in _half, and their
    // characters stay empty. writePatches takes that emptiness as the sign to number the glyphs.
    GlyphArray array = emptyArray(plain.name, false, cell, layout);
    std::vector<std::uint8_t> bytes;
    if (!takeBytes(reading, source, plain, 0, plain.entries.size(), bytes)) {
        return;
    }
    if (bytes.size() % array.bytesPerGlyph != 0) {
        reading.failAt(source, plain.nameOffset, plain.nameLine,
                       plain.name + " holds " + wording::counted(bytes.size(), "byte") +
                           ": not a whole number of " + glyphSizeText(array));
        return;
    }
    array.bytes = std::move(bytes);
    reading.arrays.push_back(std::move(array));
}

// An array that may hold glyphs, by the shape quelmar-font and vendors give
// them.
enum class Shape { indexed, records, plain };

// The pointers lead into the arrays of the scanned source, which must outlive the candidate and
// keep its arrays in place. For an indexed pair first is the index and glyphs its partner; the
// other shapes have everything in first and leave glyphs null.
struct Candidate {
    Shape shape;
    std::string name; // the base of an indexed pair
    const CodeArray *first;
    const CodeArray *glyphs = nullptr;
};

std::vector<Candidate> candidatesOf(const CSource &source) {
    std::vector<Candidate> found;
    // Both halves of a pair are remembered, or the second pass would offer the _glyphs array again
    // as a plain one.
    std::set<const CodeArray *> paired;
    for (const CodeArray &array : source.arrays) {
        if (array.name.ends_with("_index") && array.dimensions == 1 &&
            array.type == SourceArrayType::codes) {
            // Six is the length of "_index": font_index gives font, whose partner is then sought
            // as font_glyphs.
            const std::string base = array.name.substr(0, array.name.size() - 6);
            const auto glyphs = std::find_if(
                source.arrays.begin(), source.arrays.end(),
                [&](const CodeArray &other) { return other.name == base + "_glyphs"; });
            if (glyphs != source.arrays.end()) {
                found.push_back({Shape::indexed, base, &array, &*glyphs});
                paired.insert(&array);
                paired.insert(&*glyphs);
            }
        }
    }
    // A second pass, since a _glyphs array may stand before its index in the source and is known
    // to be paired only when all have been seen. An array of codes without glyphs beside it is
    // passed over.
    for (const CodeArray &array : source.arrays) {
        if (paired.contains(&array) || array.type == SourceArrayType::codes) {
            continue;
        }
        // Records are told by inner braces in an array of one dimension whose type is neither
        // bytes nor codes. What is left, such as a table of bytes in two dimensions, is read as
        // glyphs without codes.
        if (array.dimensions == 1 && array.type == SourceArrayType::other &&
            !array.groups.empty()) {
            found.push_back({Shape::records, array.name, &array});
        } else {
            found.push_back({Shape::plain, array.name, &array});
        }
    }
    return found;
}

// The font a name stands for: NAME and NAME_half together.
std::string fontOf(const std::string &name, const std::set<std::string> &names) {
    // The ending is cut only when the base is there as well. A lone clock_half is a font of its
    // own and keeps its name; beside clock it counts as part of it.
    if (name.ends_with("_half") && names.contains(name.substr(0, name.size() - 5))) {
        return name.substr(0, name.size() - 5);
    }
    return name;
}

// Gives the arrays of one font, or nothing after reporting why, so a caller that gets an empty
// list has no message to add.
std::vector<Candidate> chosen(Reading &reading, const std::vector<Candidate> &candidates) {
    std::set<std::string> names;
    for (const Candidate &candidate : candidates) {
        names.insert(candidate.name);
    }
    const std::string &wanted = reading.settings.name;
    std::vector<Candidate> picked;
    std::set<std::string> fonts;
    for (const Candidate &candidate : candidates) {
        const std::string font = fontOf(candidate.name, names);
        // Asking for font takes font and font_half together, through the second and third tests.
        // Asking for font_half takes that array alone, since the other's name and font are both
        // font.
        if (wanted.empty() || candidate.name == wanted || font == wanted) {
            picked.push_back(candidate);
            fonts.insert(font);
        }
    }
    std::string all;
    for (const std::string &name : names) {
        all += (all.empty() ? "" : ", ") + name;
    }
    if (picked.empty()) {
        reading.fail(wanted.empty()
                         ? "there are no glyph arrays in it"
                         : "there is no glyph array named " + wanted + " in it" +
                               (all.empty() ? std::string() : " (it holds " + all + ")"));
        return {};
    }
    // Fonts are counted here, not arrays, so a font and its half need no choice. The list in the
    // message still shows both names, as -n accepts either.
    if (fonts.size() > 1) {
        reading.fail("it holds " + wording::counted(fonts.size(), "glyph array") + " (" + all +
                     "): pick one with -n NAME");
        return {};
    }
    return picked;
}

// Text() is a view into bytes past any mark, so it holds only while this object lives and bytes is
// unchanged. Offsets found in it count from after the mark.
struct SourceText {
    std::string bytes;
    std::size_t skipped = 0;
    SourceEncoding encoding = SourceEncoding::utf8;

    std::string_view text() const { return std::string_view(bytes).substr(skipped); }
};

bool readSourceText(Reading &reading, JobInputs &inputs, SourceText &source) {
    const GlyphDecodingSettings &settings = reading.settings;
    if (const std::optional<std::string> failure = inputs.read(settings.path, source.bytes)) {
        reading.messages.fail(*failure);
        return false;
    }
    const std::string_view bytes = source.bytes;
    // A UTF-16 mark at the start, in either byte order. Such a file is turned into UTF-8, since
    // the scanner reads bytes.
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        std::variant<std::u16string, Diagnostic> decoded = decodeText(bytes);
        if (const Diagnostic *refused = std::get_if<Diagnostic>(&decoded)) {
            reading.messages.add({settings.path, *refused});
            return false;
        }
        // The view named bytes still refers to the old contents, so nothing may read it after this
        // assignment.
        source.bytes = text_encoding::toUtf8(std::get<std::u16string>(decoded));
    } else if (bytes.starts_with(kUtf8Mark)) {
        // A mark outranks the setting: gbk counts only for a file that starts with none of the
        // marks tested here.
        source.skipped = kUtf8Mark.size();
    } else if (settings.encoding == InputEncoding::gbk) {
        source.encoding = SourceEncoding::gbk;
    }
    return true;
}

// The head's cells and layout, the options' where they are given, which
// must then agree with the head.
struct Shapes {
    // Empty when neither the head nor the settings give a cell. The half cell then has no meaning
    // either, and readCFile stops before using it.
    std::optional<CellSize> cell;
    CellSize halfCell;
    Layout layout;
};

bool sameLayout(const Layout &a, const Layout &b) {
    return a.scan == b.scan && a.bitOrder == b.bitOrder && a.invert == b.invert;
}

std::optional<Shapes> shapesOf(Reading &reading, const std::optional<FileHead> &head) {
    const GlyphDecodingSettings &settings = reading.settings;
    // Where there is a head its values are used, and options can only confirm them. A silent
    // override would cut the bytes in a way the file itself contradicts.
    if (head) {
        if (settings.layout && !sameLayout(*settings.layout, head->layout)) {
            reading.fail("its head says the layout is " + layoutText(head->layout) +
                         ", not the options' " + layoutText(*settings.layout));
            return std::nullopt;
        }
        if (settings.cell && *settings.cell != head->cell) {
            reading.fail("its head says the cell is " + cellText(head->cell) + ", not " +
                         cellText(*settings.cell));
            return std::nullopt;
        }
        if (settings.halfCell && *settings.halfCell != head->halfCell) {
            reading.fail("its head says the half cell is " + cellText(head->halfCell) + ", not " +
                         cellText(*settings.halfCell));
            return std::nullopt;
        }
        return Shapes{head->cell, head->halfCell, head->layout};
    }
    Shapes shapes;
    shapes.cell = settings.cell;
    shapes.layout = settings.layout.value_or(Layout{});
    if (settings.halfCell) {
        shapes.halfCell = *settings.halfCell;
    } else if (settings.cell) {
        // Half the full cell's width at the same height: 16x16 gives 8x16. The lower bound keeps a
        // cell one pixel wide from getting a half cell of width 0.
        shapes.halfCell = {std::max(1, settings.cell->width / 2), settings.cell->height};
    }
    return shapes;
}

void readCFile(Reading &reading, JobInputs &inputs) {
    SourceText text;
    if (!readSourceText(reading, inputs, text)) {
        return;
    }
    // The filter accepts arrays of every name and type, as candidatesOf sorts them afterwards and
    // chosen needs all the names for its messages.
    const CSource source = scanCSource(
        text.text(), text.encoding, [](std::string_view, SourceArrayType) { return true; },
        KeptEntries::everyNumber);
    std::optional<FileHead> head;
    for (const SourceComment &comment : source.comments) {
        // The first line comment that begins this way decides, and later ones are not looked at.
        // If it cannot be parsed the file is refused instead of falling back to the options,
        // because it claims a layout that would then be ignored.
        if (comment.lineComment && comment.text.starts_with(kCellsLine)) {
            head = headOf(comment.text.substr(kCellsLine.size()));
            if (!head) {
                reading.failAt(source, comment.offset, comment.line,
                               "this is not the Cells line quelmar-font writes, with the cells "
                               "and the layout of its glyphs");
                return;
            }
            break;
        }
    }
    const std::optional<Shapes> shapes = shapesOf(reading, head);
    if (!shapes) {
        return;
    }
    const std::vector<Candidate> picked = chosen(reading, candidatesOf(source));
    if (picked.empty()) {
        return;
    }
    // Tested after the choice, so a file without glyph arrays, or with several fonts, is told that
    // first and not asked for a cell it may not need.
    if (!shapes->cell) {
        reading.fail("without quelmar-font's head its glyphs' cell is not known: give it with "
                     "--cell WxH, and --half-cell for single-byte glyphs");
        return;
    }
    for (const Candidate &candidate : picked) {
        switch (candidate.shape) {
        case Shape::indexed:
            readIndexed(reading, source, *candidate.first, *candidate.glyphs, candidate.name,
                        *shapes->cell, shapes->halfCell, shapes->layout);
            break;
        case Shape::records:
            readRecords(reading, source, *candidate.first, *shapes->cell, shapes->halfCell,
                        shapes->layout);
            break;
        case Shape::plain:
            readPlain(reading, source, *candidate.first, *shapes->cell, shapes->layout);
            break;
        }
        // Stops at the first array that fails, as a font read without its other half should not
        // pass for the whole.
        if (reading.failed()) {
            return;
        }
    }
}

// A .bin: the glyphs one after another, or GB2312's font image, its empty
// cells (every byte 0, as quelmar-font writes a cell without a glyph) left
// out.
void readBinary(Reading &reading, JobInputs &inputs) {
    const GlyphDecodingSettings &settings = reading.settings;
    std::string bytes;
    if (const std::optional<std::string> failure = inputs.read(settings.path, bytes)) {
        reading.messages.fail(*failure);
        return;
    }
    // Raw bytes have neither a head nor names, so the cell must come from the options; the layout
    // alone has a default.
    if (!settings.cell) {
        reading.fail("a .bin says nothing of its glyphs: give their cell with --cell WxH");
        return;
    }
    GlyphArray array =
        emptyArray("glyphs", false, *settings.cell, settings.layout.value_or(Layout{}));
    const std::size_t n = array.bytesPerGlyph;
    // With 32-byte glyphs any multiple of 32 will do, but the whole set must be exactly
    // kGb2312Cells times 32, because there a glyph's position is its code.
    if (bytes.size() % n != 0 || (settings.allGb2312 && bytes.size() != kGb2312Cells * n)) {
        reading.fail(wording::counted(bytes.size(), "byte") + " are not " +
                     (settings.allGb2312 ? "GB2312's " + std::to_string(kGb2312Cells) + " cells of "
                                         : std::string("a whole number of ")) +
                     glyphSizeText(array));
        return;
    }
    // Without the whole set nothing ties a glyph to a character, so the bytes are kept as they are
    // and the glyphs are numbered later. Blank ones stay in, or the numbers would shift.
    if (!settings.allGb2312) {
        array.bytes.assign(bytes.begin(), bytes.end());
        reading.arrays.push_back(std::move(array));
        return;
    }
    for (std::size_t cell = 0; cell < kGb2312Cells; ++cell) {
        const std::string_view glyph = std::string_view(bytes).substr(cell * n, n);
        if (glyph.find_first_not_of('\0') == std::string_view::npos) {
            continue;
        }
        // Each row has 94 cells, and both bytes of a code start at 0xA1. Cell 0 is 0xA1A1, cell 94
        // starts the next row at 0xA2A1, and cell 1410, 15 rows on, is 0xB0A1.
        const std::uint32_t code = (0xA1u + static_cast<std::uint32_t>(cell / 94)) << 8u |
                                   (0xA1u + static_cast<std::uint32_t>(cell % 94));
        const std::optional<char16_t> unit = characterOf(code);
        if (!unit) {
            reading.fail("cell " + std::to_string(cell + 1) + " (" + codeText(code) +
                         ") holds a glyph, but its code is no character of GBK");
            return;
        }
        // Character and bytes are added together, so skipping an empty cell leaves the two in
        // step.
        array.characters.push_back(*unit);
        array.bytes.insert(array.bytes.end(), glyph.begin(), glyph.end());
    }
    reading.arrays.push_back(std::move(array));
}

void writePatches(EncodedTableSink &sink, const std::vector<GlyphArray> &arrays) {
    bool first = true;
    std::size_t number = 0;
    for (const GlyphArray &array : arrays) {
        // Counted from the bytes, as arrays without codes have no characters to count.
        const std::size_t count = array.bytes.size() / array.bytesPerGlyph;
        for (std::size_t i = 0; i < count; ++i) {
            // The blank line goes before each patch but the first, across arrays too, so none is
            // left at the start or the end.
            if (!first) {
                sink.lineBreak();
            }
            first = false;
            if (array.characters.empty()) {
                // The number runs on from one array to the next and starts at 1, so no two glyphs
                // of one output share it.
                sink.ascii(wording::joined({"// #", std::to_string(++number)}));
                sink.lineBreak();
                writePatchRows(sink, array.picture(i));
            } else {
                writeGlyphPatch(sink, array.characters[i], array.picture(i));
            }
        }
    }
}

// The bytes of a .bin, or of the glyph arrays a C file holds (the one
// named), one after another.
bool bytesToGuess(Reading &reading, JobInputs &inputs, std::vector<std::uint8_t> &bytes) {
    const GlyphDecodingSettings &settings = reading.settings;
    if (isGlyphBinary(settings.path)) {
        std::string read;
        if (const std::optional<std::string> failure = inputs.read(settings.path, read)) {
            reading.messages.fail(*failure);
            return false;
        }
        // Appends nothing but the file's own bytes, in order; a remainder that fits no cell is
        // left for guessLayout to judge.
        bytes.assign(read.begin(), read.end());
        return true;
    }
    SourceText text;
    if (!readSourceText(reading, inputs, text)) {
        return false;
    }
    const CSource source = scanCSource(
        text.text(), text.encoding, [](std::string_view, SourceArrayType) { return true; },
        KeptEntries::everyNumber);
    for (const Candidate &candidate : chosen(reading, candidatesOf(source))) {
        // For an indexed pair first holds the codes, which would spoil the guess, so the bytes
        // come from the partner.
        const CodeArray &glyphs =
            candidate.glyphs != nullptr ? *candidate.glyphs : *candidate.first;
        // Records are refused because each code would shift the glyph after it, and without a cell
        // there is no telling where one record's bits end.
        if (candidate.shape == Shape::records) {
            reading.failAt(source, glyphs.nameOffset, glyphs.nameLine,
                           glyphs.name + " holds records, codes among the glyphs' bytes: "
                                         "its layout cannot be guessed");
            return false;
        }
        if (!numbersOnly(reading, source, glyphs) ||
            !takeBytes(reading, source, glyphs, 0, glyphs.entries.size(), bytes)) {
            return false;
        }
    }
    // When chosen found nothing it has reported that and the loop never ran, so the answer has to
    // come from the messages.
    return !reading.failed();
}

// How many readings the preview shows, and how many glyphs of each.
constexpr std::size_t kPreviewedReadings = 3;
constexpr std::size_t kPreviewedGlyphs = 16;

} // namespace

// Leaves lines and readings empty on any failure, so the messages must be looked at first. A cell
// in the settings narrows the guess to that size; without one the size is guessed along with the
// layout.
GuessedGlyphLayouts guessGlyphLayouts(const GlyphDecodingSettings &settings, JobInputs &inputs) {
    GuessedGlyphLayouts result;
    Reading reading(settings, result.messages);
    std::vector<std::uint8_t> bytes;
    if (!bytesToGuess(reading, inputs, bytes)) {
        return result;
    }
    std::optional<GuessSize> size;
    if (settings.cell) {
        size = GuessSize{settings.cell->width, settings.cell->height};
    }
    const LayoutGuess guess = guessLayout(bytes, GuessedKind::glyphs, size);
    if (guess.readings.empty()) {
        result.messages.failOf(
            settings.path,
            size ? wording::joined({wording::counted(bytes.size(), "byte"), " hold no glyph of ",
                                    cellText(*settings.cell)})
                 : wording::joined({wording::counted(bytes.size(), "byte"),
                                    " are no whole number of glyphs of any cell from 6x8 to "
                                    "64x64: give it with --cell WxH"}));
        return result;
    }
    if (settings.outputs.preview) {
        std::vector<GlyphArray> arrays;
        for (std::size_t r = 0; r < guess.readings.size() && r < kPreviewedReadings; ++r) {
            const LayoutReading &shown = guess.readings[r];
            GlyphArray array = emptyArray(wording::joined({"#", std::to_string(r + 1)}), false,
                                          {shown.size.width, shown.size.height}, shown.layout);
            // Spread over the font: its first glyphs are often blank or
            // punctuation.
            const std::size_t step = std::max<std::size_t>(1, shown.count / kPreviewedGlyphs);
            for (std::size_t i = 0; i < shown.count && i / step < kPreviewedGlyphs; i += step) {
                // The offset uses this reading's own glyph size, since each reading cuts the same
                // bytes differently.
                const auto glyph = bytes.begin() + static_cast<long>(i * array.bytesPerGlyph);
                array.bytes.insert(array.bytes.end(), glyph,
                                   glyph + static_cast<long>(array.bytesPerGlyph));
            }
            arrays.push_back(std::move(array));
        }
        std::string error;
        if (!glyphSheetOf(arrays, settings.outputs, result.previewPng, &error)) {
            result.messages.failOf(settings.outputs.previewName, error);
            return result;
        }
    }
    result.lines = guessLines(guess, "--cell", settings.lineEnds);
    result.readings = guess.readings;
    return result;
}

// The ending alone decides which reader gets the file; its contents are not looked at. Only ASCII
// capitals are folded, by adding 32, so FONT.BIN matches whatever the locale is.
bool isGlyphBinary(std::string_view path) {
    if (path.size() < 4) {
        return false;
    }
    std::string end(path.substr(path.size() - 4));
    std::transform(end.begin(), end.end(), end.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return end == ".bin";
}

DecodedGlyphs decodeGlyphs(const GlyphDecodingSettings &settings, JobInputs &inputs) {
    DecodedGlyphs result;
    Reading reading(settings, result.messages);
    if (isGlyphBinary(settings.path)) {
        readBinary(reading, inputs);
    } else {
        readCFile(reading, inputs);
    }
    // From here on the arrays are known to be complete. A failed result carries its messages, but
    // neither glyphs nor patches.
    if (reading.failed()) {
        return result;
    }
    // Shared because the patches are written later, when this function has returned: the writer
    // below keeps its own hold on the arrays, and the result's glyphs are the same object. They
    // are const, so neither holder can change what the other sees.
    const auto arrays = std::make_shared<const std::vector<GlyphArray>>(std::move(reading.arrays));
    if (settings.outputs.preview) {
        std::string error;
        if (!glyphSheetOf(*arrays, settings.outputs, result.previewPng, &error)) {
            result.messages.failOf(settings.outputs.previewName, error);
            return result;
        }
    }
    // Nothing is written yet. The callable runs writePatches when it is given a sink, and the
    // encoding and line ends travel beside it.
    result.patches = {settings.encodingOut, settings.lineEnds,
                      [arrays](EncodedTableSink &sink) { writePatches(sink, *arrays); }};
    result.glyphs = arrays;
    return result;
}
