/*
 * Turns the number arrays of C sources back into the text they encode, either to write it out as a
 * strings file or to compare it with the comments beside the codes. Both jobs run through one loop
 * over the sources, which reads a file, brings it to scannable bytes, scans it and hands its kept
 * arrays to a visitor that decodes them. Decoding errors gather in a list per file and notes and
 * warnings in a second one; the loop merges and sorts the two once the file's arrays are visited.
 * Scanned offsets point into the file's bytes, so these must stay alive until then.
 */
#include "jobs/table/TableReading.h"

#include "conversion/CodeValue.h"
#include "conversion/Cp936Decoding.h"
#include "conversion/TableLayout.h"
#include "conversion/TextEncoding.h"
#include "jobs/CNames.h"
#include "jobs/CodeArrays.h"
#include "jobs/Hex.h"
#include "jobs/Screening.h"
#include "jobs/Wording.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <variant>

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// A source's bytes as they are scanned: UTF-16 with its mark is made UTF-8
// first, and a UTF-8 mark is passed over.
struct SourceBytes {
    std::string bytes;
    // Length of the mark that text() leaves out. Offsets and columns of the scan count from behind
    // it, so a mark does not shift the first line's columns.
    std::size_t skipped = 0;
    SourceEncoding encoding = SourceEncoding::utf8;

    // A view into bytes: this object has to outlive what is scanned from it, and bytes must not
    // change meanwhile.
    std::string_view text() const { return std::string_view(bytes).substr(skipped); }
};

// A mark in the file outranks the settings: GBK is assumed only when the bytes begin with none of
// the three marks. On failure the message is added here and nothing is returned, so the caller
// only has to skip the file.
std::optional<SourceBytes> readSource(const std::string &path, const TableReadingSettings &settings,
                                      JobInputs &inputs, JobMessages &messages) {
    SourceBytes source;
    if (const std::optional<std::string> failure = inputs.read(path, source.bytes)) {
        messages.fail(*failure);
        return std::nullopt;
    }
    // This view is stale once source.bytes is assigned below; nothing may read it after that.
    const std::string_view bytes = source.bytes;
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        std::variant<std::u16string, Diagnostic> decoded = decodeText(bytes);
        if (const Diagnostic *refused = std::get_if<Diagnostic>(&decoded)) {
            messages.add({path, *refused});
            return std::nullopt;
        }
        // The encoding stays at its default, UTF-8, which is what the bytes are from here on.
        // Columns reported for a UTF-16 file therefore come from its UTF-8 form.
        source.bytes = text_encoding::toUtf8(std::get<std::u16string>(decoded));
    } else if (bytes.starts_with(kUtf8Mark)) {
        source.skipped = kUtf8Mark.size();
    } else if (settings.encoding == InputEncoding::gbk) {
        source.encoding = SourceEncoding::gbk;
    }
    return source;
}

// Arrays of codes pass at once, arrays of bytes only when the settings ask for them; an empty name
// in the settings lets every name pass. The scan and the loop over its arrays both use this test,
// so they agree on what a table is.
bool keepsArray(const TableReadingSettings &settings, std::string_view name, SourceArrayType type) {
    return (type == SourceArrayType::codes || (type == SourceArrayType::bytes && settings.bytes)) &&
           (settings.name.empty() || name == settings.name);
}

CSource scanned(const SourceBytes &source, const TableReadingSettings &settings) {
    return scanCSource(source.text(), source.encoding,
                       [&settings](std::string_view name, SourceArrayType type) {
                           return keepsArray(settings, name, type);
                       });
}

// A table's characters, each with the index of its first entry; one that
// is no character holds nothing and is marked.
struct TableCharacter {
    char16_t unit;
    bool known;
    std::uint32_t entry;
};

struct DecodedArray {
    std::vector<TableCharacter> characters;
    // False once any entry was refused. The characters are still complete in number then, with the
    // refused ones marked as unknown.
    bool whole = true;
};

