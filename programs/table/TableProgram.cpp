#include "programs/table/TableProgram.h"

#include "console/CommandLine.h"
#include "console/CommonOptions.h"
#include "console/OptionChecks.h"
#include "console/OutputFiles.h"
#include "console/ProgramRun.h"
#include "console/StringsReading.h"
#include "conversion/InputRules.h"
#include "conversion/TableLayout.h"
#include "conversion/UniqueCharacters.h"
#include "jobs/Declarations.h"
#include "jobs/EncodedTableSink.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <optional>

namespace {

constexpr std::string_view kProgram = "quelmar-table";

struct Options : CommonOptions {
    Options() { name = "table"; }

    bool bytes = false;
    bool unique = false;
};

void setUpOptions(CLI::App &app, Options &options) {
    describeProgram(
        app, {.description = "Writes the C array of code page 936 (GBK) codes of a text, ten to "
                             "a line, each line commented with its characters: the table "
                             "Quelmar's window shows.",
              .footer = "A strings file (--strings) holds one NAME=TEXT a line; blank lines and "
                        "lines starting with # are skipped.\n"
                        "Without --ascii, the digits 1 to 9, the letters and the signs "
                        ":;<=>?@[\\]^_` are refused, as the window refuses them.\n"
                        "Exit status: 0 when the table was written in full, 1 for refused input "
                        "or a file that could not be read or written, 2 for a wrong option."});
    CLI::Option *name = addCommonOptions(
        app, options,
        {.input = "Text to convert, UTF-8 (or GBK with --from gbk), or UTF-16 with a byte "
                  "order mark; - or none for standard input",
         .output = "Write to FILE, whole or not at all, instead of standard output",
         .header = "Also write FILE.h declaring every table extern, for the files that use them",
         .name = "Name of the array (default: table)",
         .strings = "FILE holds NAME=TEXT lines: one table a line, named NAME"});
    app.get_option("--strings")->excludes(name);
    app.add_flag("--bytes", options.bytes,
                 "An unsigned char array of each character's code bytes, lead byte first");
    app.add_flag("--unique", options.unique,
                 "Each distinct character once, in ascending order of its code");
    // Once every option is in: the header's name decides its include guard.
    app.callback([&options] {
        if (const std::string error = option_checks::tableName(options.name, options.header);
            !error.empty()) {
            throw CLI::ValidationError("--name", error);
        }
    });
}

struct Table {
    std::string name;
    std::u16string characters;
    // What the table was made from, for the header's comment.
    std::u16string text;
};

TableEntries entriesOf(const Options &options) {
    return options.bytes ? TableEntries::bytes : TableEntries::codes;
}

// The headers of --include first, before anything the tables declare.
void writeTables(const std::vector<Table> &tables, const Options &options, EncodedTableSink &sink) {
    if (!options.includes.empty()) {
        putIncludes(sink, options.includes);
        sink.ascii(table_layout::kLineBreak);
    }
    for (std::size_t i = 0; i < tables.size(); ++i) {
        if (i != 0) {
            sink.ascii(table_layout::kLineBreak);
        }
        const TableFormat format{
            .name = tables[i].name, .prefix = options.prefix, .entries = entriesOf(options)};
        table_layout::layOut(tables[i].characters, format, sink);
        // A table whose last line is full ends in its terminator: the line
        // still ends, so a file never stops in the middle of a line.
        if (tables[i].characters.size() % table_layout::kEntriesPerLine == 0) {
            sink.ascii(table_layout::kLineBreak);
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

void writeHeader(const std::vector<Table> &tables, const Options &options, EncodedTableSink &sink) {
    std::vector<DeclaredTable> declared;
    for (const Table &table : tables) {
        declared.push_back({table.name, elementsOf(table, entriesOf(options)), table.text});
    }
    writeDeclarations(sink, options.header, options.prefix, entriesOf(options), declared,
                      options.includes);
}

bool checkUsage(const Options &options, Console &console, int *status) {
    return checkRunOptions(kProgram, console,
                           option_checks::prefixWithHeader(options.prefix, options.header),
                           {options.input}, {options.output, options.header}, status);
}

// Every line break goes, paired or not: a text file's lines are one text.
std::vector<NamedText> withoutLineBreaks(NamedText whole) {
    whole.text = removeEveryLineBreak(whole.text);
    return {std::move(whole)};
}

// The screened tables; the text each was made from only where a header
// shows it.
bool readTables(const Options &options, Console &console, std::vector<Table> &tables, int *status) {
    StringsReading reading = options.stringsReading();
    reading.nameRule = [&](const std::string &name) {
        return option_checks::tableName(name, options.header);
    };
    reading.shapeWhole = withoutLineBreaks;
    reading.nothingInFile = "there is nothing to convert: no NAME=TEXT line";
    reading.nothingInWhole = "there is nothing to convert";
    std::vector<NamedText> texts;
    if (!readStrings(reading, kProgram, console, texts, status)) {
        return false;
    }
    for (NamedText &named : texts) {
        std::u16string text = options.header.empty() ? std::u16string() : named.text;
        std::u16string characters =
            options.unique ? uniqueCharacters(named.text) : std::move(named.text);
        tables.push_back({std::move(named.name), std::move(characters), std::move(text)});
    }
    return true;
}

// Both files whole, or neither changed.
int writeFiles(const std::vector<Table> &tables, const Options &options, Console &console) {
    OutputFiles files;
    options.addCFiles(
        files, console, [&](EncodedTableSink &sink) { writeTables(tables, options, sink); },
        [&](EncodedTableSink &sink) { writeHeader(tables, options, sink); });
    return writeRunFiles(files, kProgram, console);
}

int convert(const Options &options, Console &console) {
    int status = 1;
    std::vector<Table> tables;
    if (!checkUsage(options, console, &status) || !readTables(options, console, tables, &status)) {
        return status;
    }
    return writeFiles(tables, options, console);
}

} // namespace

int runTableProgram(const std::vector<std::string> &arguments, Console &console) {
    Options options;
    return runCommandLine(
        kProgram, arguments, console, [&](CLI::App &app) { setUpOptions(app, options); },
        [&] { return convert(options, console); });
}
