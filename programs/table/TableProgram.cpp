/*
 * Declares the options of the code table program, parses them, and either writes tables from a
 * text or reads the tables of C sources back. runTableProgram goes through withTableOptions to
 * convert, which hands over to readBack for --decode and --check. setUpTableOptions ties a parser
 * to the TableOptions it is given, and so serves both the real parse and the trial of a settings
 * file's words. The callback it leaves with the parser settles the input path and checks the names
 * after parsing, before a job starts.
 */
#include "programs/table/TableProgram.h"

#include "console/CommandLine.h"
#include "console/CommonOptions.h"
#include "console/ConfigOption.h"
#include "console/ConsoleInputs.h"
#include "console/Messages.h"
#include "console/OptionChecks.h"
#include "console/RunSteps.h"
#include "console/SettingsFile.h"
#include "jobs/CNames.h"
#include "jobs/Wording.h"
#include "jobs/table/TableJob.h"
#include "jobs/table/TableReading.h"
#include "programs/table/TableOptions.h"

#include <CLI/CLI.hpp>

namespace {

constexpr std::string_view kProgram = "quelmar-table";

// What reading tables back cannot go with: the options of the tables
// written, and for --check those of the file written.
void excludeFromReading(CLI::App &app, CLI::Option *decode, CLI::Option *check) {
    // CLI11 records an exclusion on both options, so naming it from one side is enough.
    check->excludes(decode);
    // get_option throws for a name the parser does not have, so this function can run only after
    // the options listed here have been added.
    for (const char *name : {"--header", "--prefix", "--include", "--target", "--strings",
                             "--ascii", "--gb2312", "--unique"}) {
        decode->excludes(app.get_option(name));
        check->excludes(app.get_option(name));
    }
    // --decode keeps these three: it writes a strings file, and readBack passes the encoding, the
    // line ends and the output on for it.
    for (const char *name : {"--output", "--encoding", "--line-ends"}) {
        check->excludes(app.get_option(name));
    }
}

} // namespace

void setUpTableOptions(CLI::App &app, TableOptions &options) {
    describeProgram(
        app, {.description = "Writes the C array of code page 936 (GBK) codes of a text, ten to "
                             "a line, each line commented with its characters: the table "
                             "Quelmar's window shows.",
              .footer = "A strings file (--strings) holds one NAME=TEXT a line; blank lines and "
                        "lines starting with # are skipped.\n"
                        "Without --ascii, the digits 1 to 9, the letters and the signs "
                        ":;<=>?@[\\]^_` are refused, as the window refuses them.\n"
                        "--decode FILE.c... writes the strings file of the code tables in C "
                        "sources, NAME=TEXT a line; --check FILE.c... reports each comment of "
                        "theirs that does not say its codes.\n"
                        "Exit status: 0 when the table was written in full, 1 for refused input "
                        "or a file that could not be read or written (and with --check for "
                        "anything reported), 2 for a wrong option."});
    addConfigOption(app, kInputSetting);
    // Takes several files because --decode and --check do; the callback below holds the ordinary
    // run to one. The empty type name keeps a type out of the help's line.
    app.add_option("FILE", options.files,
                   "Text to convert, UTF-8 (or GBK with --from gbk), or UTF-16 with a byte "
                   "order mark; - or none for standard input. With --decode or --check, C "
                   "sources, one or more")
        ->type_name("");
    // The option returned is the one for the name. It is kept for the exclusion of --strings below
    // and for its count in the callback; the parser owns it, so the plain pointer stays good as
    // long as app does.
    CLI::Option *name = addCFileOptions(
        app, options.settings.cFile, options.output,
        {.output = "Write to FILE, whole or not at all, instead of standard output",
         .header = "Also write FILE.h declaring every table extern, for the files that use them",
         .name = "Name of the array (default: table)",
         .named = "a table"});
    addTextInputOptions(app, options.settings.input,
                        "FILE holds NAME=TEXT lines: one table a line, named NAME");
    addOutputEncodingOption(app, options.settings.cFile);
    // A strings file names each table itself, which leaves nothing for a single name to apply to.
    app.get_option("--strings")->excludes(name);
    // The callback runs only when the flag is given; otherwise entries keeps the default of
    // TableSettings.
    app.add_flag_callback(
        "--bytes", [&options] { options.settings.entries = TableEntries::bytes; },
        "An unsigned char array of each character's code bytes, lead byte first");
    app.add_flag("--unique", options.settings.unique,
                 "Each distinct character once, in ascending order of its code");
    CLI::Option *decode = app.add_flag(
        "--decode", options.decode,
        "Read the code tables of C sources back: write NAME=TEXT a table, as --strings reads "
        "them (unsigned short arrays, and with --bytes unsigned char arrays; -n picks one)");
    CLI::Option *check = app.add_flag(
        "--check", options.check,
        "Report each comment of the code tables of C sources that does not say its codes, and "
        "comments that are mojibake or end in a byte 0x5C; exit status 1 for any");
    // Comes after the last option is added, since the names are looked up in app.
    excludeFromReading(app, decode, check);
    // Once every option is in: the header's name decides its include guard.
    app.callback([&options, name] {
        // The count is asked because the name cannot tell: "-n table" and no -n at all both mean
        // table when writing, but only the first picks a table when reading back.
        options.named = name->count() > 0;
        // With "a.txt b.txt" the message names b.txt, the first argument too many.
        if (!options.decode && !options.check && options.files.size() > 1) {
            throw CLI::ValidationError(wording::joined(
                {"unexpected argument '", options.files[1], "': only one FILE can be given"}));
        }
        // Without a FILE the path keeps its default. readBack does not use this path: it goes by
        // options.files.
        if (!options.files.empty()) {
            options.settings.input.path = options.files.front();
        }
        // Stands before the name check, which reads cFile as this call leaves it.
        finishCFileOptions(options.settings.cFile, options.output);
        const CFileSettings &cFile = options.settings.cFile;
        if (const std::string error = c_names::declaredName(cFile.name, cFile.header, "a table");
            !error.empty()) {
            // Thrown inside the parse, so it comes out of the parser the way a wrong option's
            // error does.
            throw CLI::ValidationError("--name", error);
        }
    });
}

