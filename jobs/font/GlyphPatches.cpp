/*
 * Turns text pictures of glyphs into pixel grids, writes such grids back as text in the same form,
 * and packs them into the bytes of a glyph array. Reading splits the text into lines and feeds
 * them in order to a small state machine, which takes a character's line, then its rows, and
 * stores the picture at the next blank line or at the end of the text. Errors are collected as it
 * goes, so one pass can report several. The finished map, keyed by character, is what both the
 * writing and the packing work from.
 */
#include "jobs/font/GlyphPatches.h"

#include "bitmap/Packing.h"
#include "conversion/CodeValue.h"
#include "conversion/Cp936Table.h"
#include "conversion/TextEncoding.h"
#include "jobs/Hex.h"
#include "jobs/Screening.h"
#include "jobs/Wording.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <tuple>

namespace {

// A lit pixel and a dark one, as the C file's comments draw them.
constexpr char16_t kLit = u'#';
constexpr char16_t kDark = u'.';
// What begins every line written; a line read may begin with it.
constexpr std::string_view kCommentLead = "// ";

// A line of the file without its line break, and the column its content
// starts at once a leading "// " is left off.
struct PatchLine {
    std::u16string_view content;
    std::size_t line = 0;
    std::size_t column = 1;
};

// The column is kept with the content so that an error can point into the line as it stands in the
// file: content after "// " starts at column 4, otherwise at 1.
PatchLine patchLineOf(std::u16string_view line, std::size_t number) {
    if (line.ends_with(u'\r')) {
        line.remove_suffix(1);
    }
    std::size_t column = 1;
    if (line.starts_with(u"// ")) {
        line.remove_prefix(3);
        column = 4;
    } else if (line == u"//") {
        // A bare "//" is what remains of "// " once its trailing blank is lost, so it counts as a
        // blank line and ends a picture.
        line = {};
    }
    // Trailing blanks would otherwise count as pixels of a row. Leading ones stay, so an indented
    // row is an error. A line of blanks alone becomes empty and ends the picture.
    const std::size_t end = line.find_last_not_of(u" \t");
    line = end == std::u16string_view::npos ? std::u16string_view() : line.substr(0, end + 1);
    return {line, number, column};
}

std::string codeText(std::uint16_t code) {
    return "0x" + hexDigits(code);
}

std::string cellText(const CellSize &cell) {
    return std::to_string(cell.width) + "x" + std::to_string(cell.height);
}

// Takes one to four digits, so the value always fits 16 bits; anything else gives none. "D6D0"
// runs 13, 214, 3437, 54992.
std::optional<std::uint16_t> hexNumber(std::u16string_view digits) {
    if (digits.empty() || digits.size() > 4) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (const char16_t digit : digits) {
        const int nibble = hexDigit(digit);
        if (nibble < 0) {
            return std::nullopt;
        }
        value = value * 16 + static_cast<unsigned>(nibble);
    }
    return static_cast<std::uint16_t>(value);
}

// One picture as it is read: its character's line, then its rows.
class PatchReader {
public:
    PatchReader(const std::function<CellSize(std::uint16_t)> &cells, GlyphPatches &read,
                DiagnosticList &found)
        : cellFor(cells), patches(read), errors(found) {}

    // After a bad character's line, `started` is set but `usable` is not, so its rows are skipped
    // silently up to the next blank line instead of each being taken for a new character.
    void take(const PatchLine &line) {
        if (line.content.empty()) {
            finish();
        } else if (!started) {
            begin(line);
        } else if (usable) {
            addRow(line);
        }
    }