Diagnostic at(const CSource &source, std::size_t offset, std::uint32_t line, std::string message,
              Severity severity = Severity::error) {
    return {line, source.columnOf(offset), std::move(message), severity};
}

// An entry as written, with its value in hexadecimal where it was not.
std::string spelled(const CSource &source, const ArrayEntry &entry) {
    // Text already in hexadecimal is not repeated in brackets, and an entry with the greatest
    // 32-bit value is shown just as written.
    const std::string written(source.bytes.substr(entry.offset, entry.length));
    if (written.starts_with("0x") || written.starts_with("0X") ||
        entry.value == std::numeric_limits<std::uint32_t>::max()) {
        return wording::joined({"'", written, "'"});
    }
    return wording::joined({"'", written, "' (0x", hexDigits(entry.value), ")"});
}

// The characters of the entries before the final 0 (the terminator, where
// there is one); every entry that is no code is an error at its place.
DecodedArray decodeArray(const CSource &source, const CodeArray &array, DiagnosticList &errors) {
    const Cp936Decoding &decoding = Cp936Decoding::instance();
    const std::vector<ArrayEntry> &entries = array.entries;
    // At most one 0 is dropped. With 0x41, 0, 0 the end is 2 and the first 0 is decoded like any
    // other entry; with a single 0 nothing is left to decode. An array without a final 0 is
    // decoded to its last entry.
    const std::size_t end =
        !entries.empty() && entries.back().value == 0 ? entries.size() - 1 : entries.size();
    DecodedArray decoded;
    decoded.characters.reserve(end);
    // The array counts as not whole even when the list is full and the error is merely counted, so
    // callers can rely on that flag instead of looking at the messages.
    const auto refuse = [&](const ArrayEntry &entry, const std::string &message) {
        decoded.whole = false;
        if (errors.full()) {
            errors.countUnkept();
        } else {
            errors.add(at(source, entry.offset, entry.line, message));
        }
    };
    for (std::size_t i = 0; i < end; ++i) {
        const ArrayEntry &entry = entries[i];
        const std::uint32_t value = entry.value;
        // Kept before the loop may step over a trail byte, so that a pair is known by its lead
        // byte's entry.
        const std::size_t first = i;
        std::optional<char16_t> unit;
        if (array.type == SourceArrayType::codes) {
            // The range is tested first, because the cast to 16 bits further down would turn
            // 0x10041 into 0x0041, a valid character.
            if (value > 0xFFFF) {
                refuse(entry, spelled(source, entry) + " is more than an unsigned short holds");
            } else if (value > 0x80 && value <= 0xFF) {
                refuse(entry, spelled(source, entry) +
                                  " is a lone byte above 0x80, no character of code page "
                                  "936: in an unsigned short table a double-byte code is "
                                  "one entry, lead byte high");
            } else if (unit = decoding.unitOf(static_cast<std::uint16_t>(value)); !unit) {
                refuse(entry, spelled(source, entry) + " is no character of code page 936");
            }
        } else if (value > 0xFF) {
            refuse(entry, spelled(source, entry) + " is more than an unsigned char holds");
        } else if (decoding.isLeadByte(static_cast<unsigned char>(value))) {
            // The limit is the end without the terminator, so a lead byte right before the final 0
            // is reported as lacking its trail byte and does not swallow the 0.
            if (i + 1 >= end) {
                refuse(entry, spelled(source, entry) +
                                  " is a lead byte without its trail byte, no character of code "
                                  "page 936");
            } else if (const ArrayEntry &trail = entries[i + 1];
                       trail.value <= 0xFF && (unit = decoding.unitOf(static_cast<std::uint16_t>(
                                                   value << 8 | trail.value)))) {
                // The pair is one character: 0xB0 and 0xA1 become the code 0xB0A1, and the loop
                // passes over the second entry.
                ++i;
            } else {
                // The trail entry is passed over here too. Otherwise it would be judged as a
                // character of its own, and one bad pair could give two errors.
                ++i;
                refuse(entry, spelled(source, entry) + " and " + spelled(source, trail) +
                                  " are no character of code page 936");
            }
        } else if (value > 0x80 || !(unit = decoding.unitOf(static_cast<std::uint16_t>(value)))) {
            refuse(entry, spelled(source, entry) +
                              " is a lone byte above 0x80, no character of code page 936");
        }
        // Each round adds exactly one character, refused or not, with a 0 unit in place of what
        // could not be decoded. Comments can so still be compared with the intact parts of an
        // array that has errors.
        decoded.characters.push_back(
            {unit.value_or(u'\0'), unit.has_value(), static_cast<std::uint32_t>(first)});
    }
    return decoded;
}

