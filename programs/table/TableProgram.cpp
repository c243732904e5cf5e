#include "programs/table/TableProgram.h"

#include "console/CommandLine.h"
#include "console/CommonOptions.h"
#include "console/ConsoleInputs.h"
#include "console/Messages.h"
#include "console/OptionChecks.h"
#include "console/RunSteps.h"
#include "jobs/CNames.h"
#include "jobs/table/TableJob.h"

#include <CLI/CLI.hpp>

namespace {

constexpr std::string_view kProgram = "quelmar-table";

struct Options {
    TableSettings settings;
    std::string output;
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
    app.add_option("FILE", options.settings.input.path,
                   "Text to convert, UTF-8 (or GBK with --from gbk), or UTF-16 with a byte "
                   "order mark; - or none for standard input")
        ->type_name("");
    CLI::Option *name = addCFileOptions(
        app, options.settings.cFile, options.output,
        {.output = "Write to FILE, whole or not at all, instead of standard output",
         .header = "Also write FILE.h declaring every table extern, for the files that use them",
         .name = "Name of the array (default: table)",
         .named = "a table"});
    addTextInputOptions(app, options.settings.input,
                        "FILE holds NAME=TEXT lines: one table a line, named NAME");
    addOutputEncodingOption(app, options.settings.cFile);
    app.get_option("--strings")->excludes(name);
    app.add_flag_callback(
        "--bytes", [&options] { options.settings.entries = TableEntries::bytes; },
        "An unsigned char array of each character's code bytes, lead byte first");
    app.add_flag("--unique", options.settings.unique,
                 "Each distinct character once, in ascending order of its code");
    // Once every option is in: the header's name decides its include guard.
    app.callback([&options] {
        finishCFileOptions(options.settings.cFile, options.output);
        const CFileSettings &cFile = options.settings.cFile;
        if (const std::string error = c_names::declaredName(cFile.name, cFile.header, "a table");
            !error.empty()) {
            throw CLI::ValidationError("--name", error);
        }
    });
}

int convert(const Options &options, Console &console) {
    const TableSettings &settings = options.settings;
    if (const std::optional<int> status =
            checkRunOptions(kProgram, console, cFileUsageError(settings.cFile, "the tables"),
                            {settings.input.path}, {options.output, settings.cFile.header})) {
        return *status;
    }
    ConsoleInputs inputs(console);
    TableResult result = makeTables(settings, inputs);
    // Both files whole, or neither changed.
    RunOutputs outputs;
    outputs.output = options.output;
    outputs.header = settings.cFile.header;
    JobFiles files;
    files.cFile = std::move(result.cFile);
    files.header = std::move(result.header);
    return finishRun(console, kProgram, result.messages, outputs, std::move(files));
}

} // namespace

int runTableProgram(const std::vector<std::string> &arguments, Console &console) {
    Options options;
    return runCommandLine(
        kProgram, arguments, console, [&](CLI::App &app) { setUpOptions(app, options); },
        [&] { return convert(options, console); });
}