    // The picture so far is whole.
    void finish() {
        // Too few rows are reported even if a row was already wrong; a picture is stored only when
        // its row count and every row fit. Calling this with nothing started does nothing, so
        // several blank lines in a row are harmless.
        if (started && usable) {
            if (rows < cell.height) {
                errors.add({head.line, head.column,
                            "the picture of " + name + " has " + std::to_string(rows) +
                                (rows == 1 ? " row" : " rows") + ", not the " +
                                std::to_string(cell.height) + " of its " + cellText(cell) +
                                " cell"});
            } else if (rowsFit) {
                patches.emplace(character, GlyphPatch{std::move(picture), head.line, head.column});
            }
        }
        started = false;
    }

private:
    // `usable` stays false until every check has passed, so each early return leaves the picture
    // to be skipped. The cell is asked for last, by the character's code, since only then is the
    // code known to be good.
    void begin(const PatchLine &line) {
        started = true;
        usable = false;
        rowsFit = true;
        rows = 0;
        head = line;
        character = line.content.front();
        const std::u16string_view rest = line.content.substr(1);
        if (text_encoding::isSurrogate(character)) {
            // The message needs the whole code point, so it is read from the line: `character`
            // holds just half of the pair.
            errors.add({line.line, line.column,
                        characterName(text_encoding::codePointAt(line.content, 0).codePoint) +
                            " is not in code page 936: a glyph is patched for a character "
                            "the C file holds"});
            return;
        }
        name = characterName(character);
        const std::uint16_t code = cp936::kBytesOfUnit[character];
        // The table maps what the code page lacks to '?'.
        if (code == 0x3F && character != u'?') {
            errors.add({line.line, line.column,
                        name + " is not in code page 936: a glyph is patched for a character "
                               "the C file holds"});
            return;
        }
        if (!rest.empty()) {
            // In "// 中 0xD6D0" the character is at column 4, the blank at 5 and the code at 6,
            // which is why the errors below add 1 for a malformed rest and 2 for a wrong code.
            const std::optional<std::uint16_t> given =
                rest.starts_with(u" 0x") || rest.starts_with(u" 0X") ? hexNumber(rest.substr(3))
                                                                     : std::nullopt;
            if (!given) {
                errors.add({line.line, line.column + 1,
                            "after " + name + " comes its code, as the C file writes it (" +
                                codeText(code) + "), or nothing"});
                return;
            }
            if (*given != code) {
                errors.add({line.line, line.column + 2,
                            name + " is " + codeText(code) + " in code page 936, not " +
                                codeText(*given)});
                return;
            }
        }
        // Only stored pictures count here: one dropped for an error doesn't make a later picture
        // of its character a duplicate. Entries already in the map when reading began do count.
        if (const auto first = patches.find(character); first != patches.end()) {
            errors.add(
                {line.line, line.column,
                 name + " is patched twice: first at line " + std::to_string(first->second.line)});
            return;
        }
        cell = cellFor(code);
        picture = PixelGrid(cell.width, cell.height);
        usable = true;
    }

    void addRow(const PatchLine &line) {
        ++rows;
        if (rows > cell.height) {
            // Only the first row too many is reported; the others are counted and dropped, so they
            // never reach the grid.
            if (rows == cell.height + 1) {
                errors.add({line.line, line.column,
                            "the picture of " + name + " has more than the " +
                                std::to_string(cell.height) + " rows of its " + cellText(cell) +
                                " cell"});
            }
            rowsFit = false;
            return;
        }
        const std::u16string_view row = line.content;
        for (std::size_t x = 0; x < row.size(); ++x) {
            if (row[x] != kLit && row[x] != kDark) {
                errors.add({line.line, line.column + x,
                            "a row of " + name + " holds " +
                                characterName(text_encoding::codePointAt(row, x).codePoint) +
                                ": '#' is a lit pixel, '.' a dark one"});
                rowsFit = false;
                return;
            }
        }
        const auto width = static_cast<std::size_t>(cell.width);
        if (row.size() != width) {
            // Points just past the last pixel of a short row, or at the first extra one of a long
            // row. For a cell 8 wide, 5 pixels after "// " give column 9, and 10 pixels give
            // column 12.
            errors.add({line.line, line.column + std::min(row.size(), width),
                        "a row of " + name + " is " + std::to_string(row.size()) +
                            (row.size() == 1 ? " pixel" : " pixels") + " wide, not the " +
                            std::to_string(cell.width) + " of its " + cellText(cell) + " cell"});
            rowsFit = false;
            return;
        }
        for (std::size_t x = 0; x < width; ++x) {
            if (row[x] == kLit) {
                picture.light(static_cast<int>(x), rows - 1);
            }
        }
    }