namespace {

// --decode and --check: the C sources' tables read back.
int readBack(const TableOptions &options, Console &console) {
    // Builds the reading job's settings out of those parsed for writing: the input's encoding is
    // that of the sources, the C file's encoding and line ends those of the strings file.
    const TableSettings &settings = options.settings;
    TableReadingSettings reading;
    // "-" stands for standard input, so --decode and --check without a file read from there.
    reading.sources = options.files.empty() ? std::vector<std::string>{"-"} : options.files;
    reading.encoding = settings.input.encoding;
    reading.bytes = settings.entries == TableEntries::bytes;
    // The name goes along only when -n was given. The default passed on would pick just the tables
    // called table.
    reading.name = options.named ? settings.cFile.name : std::string();
    reading.encodingOut = settings.cFile.encoding;
    reading.lineEnds = settings.cFile.lineEnds;
    ConsoleInputs inputs(console);
    // --check writes no file, so it leaves before the output path is looked at.
    if (options.check) {
        const JobMessages said = checkTables(reading, inputs);
        const int status = messages::report(console, kProgram, said);
        // One message is enough for 1, even where report on its own would make the status 0; with
        // none, report's status stands.
        return said.all().empty() ? status : 1;
    }
    // The empty braces stand where convert passes its usage error: here the parser's exclusions
    // have already refused what cannot go together, and the paths are what is left to check.
    if (const std::optional<int> status =
            checkRunOptions(kProgram, console, {}, reading.sources, {options.output})) {
        return *status;
    }
    DecodedTables decoded = decodeTables(reading, inputs);
    RunOutputs outputs;
    outputs.output = options.output;
    JobFiles files;
    // The strings file takes the C file's place, so finishRun writes it to options.output. The
    // header's path stays unset.
    files.cFile = std::move(decoded.strings);
    return finishRun(console, kProgram, decoded.messages, outputs, std::move(files));
}

int convert(const TableOptions &options, Console &console) {
    if (options.decode || options.check) {
        return readBack(options, console);
    }
    const TableSettings &settings = options.settings;
    // A status ends the run before the text is read. The header counts as an output beside the C
    // file.
    if (const std::optional<int> status =
            checkRunOptions(kProgram, console, cFileUsageError(settings.cFile, "the tables"),
                            {settings.input.path}, {options.output, settings.cFile.header})) {
        return *status;
    }
    ConsoleInputs inputs(console);
    TableResult result = makeTables(settings, inputs);
    // Both files whole, or neither changed.
    RunOutputs outputs;
    // The outputs hold the paths and the files the contents, matched field by field, so a new kind
    // of file has to be set in both.
    outputs.output = options.output;
    outputs.header = settings.cFile.header;
    JobFiles files;
    files.cFile = std::move(result.cFile);
    files.header = std::move(result.header);
    return finishRun(console, kProgram, result.messages, outputs, std::move(files));
}

} // namespace

int runTableProgram(const std::vector<std::string> &arguments, Console &console) {
    return withTableOptions(arguments, console,
                            [&](const TableOptions &options) { return convert(options, console); });
}

int withTableOptions(const std::vector<std::string> &arguments, Console &console,
                     const std::function<int(const TableOptions &)> &use) {
    // The parser writes into this object by reference, and use sees it only after the parse.
    TableOptions options;
    // The words are tried on a TableOptions of their own, so that a refused word changes nothing
    // in the options above.
    const SettingCheck alone = [](const std::vector<std::string> &words) {
        TableOptions scratch;
        return checkedAlone([&](CLI::App &app) { setUpTableOptions(app, scratch); }, words);
    };
    return runCommandLine(
        kProgram, arguments, console, [&](CLI::App &app) { setUpTableOptions(app, options); },
        [&](CLI::App &app, std::vector<std::string> &words) {
            // No kind of display work is given and no display option is expanded afterwards: the
            // settings file's words are the only ones put in.
            return expandConfigOption(app, kProgram, kInputSetting, std::nullopt, words, console,
                                      alone);
        },
        [&] { return use(options); });
}
