#include "jobs/table/TableJob.h"

#include "conversion/InputRules.h"
#include "conversion/TableLayout.h"
#include "conversion/UniqueCharacters.h"
#include "jobs/CNames.h"
#include "jobs/Declarations.h"
#include "jobs/StringsReading.h"
#include "jobs/Targets.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

namespace {

struct Table {
    std::string name;
    std::u16string characters;
    // What the table was made from, for the header's comment.
    std::u16string text;
};

// The target's line first where there is one; then the headers to include,
// before anything the tables declare: the tables' own header, or without one
// the headers of --include.
void writeTables(const std::vector<Table> &tables, const TableSettings &settings,
                 EncodedTableSink &sink) {
    if (const std::string target = targetComment(settings.cFile.target); !target.empty()) {
        sink.ascii(target);
        sink.lineBreak();
        sink.lineBreak();
    }
    const std::string ownHeader = headerIncludeOf(settings.cFile);
    if (!ownHeader.empty() || !settings.cFile.includes.empty()) {
        putCFileIncludes(sink, ownHeader, settings.cFile.includes);
        sink.lineBreak();
    }
    for (std::size_t i = 0; i < tables.size(); ++i) {
        if (i != 0) {
            sink.lineBreak();
        }
        const TableFormat format{
            .name = tables[i].name, .prefix = settings.cFile.prefix, .entries = settings.entries};
        table_layout::layOut(tables[i].characters, format, sink);
        // A table whose last line is full ends in its terminator: the line
        // still ends, so a file never stops in the middle of a line.
        if (tables[i].characters.size() % table_layout::kEntriesPerLine == 0) {
            sink.lineBreak();
        }
    }
}

std::size_t elementsOf(const Table &table, TableEntries entries) {
    std::size_t elements = table.characters.size() + 1;
    if (entries == TableEntries::bytes) {
        elements += static_cast<std::size_t>(
            std::count_if(table.characters.begin(), table.characters.end(),
                          [](char16_t unit) { return isDoubleByte(gbkCodeOf(unit)); }));
    }
    return elements;
}

void writeHeader(const std::vector<Table> &tables, const TableSettings &settings,
                 EncodedTableSink &sink) {
    std::vector<DeclaredTable> declared;
    for (const Table &table : tables) {
        declared.push_back({table.name, elementsOf(table, settings.entries), table.text});
    }
    writeDeclarations(sink, settings.cFile.header, settings.cFile.prefix, settings.entries,
                      declared, settings.cFile.includes);
}

// True when the text holds a CR or an LF. Most texts have none: the loop has
// no early exit and its flag a unit's width, so the compiler checks eight
// units at a time.
bool hasLineBreak(std::u16string_view text) {
    char16_t found = 0;
    for (const char16_t unit : text) {
        found |= static_cast<char16_t>((unit == u'\r') | (unit == u'\n'));
    }
    return found != 0;
}

// Every line break goes, paired or not: a text file's lines are one text.
std::vector<NamedText> withoutLineBreaks(NamedText whole) {
    if (hasLineBreak(whole.text)) {
        whole.text = removeEveryLineBreak(whole.text);
    }
    // Moved in: a braced list would copy the whole text.
    std::vector<NamedText> texts;
    texts.push_back(std::move(whole));
    return texts;
}

// The screened tables; the text each was made from only where a header
// shows it.
std::optional<std::vector<Table>> readTables(const TableSettings &settings, JobInputs &inputs,
                                             JobMessages &messages) {
    StringsReading reading = readingOf(settings.input, settings.cFile.name);
    reading.nameRule = [&](const std::string &name) {
        return c_names::declaredName(name, settings.cFile.header, "a table");
    };
    reading.shapeWhole = withoutLineBreaks;
    reading.nothingInFile = "there is nothing to convert: no NAME=TEXT line";
    reading.nothingInWhole = "there is nothing to convert";
    std::optional<std::vector<NamedText>> texts = readStrings(reading, inputs, messages);
    if (!texts) {
        return std::nullopt;
    }
    std::vector<Table> tables;
    for (NamedText &named : *texts) {
        std::u16string text = settings.cFile.header.empty() ? std::u16string() : named.text;
        std::u16string characters =
            settings.unique ? uniqueCharacters(named.text) : std::move(named.text);
        tables.push_back({std::move(named.name), std::move(characters), std::move(text)});
    }
    return tables;
}

} // namespace

TableResult makeTables(const TableSettings &settings, JobInputs &inputs) {
    TableResult result;
    std::optional<std::vector<Table>> read = readTables(settings, inputs, result.messages);
    if (!read) {
        return result;
    }
    // Held by both layouts, which outlive this call.
    const auto tables = std::make_shared<const std::vector<Table>>(std::move(*read));
    const auto kept = std::make_shared<const TableSettings>(settings);
    result.cFile = {settings.cFile.encoding, settings.cFile.lineEnds,
                    [tables, kept](EncodedTableSink &sink) { writeTables(*tables, *kept, sink); }};
    if (!settings.cFile.header.empty()) {
        result.header = {
            settings.cFile.encoding, settings.cFile.lineEnds,
            [tables, kept](EncodedTableSink &sink) { writeHeader(*tables, *kept, sink); }};
    }
    return result;
}
