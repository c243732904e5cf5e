/*
 * Turns a text, or a file of named texts, into C arrays of character codes. `runTableProgram`
 * takes the steps in order: options, reading and decoding, screening into `Table` values, then
 * layout through an `EncodedTableSink` to a file or standard output. A diagnostic ends the run
 * before the output is opened, so refused input leaves an existing output file as it was. Failures
 * come back as exit statuses, their messages sent through the `Console`.
 */
#include "TableProgram.h"

#include "EncodedTableSink.h"
#include "Files.h"
#include "Screening.h"
#include "StringsFile.h"
#include "TableLayout.h"
#include "TextInput.h"
#include "UniqueCharacters.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <random>
#include <sstream>

namespace {

constexpr std::string_view kProgram = "quelmar-table";
constexpr std::string_view kVersion = QUELMAR_VERSION;

// The initial values are the defaults for options not given. `setUpOptions` binds the fields by
// reference, so the object must outlive the parse that fills them.
struct Options {
    std::string input = "-";
    std::string output;
    std::string name = "table";
    std::string prefix;
    std::string encoding = "utf-8";
    bool strings = false;
    bool bytes = false;
    bool unique = false;
    bool gb2312 = false;
};

// Cuts the words at each space and tests every piece: "static const" is tested as "static" and
// "const". A leading, trailing or doubled space hands `isIdentifier` an empty piece.
bool isPrefix(const std::string &words) {
    std::size_t start = 0;
    for (std::size_t space; (space = words.find(' ', start)) != std::string::npos;
         start = space + 1) {
        if (!isIdentifier(std::string_view(words).substr(start, space - start))) {
            return false;
        }
    }
    return isIdentifier(std::string_view(words).substr(start));
}

void setUpOptions(CLI::App &app, Options &options) {
    app.description("Writes the C array of code page 936 (GBK) codes of a text, ten to a line, "
                    "each line commented with its characters: the table Quelmar's window shows.");
    app.footer("A strings file (--strings) holds one NAME=TEXT a line; blank lines and lines "
               "starting with # are skipped.\n"
               "Exit status: 0 when the table was written in full, 1 for refused input or a "
               "file that could not be read or written, 2 for a wrong option.");
    app.set_version_flag("--version", std::string(kVersion));
    app.add_option("FILE", options.input,
                   "Text to convert, UTF-8 or UTF-16 with a byte order "
                   "mark; - or none for standard input")
        ->type_name("FILE");
    app.add_option("-o,--output", options.output,
                   "Write to FILE, whole or not at all, instead of standard output")
        ->type_name("FILE");
    // A CLI11 validator accepts a value by returning an empty string and refuses it by returning
    // the message.
    const auto identifier = CLI::Validator(
        [](const std::string &name) {
            return isIdentifier(name) ? std::string() : "'" + name + "' is not a C identifier";
        },
        "");
    CLI::Option *name =
        app.add_option("-n,--name", options.name, "Name of the array (default: table)")
            ->type_name("NAME")
            ->check(identifier);
    // The check runs only on a value that was given, so the empty default is not put to
    // `isPrefix`.
    app.add_option("--prefix", options.prefix,
                   "Words before the type, such as \"static const\" or __code")
        ->type_name("WORDS")
        ->check(CLI::Validator(
            [](const std::string &words) {
                return isPrefix(words)
                           ? std::string()
                           : "'" + words + "' is not C identifiers separated by single spaces";
            },
            ""));
    // With --strings the names come from the lines, so giving --name as well is a parse error.
    app.add_flag("--strings", options.strings,
                 "FILE holds NAME=TEXT lines: one table a line, named NAME")
        ->excludes(name);
    app.add_flag("--bytes", options.bytes,
                 "An unsigned char array of each character's code bytes, lead byte first");
    app.add_flag("--unique", options.unique,
                 "Each distinct character once, in ascending order of its code");
    // `transform` replaces the value with the set's own spelling: GBK becomes "gbk", which the
    // exact comparison in `runTableProgram` relies on.
    app.add_option("--encoding", options.encoding, "Bytes of the output: utf-8 (default) or gbk")
        ->type_name("ENCODING")
        ->transform(CLI::IsMember({"utf-8", "gbk"}, CLI::ignore_case));
    app.add_flag("--gb2312", options.gb2312,
                 "Refuse every character that a GB2312-only font cannot show");
}

// "quelmar-table: FILE:LINE:COLUMN: message", as compilers write it.
std::string located(const std::string &file, const Diagnostic &diagnostic) {
    std::string text = std::string(kProgram) + ": " + file;
    if (diagnostic.line != 0) {
        text += ":" + std::to_string(diagnostic.line) + ":" + std::to_string(diagnostic.column);
    }
    return text + ": " + diagnostic.message + "\n";
}

int reportAll(Console &console, const std::string &file, const DiagnosticList &diagnostics) {
    for (const Diagnostic &diagnostic : diagnostics.first()) {
        console.writeError(located(file, diagnostic));
    }
    // The list may count more diagnostics than it keeps. With a total of 25 and 20 kept, the
    // closing line says "5 more errors not shown".
    if (const std::size_t unshown = diagnostics.total() - diagnostics.first().size(); unshown > 0) {
        console.writeError(
            located(file, {0, 0, std::to_string(unshown) + " more errors not shown"}));
    }
    return 1;
}

// `error` is an errno value taken by the caller, before another call can change it.
int reportFileError(Console &console, const std::string &file, const char *what, int error) {
    console.writeError(located(file, {0, 0, std::string(what) + ": " + files::reason(error)}));
    return 1;
}

// One array to write. `characters` holds no line breaks: `linesOf` cuts them from a strings file
// and `tablesOf` erases them from a whole text.
struct Table {
    std::string name;
    std::u16string characters;
};

void writeTables(const std::vector<Table> &tables, const Options &options, EncodedTableSink &sink) {
    const TableFormat base{.name = {},
                           .prefix = options.prefix,
                           .entries = options.bytes ? TableEntries::Bytes : TableEntries::Codes};
    for (std::size_t i = 0; i < tables.size(); ++i) {
        if (i != 0) {
            // One empty line between tables: a bare terminator has no line break yet.
            const bool endsInTerminator =
                tables[i - 1].characters.size() % table_layout::kEntriesPerLine == 0;
            // At ten to a line, 20 characters fill their lines exactly and the terminator stands
            // alone, so two breaks are needed; after 23 characters one is enough.
            sink.ascii(endsInTerminator ? "\r\n\r\n" : "\r\n");
        }
        TableFormat format = base;
        format.name = tables[i].name;
        table_layout::layOut(tables[i].characters, format, sink);
    }
}

std::string temporaryNameBeside(const std::string &path) {
    // The generator is seeded once, so each attempt draws another name. The suffix is 21
    // characters long, within the buffer, and the same directory keeps the later rename on one
    // file system.
    static std::mt19937_64 random{std::random_device{}()};
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%016llx.tmp", static_cast<unsigned long long>(random()));
    return path + suffix;
}

// The file is written whole or not at all: a temporary file beside it,
// renamed over it once complete.
int writeFile(const std::string &path, const std::vector<Table> &tables, const Options &options,
              OutputEncoding encoding, Console &console) {
    std::string temporary;
    std::FILE *file = nullptr;
    for (int attempt = 0; attempt < 100 && file == nullptr; ++attempt) {
        temporary = temporaryNameBeside(path);
        file = files::createNew(temporary);
        // A name already taken is the one failure that another name can cure; other errors end the
        // loop at once, with errno left for the report below.
        if (file == nullptr && errno != EEXIST) {
            break;
        }
    }
    if (file == nullptr) {
        return reportFileError(console, path, "cannot write", errno);
    }
    // A short write is returned to the sink as false; `writeTables` gives no result, so success is
    // learnt from `finish`.
    EncodedTableSink sink(encoding, [file](std::string_view bytes) {
        return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    });
    writeTables(tables, options, sink);
    bool written = sink.finish();
    // Saved at once, because `fclose` and the removal below may change errno.
    int error = errno;
    // The file is closed even after a failed write, but a close error counts only if nothing
    // failed earlier. Buffered bytes may be written only now, so this must succeed before the
    // rename.
    if (std::fclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && !files::replace(temporary, path)) {
        written = false;
        error = errno;
    }
    if (!written) {
        // The target has not been replaced at this point; only the temporary file has to go.
        files::remove(temporary);
        return reportFileError(console, path, "cannot write", error);
    }
    return 0;
}

int writeStandardOutput(const std::vector<Table> &tables, const Options &options,
                        OutputEncoding encoding, Console &console) {
    EncodedTableSink sink(
        encoding, [&console](std::string_view bytes) { return console.writeOutput(bytes); });
    writeTables(tables, options, sink);
    if (!sink.finish()) {
        return reportFileError(console, "-", "cannot write to standard output", errno);
    }
    return 0;
}

// Screens and collects the tables; diagnostics instead when anything is refused.
std::vector<Table> tablesOf(std::u16string text, const Options &options,
                            DiagnosticList &diagnostics) {
    const ScreeningRules rules{.gb2312Only = options.gb2312};
    std::vector<Table> tables;
    if (options.strings) {
        StringsFile file = parseStringsFile(text);
        DiagnosticList refused;
        for (NamedText &named : file.strings) {
            // Screening comes first, since the next line moves the text away.
            screenText(named.text, named.line, named.textColumn, rules, refused);
            tables.push_back({std::move(named.name), std::move(named.text)});
        }
        diagnostics = std::move(file.diagnostics);
        diagnostics.mergeByLine(refused);
        // Said only when no other diagnostic already explains why there are no tables.
        if (diagnostics.empty() && tables.empty()) {
            diagnostics.add({0, 0, "there is nothing to convert: no NAME=TEXT line"});
        }
    } else {
        // Screened with its line breaks still in place, as erasing them first would lose the lines
        // and columns of the refusals.
        screenText(text, 1, 1, rules, diagnostics);
        // Every line break goes: a text file's lines are one text, as in the window.
        std::erase_if(text, [](char16_t unit) { return unit == u'\r' || unit == u'\n'; });
        tables.push_back({options.name, std::move(text)});
        // Tested after the erasing, so a text of nothing but line breaks counts as empty.
        if (diagnostics.empty() && tables.front().characters.empty()) {
            diagnostics.add({0, 0, "there is nothing to convert"});
        }
    }
    if (options.unique) {
        for (Table &table : tables) {
            table.characters = uniqueCharacters(table.characters);
        }
    }
    // Tables with refused characters are returned too, so the caller must look at `diagnostics`
    // before using them.
    return tables;
}

// Gives the exit status, 0 or 2, when the run ends here, and -1 when it goes on.
int parseOptions(const std::vector<std::string> &arguments, Options &options, Console &console) {
    CLI::App app;
    app.name(std::string(kProgram));
    setUpOptions(app, options);
    try {
        // CLI11's vector `parse` expects the arguments in reverse. `rend() - 1` leaves out the
        // program's name, so `arguments` must hold at least that: {"p", "-o", "x"} becomes {"x",
        // "-o"}.
        std::vector<std::string> reversed(arguments.rbegin(), arguments.rend() - 1);
        app.parse(reversed);
    } catch (const CLI::ParseError &error) {
        std::ostringstream out;
        std::ostringstream err;
        // CLI11 throws for --help and --version too, with exit code 0, and `exit` then puts their
        // text into `out`.
        if (error.get_exit_code() == 0) {
            app.exit(error, out, err);
            console.writeOutput(out.str());
            return 0;
        }
        console.writeError(std::string(kProgram) + ": " + error.what() +
                           "\nRun with --help for more information.\n");
        return 2;
    }
    return -1;
}

} // namespace