// One unit for each character, so an index into the characters is also an index into this text.
// spanOf depends on that.
std::u16string textOf(const std::vector<TableCharacter> &characters) {
    std::u16string text;
    text.reserve(characters.size());
    for (const TableCharacter &character : characters) {
        text += character.unit;
    }
    return text;
}

bool isBlank(char16_t unit) {
    return unit == u' ' || unit == u'\t';
}

bool isControl(char16_t unit) {
    return unit < 0x20 || unit == 0x7F;
}

// Why a strings file cannot hold the text as it is, or nothing when it can:
// its lines are trimmed of blanks, end at a line break, and turn into a
// table with a 0 after the text.
std::string unwritable(std::u16string_view text) {
    // Has to come first: front() and back() below need at least one unit.
    if (text.empty()) {
        return "it holds no character";
    }
    // When there is a blank at both ends, the message names the first one. Line breaks are not
    // blanks here; the loop below finds them as control characters.
    if (isBlank(text.front()) || isBlank(text.back())) {
        return wording::joined(
            {"its text ", isBlank(text.front()) ? "begins" : "ends", " with ",
             (isBlank(text.front()) ? text.front() : text.back()) == u' ' ? "a space" : "a tab",
             ", which a strings file trims"});
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Tested before the control characters, which include 0, so that it gets its own reason.
        // The codes 0x41, 0, 0x42, 0 decode to three characters, and the message names character
        // 2, counted from 1.
        if (text[i] == 0) {
            return wording::joined({"a 0 stands before its end (character ", std::to_string(i + 1),
                                    "), where a strings file's table would end"});
        }
        // A tab inside the text is refused here as well, since it lies below 0x20; the test above
        // looks at the two ends alone.
        if (isControl(text[i])) {
            return wording::joined({"it holds the control character ", characterName(text[i]),
                                    " (character ", std::to_string(i + 1),
                                    "), which a strings file cannot hold"});
        }
    }
    return {};
}