    // Held by reference, so the function, the map and the list must outlive the reader.
    const std::function<CellSize(std::uint16_t)> &cellFor;
    GlyphPatches &patches;
    DiagnosticList &errors;
    bool started = false;
    bool usable = false; // its character's line was right: its rows are read
    bool rowsFit = true;
    PatchLine head;
    char16_t character = 0;
    std::string name;
    CellSize cell;
    PixelGrid picture;
    int rows = 0;
};

} // namespace

// Returns whether this call added no errors; those already in the list don't count. Even when it
// returns false, the pictures that were right have been added to `patches`.
bool readGlyphPatches(std::u16string_view text,
                      const std::function<CellSize(std::uint16_t gbCode)> &cellFor,
                      GlyphPatches &patches, DiagnosticList &errors) {
    const std::size_t before = errors.total();
    PatchReader reader(cellFor, patches, errors);
    std::size_t number = 1;
    // `<=` lets the empty line after a final line break, or an empty text, be taken as well. At
    // the last line `end` is the text's size, so `start` moves one past it and the loop ends.
    for (std::size_t start = 0; start <= text.size(); ++number) {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string_view::npos) {
            end = text.size();
        }
        reader.take(patchLineOf(text.substr(start, end - start), number));
        start = end + 1;
    }
    // The last picture may have no blank line after it.
    reader.finish();
    return errors.total() == before;
}

void writePatchRows(EncodedTableSink &sink, const PixelGrid &picture) {
    std::string row;
    for (int y = 0; y < picture.height; ++y) {
        row = kCommentLead;
        for (int x = 0; x < picture.width; ++x) {
            row += static_cast<char>(picture.lit(x, y) ? kLit : kDark);
        }
        sink.ascii(row);
        sink.lineBreak();
    }
}

void writeGlyphPatch(EncodedTableSink &sink, char16_t character, const PixelGrid &picture) {
    const std::uint16_t code = gbkCodeOf(character);
    sink.ascii(kCommentLead);
    sink.characters(std::u16string_view(&character, 1));
    // Two digits for a single byte, four for a double one: "0x41" but "0xD6D0". The reader accepts
    // both widths.
    sink.ascii(wording::joined({" 0x", hexDigits(code, isDoubleByte(code) ? 4 : 2)}));
    sink.lineBreak();
    writePatchRows(sink, picture);
}

void writeGlyphPatches(EncodedTableSink &sink, const GlyphPatches &patches) {
    std::vector<std::pair<char16_t, const GlyphPatch *>> ordered;
    for (const auto &[character, patch] : patches) {
        ordered.emplace_back(character, &patch);
    }
    const auto place = [](const std::pair<char16_t, const GlyphPatch *> &patch) {
        return std::tuple(patch.second->line == 0, patch.second->line, patch.first);
    };
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&place](const auto &a, const auto &b) { return place(a) < place(b); });
    bool first = true;
    for (const auto &[character, patch] : ordered) {
        // The blank line is what ends a picture when the text is read back; without it the next
        // character's line would be read as a row.
        if (!first) {
            sink.lineBreak();
        }
        first = false;
        writeGlyphPatch(sink, character, patch->picture);
    }
}

// Returns the indices of the glyphs patched, in ascending order. A character that the array holds
// twice is patched at both places, and a patch for one it lacks is passed over without a word.
std::vector<std::size_t> applyGlyphPatches(const GlyphPatches &patches, const Layout &layout,
                                           GlyphArray &array) {
    std::vector<std::size_t> patched;
    for (std::size_t i = 0; i < array.characters.size(); ++i) {
        const auto patch = patches.find(array.characters[i]);
        if (patch == patches.end()) {
            continue;
        }
        // Glyph i takes up `bytesPerGlyph` bytes from i * bytesPerGlyph, so `bytes` must follow
        // the order of `characters`: with 32 bytes a glyph, glyph 3 is bytes 96 to 127.
        packGlyph(patch->second.picture, layout,
                  std::span(array.bytes).subspan(i * array.bytesPerGlyph, array.bytesPerGlyph));
        patched.push_back(i);
    }
    return patched;
}