int runTableProgram(const std::vector<std::string> &arguments, Console &console) {
    Options options;
    if (const int status = parseOptions(arguments, options, console); status >= 0) {
        return status;
    }
    std::variant<std::u16string, Diagnostic> decoded;
    if (options.input == "-") {
        std::string bytes;
        if (!console.readInput(bytes)) {
            return reportFileError(console, options.input, "cannot read", errno);
        }
        decoded = decodeText(bytes);
    } else {
        files::FileContent content;
        if (!content.read(options.input)) {
            return reportFileError(console, options.input, "cannot read", errno);
        }
        decoded = decodeText(content.bytes());
    }
    // A decoding failure is a single diagnostic, wrapped in a list to be reported in the same form
    // as refusals.
    if (const auto *failure = std::get_if<Diagnostic>(&decoded)) {
        DiagnosticList one;
        one.add(*failure);
        return reportAll(console, options.input, one);
    }
    DiagnosticList diagnostics;
    const std::vector<Table> tables =
        tablesOf(std::get<std::u16string>(std::move(decoded)), options, diagnostics);
    if (!diagnostics.empty()) {
        return reportAll(console, options.input, diagnostics);
    }
    const OutputEncoding encoding =
        options.encoding == "gbk" ? OutputEncoding::Gbk : OutputEncoding::Utf8;
    // "-" means standard output here as well, so a file of that name has to be given as ./-.
    const bool toStandardOutput = options.output.empty() || options.output == "-";
    return toStandardOutput ? writeStandardOutput(tables, options, encoding, console)
                            : writeFile(options.output, tables, options, encoding, console);
}