// One file's messages in line order, at most DiagnosticList::kKept of them.
void addInOrder(JobMessages &messages, const std::string &file, std::vector<Diagnostic> said,
                std::size_t unkept) {
    // Stable, so that messages for the same line and column stay in the order they were added.
    std::stable_sort(said.begin(), said.end(), [](const Diagnostic &a, const Diagnostic &b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    const std::size_t kept = std::min(said.size(), DiagnosticList::kKept);
    for (std::size_t i = 0; i < kept; ++i) {
        messages.add({file, said[i]});
    }
    if (const std::size_t more = said.size() - kept + unkept; more > 0) {
        messages.add(
            {file, {0, 0, wording::counted(more, "more message") + " not shown", Severity::note}});
    }
}

void addErrors(std::vector<Diagnostic> &said, const DiagnosticList &errors) {
    said.insert(said.end(), errors.first().begin(), errors.first().end());
}

std::string noTable(const TableReadingSettings &settings) {
    if (!settings.name.empty()) {
        return wording::joined(
            {"there is no table named '", settings.name, "'",
             settings.bytes ? "" : " (unsigned char tables are read with --bytes)"});
    }
    return settings.bytes ? "there is no table to read: no unsigned short or unsigned char array "
                            "with its entries in braces"
                          : "there is no table to read: no unsigned short array with its entries "
                            "in braces (unsigned char tables are read with --bytes)";
}

struct StringsLine {
    std::string name;
    std::u16string text;
};

void writeStrings(const std::vector<StringsLine> &lines, EncodedTableSink &sink) {
    for (const StringsLine &line : lines) {
        sink.ascii(line.name);
        sink.ascii("=");
        sink.characters(line.text);
        sink.lineBreak();
    }
}

// What a comment says, decoded from the source's bytes, or where its first
// byte that is no character is.
struct CommentText {
    std::u16string text;
    // An index into the comment's own bytes, not into the file. When it is set, the text stops
    // before that byte.
    std::optional<std::size_t> bad;
};

CommentText commentText(std::string_view bytes, SourceEncoding encoding) {
    CommentText comment;
    // Enough for either encoding, since no character of UTF-8 or GBK takes more UTF-16 units than
    // it has bytes.
    comment.text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = characterLength(bytes, i, encoding);
        if (length == 0) {
            comment.bad = i;
            return comment;
        }
        if (encoding == SourceEncoding::utf8) {
            // Two units, because a code point above 0xFFFF becomes a surrogate pair.
            char16_t units[2];
            const char32_t codePoint = length == 1
                                           ? static_cast<unsigned char>(bytes[i])
                                           : text_encoding::utf8CodePointAt(bytes, i).codePoint;
            comment.text.append(units, text_encoding::putUtf16(units, codePoint));
        } else {
            const auto lead = static_cast<unsigned char>(bytes[i]);
            const std::uint16_t code =
                length == 1 ? lead
                            : static_cast<std::uint16_t>(lead << 8 |
                                                         static_cast<unsigned char>(bytes[i + 1]));
            // The result is used without a test, so this needs characterLength to answer 0 for
            // bytes that form no GBK character.
            comment.text += *Cp936Decoding::instance().unitOf(code);
        }
        i += length;
    }
    return comment;
}

// Takes line breaks as well as spaces and tabs, unlike isBlank, because a block comment may have
// its words on a line of their own.
std::u16string_view trimmed(std::u16string_view text) {
    const auto blank = [](char16_t unit) {
        return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n';
    };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

CodeValue lastCodeOf(std::u16string_view text) {
    return text.empty() ? CodeValue{0} : CodeOf(text, text.size());
}

// The comment says its codes when both are the same once trimmed of blanks,
// or the comment has the splice guard the writer adds after them.
bool agrees(std::u16string_view said, std::u16string_view codes) {
    if (said == codes) {
        return true;
    }
    // The comment may be longer by exactly one unit, the guard, and just where the codes do end in
    // something that joins the next line. After other codes the same extra character is a
    // difference like any other.
    return said.size() == codes.size() + 1 && said.starts_with(codes) &&
           said.ends_with(table_layout::kSpliceGuard) &&
           table_layout::joinsNextLine(codes, lastCodeOf(codes));
}

std::string quoted(std::u16string_view text) {
    return wording::joined({"'", text_encoding::toUtf8(text), "'"});
}

std::string codeText(CodeValue code) {
    return wording::joined({"0x", hexDigits(static_cast<std::uint16_t>(code))});
}

// Why the line comment would join the next line to it, or nothing.
std::optional<std::string> joining(const SourceComment &comment, std::u16string_view text,
                                   SourceEncoding encoding) {
    // Blanks at the end are passed over, so a backslash followed by a space is still seen as the
    // comment's last character.
    std::u16string_view end = text;
    while (!end.empty() && isBlank(end.back())) {
        end.remove_suffix(1);
    }
    if (end.empty()) {
        return std::nullopt;
    }
    const char16_t last = end.back();
    const CodeValue code = lastCodeOf(end);
    const std::string next = std::to_string(comment.line + 1);
    // What the scan found in the file as it is saved comes first; the cases after it are about
    // what would happen in another encoding or another compiler mode. At most one reason is given.
    if (comment.joinsNextLine) {
        if (last == u'\\') {
            return wording::joined({"the comment ends in a backslash, which joins line ", next,
                                    " to the comment: the compiler skips that line"});
        }
        // The last character is no backslash, but its second byte is one: a GBK code such as
        // 0xBF5C ends in 0x5C, and a compiler that reads single bytes takes that for a backslash.
        return wording::joined({"the comment ends in ", quoted(std::u16string(1, last)), " (",
                                codeText(code), "), whose byte 0x5C joins line ", next,
                                " to the comment: the compiler skips that line"});
    }
    // A GBK file needs no such warning, as its bytes were scanned as they stand. The test for a
    // double-byte code leaves out a plain backslash, which is the same byte in both encodings.
    if (encoding == SourceEncoding::utf8 && isDoubleByte(static_cast<std::uint16_t>(code)) &&
        table_layout::endsInBackslash(code)) {
        return wording::joined({"the comment ends in ", quoted(std::u16string(1, last)), " (",
                                codeText(code),
                                "): saved as GBK, its last byte 0x5C (a backslash) joins the "
                                "next line to the comment"});
    }
    // The backslash inside the literal keeps the three characters from being read as a trigraph in
    // this source too.
    if (end.ends_with(u"?\?/")) {
        return "the comment ends in ?\?/, which strict C modes read as a backslash that joins the "
               "next line to the comment";
    }
    return std::nullopt;
}

std::string notText(const CSource &source, const SourceComment &comment, std::size_t bad) {
    // The comment's text has to be a view into source.bytes: the distance between the two pointers
    // is where the comment starts, and bad counts on from there.
    const std::size_t offset =
        static_cast<std::size_t>(comment.text.data() - source.bytes.data()) + bad;
    const auto byte = static_cast<unsigned char>(source.bytes[offset]);
    const std::string column = std::to_string(source.columnOf(offset));
    if (source.encoding == SourceEncoding::gbk) {
        return wording::joined({"the comment is not GBK text (byte 0x", hexDigits(byte, 2),
                                " at column ", column, "): mojibake, or a file that is not GBK"});
    }
    return wording::joined({"the comment is not UTF-8 text (byte 0x", hexDigits(byte, 2),
                            " at column ", column,
                            "): mojibake, or a file saved as GBK (--from gbk reads it so)"});
}

// The characters whose first entry lies between the offsets.
std::u16string_view spanOf(const CodeArray &array, const DecodedArray &decoded,
                           const std::u16string &text, std::size_t from, std::size_t to,
                           bool &known) {
    // A character made of two bytes is placed by its lead byte, so a comment between the two bytes
    // has the whole character before it.
    const auto offsetOf = [&](const TableCharacter &character) {
        return array.entries[character.entry].offset;
    };
    // The binary searches need the entries in the order they stand in the source. The range
    // includes from and excludes to, and the second search starts where the first ended, so the
    // length is never negative.
    const auto begin = std::partition_point(
        decoded.characters.begin(), decoded.characters.end(),
        [&](const TableCharacter &character) { return offsetOf(character) < from; });
    const auto end =
        std::partition_point(begin, decoded.characters.end(), [&](const TableCharacter &character) {
            return offsetOf(character) < to;
        });
    // Also true for an empty range, so the caller has to test for that separately. The returned
    // view is into text, which must outlive it.
    known =
        std::all_of(begin, end, [](const TableCharacter &character) { return character.known; });
    return std::u16string_view(text).substr(
        static_cast<std::size_t>(begin - decoded.characters.begin()),
        static_cast<std::size_t>(end - begin));
}

void checkComments(const CSource &source, const CodeArray &array, const DecodedArray &decoded,
                   std::vector<Diagnostic> &said) {
    const std::u16string text = textOf(decoded.characters);
    const std::vector<ArrayEntry> &entries = array.entries;
    for (std::size_t k = array.firstComment; k < array.endComment; ++k) {
        const SourceComment &comment = source.comments[k];
        const auto warn = [&](std::string message) {
            said.push_back(
                at(source, comment.offset, comment.line, std::move(message), Severity::warning));
        };
        const CommentText words = commentText(comment.text, source.encoding);
        if (words.bad) {
            warn(notText(source, comment, *words.bad));
            // A comment that cannot be read is reported once and not compared, since it would
            // surely differ from the codes as well.
            continue;
        }
        if (words.text.find(u'\uFFFD') != std::u16string::npos) {
            warn("the comment holds U+FFFD, which an editor puts for bytes it could not read: "
                 "mojibake");
            continue;
        }
        if (comment.lineComment) {
            // This warning does not end the check: the comment's words are still compared with the
            // codes below.
            if (const std::optional<std::string> joins =
                    joining(comment, words.text, source.encoding)) {
                warn(*joins);
            }
        }
        // After codes on its line, the comment speaks of them, since the
        // comment before it on that line; else of the codes after it.
        const auto before =
            std::partition_point(entries.begin(), entries.end(), [&](const ArrayEntry &entry) {
                return entry.offset < comment.offset;
            });
        // Looks at the last entry that starts before the comment. In "0x41, 0x42, // AB" it is on
        // the comment's line, so the comment is about codes to its left; a comment alone on its
        // line is about those below it.
        const bool afterCodes = before != entries.begin() && (before - 1)->line == comment.line;
        std::size_t from = comment.offset;
        // A leading comment covers the codes up to the next comment, or up to the closing brace
        // when it is the array's last one.
        std::size_t to =
            k + 1 < array.endComment ? source.comments[k + 1].offset : array.closeOffset;
        if (afterCodes) {
            // Line numbers count from 1 and lineStarts from 0.
            from = source.lineStarts[comment.line - 1];
            if (k > array.firstComment && source.comments[k - 1].line == comment.line) {
                from = source.comments[k - 1].offset;
            }
            to = comment.offset;
        }
        bool known = true;
        const std::u16string_view codes = spanOf(array, decoded, text, from, to, known);
        // A comment with no codes in its range, such as one beside the final 0 alone, has nothing
        // to be compared with. A range with a refused entry has its error already, and its
        // placeholder would only add a false difference.
        if (codes.empty() || !known) {
            continue;
        }
        const std::u16string_view says = trimmed(words.text);
        // Both sides are trimmed, so codes that begin or end with spaces agree with a comment that
        // shows just the words between them.
        const std::u16string_view are = trimmed(codes);
        if (!agrees(says, are)) {
            warn(wording::joined(
                {"the comment says ", quoted(says), " but the codes are ", quoted(are)}));
        }
    }
}

// Every table of every source, each read and scanned once: visit sees each
// one-dimensional array the settings keep, with the file's errors and what
// is said of it, which are then added in their order. False when no source
// held such a table (and none failed to be read), with its message.
bool forEachTable(
    const TableReadingSettings &settings, JobInputs &inputs, JobMessages &messages,
    const std::function<void(const std::string &path, const CSource &source, const CodeArray &array,
                             DiagnosticList &errors, std::vector<Diagnostic> &said)> &visit) {
    std::size_t found = 0;
    // Remembers that a file could not be read: the missing table might be in it, so the message
    // that there is none is then held back.
    bool unread = false;
    for (const std::string &path : settings.sources) {
        // Lives to the end of this round, and must, because the scan and the visitor work on views
        // into it.
        const std::optional<SourceBytes> bytes = readSource(path, settings, inputs, messages);
        if (!bytes) {
            unread = true;
            continue;
        }
        const CSource source = scanned(*bytes, settings);
        DiagnosticList errors;
        std::vector<Diagnostic> said;
        for (const CodeArray &array : source.arrays) {
            // Asked again here, so that what is visited rests on this test and not on what the
            // scan lists.
            if (array.dimensions != 1 || !keepsArray(settings, array.name, array.type)) {
                continue;
            }
            // Counted before the visit, so a table that the visitor leaves out has still been
            // found and there is no second message saying otherwise.
            ++found;
            visit(path, source, array, errors, said);
        }
        addErrors(said, errors);
        // The errors are passed on as their kept part, already in said, and the number of the
        // rest.
        addInOrder(messages, path, std::move(said), errors.total() - errors.first().size());
    }
    // True is also returned when a file could not be read, so a caller has to ask the messages
    // whether the run failed.
    if (!unread && found == 0) {
        messages.fail(noTable(settings));
        return false;
    }
    return true;
}

} // namespace

DecodedTables decodeTables(const TableReadingSettings &settings, JobInputs &inputs) {
    DecodedTables result;
    JobMessages &messages = result.messages;
    // Shared with the writing function in the result, which runs after this call has returned.
    auto lines = std::make_shared<std::vector<StringsLine>>();
    // Where each name was read, for a table of the same name later.
    std::map<std::string, std::string> readAt;
    const bool found = forEachTable(
        settings, inputs, messages,
        [&](const std::string &path, const CSource &source, const CodeArray &array,
            DiagnosticList &errors, std::vector<Diagnostic> &notes) {
            const auto note = [&](const std::string &why) {
                notes.push_back(at(
                    source, array.nameOffset, array.nameLine,
                    wording::joined({"'", array.name, "' is left out of the strings file: ", why}),
                    Severity::note));
            };
            if (!array.listOfNumbers) {
                notes.push_back(at(source, array.nameOffset, array.nameLine,
                                   wording::joined({"'", array.name,
                                                    "' is left alone: its entries are not a "
                                                    "list of numbers"}),
                                   Severity::note));
                return;
            }
            const DecodedArray decoded = decodeArray(source, array, errors);
            // Its errors are in the list already, so no note is added. The name is not entered
            // either.
            if (!decoded.whole) {
                return;
            }
            std::u16string text = textOf(decoded.characters);
            const std::string place = path + ":" + std::to_string(array.nameLine) + ":" +
                                      std::to_string(source.columnOf(array.nameOffset));
            // Two rules for the name: the second is asked only when the first has nothing against
            // it, and refused then holds whichever reason was given.
            if (std::string refused = c_names::identifierName(array.name, "a table");
                !refused.empty() ||
                !(refused = c_names::declaredName(array.name, {}, "a table")).empty()) {
                note(refused);
            } else if (const std::string why = unwritable(text); !why.empty()) {
                note(why);
            } else if (const auto [earlier, added] = readAt.emplace(array.name, place); !added) {
                note(wording::joined(
                    {"a table of that name is read already, at ", earlier->second}));
            } else {
                lines->push_back({array.name, std::move(text)});
            }
        });
    // Without a table found the loop has already given its own message, so this one is for tables
    // that were found and all left out without an error.
    if (found && !messages.failed() && lines->empty()) {
        messages.fail("there is nothing to write: every table was left out");
    }
    // All or nothing: after a failure the result carries its messages and no strings, even if some
    // tables were decoded.
    if (!messages.failed()) {
        result.strings = {settings.encodingOut, settings.lineEnds,
                          [lines](EncodedTableSink &sink) { writeStrings(*lines, sink); }};
    }
    return result;
}

JobMessages checkTables(const TableReadingSettings &settings, JobInputs &inputs) {
    JobMessages messages;
    forEachTable(settings, inputs, messages,
                 [](const std::string &, const CSource &source, const CodeArray &array,
                    DiagnosticList &errors, std::vector<Diagnostic> &said) {
                     // An array that is no list of numbers is passed over without a note, unlike
                     // when decoding. The loop's answer is not needed, as its message is among
                     // those returned.
                     if (array.listOfNumbers) {
                         // Arrays with refused entries are checked too. Decoding puts its errors
                         // into the file's list, and the comparison leaves out just the ranges
                         // those entries lie in.
                         checkComments(source, array, decodeArray(source, array, errors), said);
                     }
                 });
    return messages;
}
