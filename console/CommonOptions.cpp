/*
 * Binds command line options to the fields of a CommonOptions, then turns those fields into what
 * is to be read and written. CLI11 keeps references to the fields, so the object must stay in
 * place until the parse is over, and stringsReading and addCFiles are of use only after it. The
 * rules attached with check run inside the parse, so a refused value ends it there.
 */
#include "console/CommonOptions.h"

#include "console/OptionChecks.h"

#include <CLI/CLI.hpp>

namespace {

// CLI11 takes an empty result as acceptance and any other text as the error. The rule sees the
// value as const, so it can refuse but not change it; the empty description adds nothing to the
// type names in the help.
CLI::Validator checked(std::string (*rule)(const std::string &)) {
    return CLI::Validator(rule, "");
}

} // namespace

InputEncoding CommonOptions::inputEncoding() const {
    return option_checks::inputEncoding(from);
}

StringsReading CommonOptions::stringsReading() const {
    StringsReading reading;
    reading.path = input;
    reading.encoding = inputEncoding();
    reading.stringsFile = strings;
    reading.wholeName = name;
    reading.screening = screeningRules();
    return reading;
}

void CommonOptions::addCFiles(OutputFiles &files, Console &console,
                              const OutputFiles::Layout &source,
                              const OutputFiles::Layout &declarations) const {
    // An empty layout tests false, so neither branch runs and no C file is added. The header does
    // not depend on this: it is added whenever --header named one.
    if (source && toStandardOutput()) {
        files.addStandardOutput(console, outputEncoding(), source);
    } else if (source) {
        files.add(output, outputEncoding(), source);
    }
    if (!header.empty()) {
        files.add(header, outputEncoding(), declarations);
    }
}

void describeProgram(CLI::App &app, const ProgramTexts &texts) {
    app.description(texts.description);
    app.footer(texts.footer);
    app.set_version_flag("--version", std::string(QUELMAR_VERSION));
}

CLI::Option *addCommonOptions(CLI::App &app, CommonOptions &options,
                              const CommonOptionTexts &texts) {
    app.add_option("FILE", options.input, texts.input)->type_name("");
    addFileOption(app, "-o,--output", options.output, texts.output, "FILE");
    addFileOption(app, "--header", options.header, texts.header, "FILE.h");
    CLI::Option *name = app.add_option("-n,--name", options.name, texts.name)
                            ->type_name("NAME")
                            ->check(checked(option_checks::arrayName));
    app.add_option("--prefix", options.prefix,
                   "Words before the types, such as const or __code (sdcc)")
        ->type_name("WORDS")
        ->check(checked(option_checks::prefix));
    addIncludeOption(app, options);
    app.add_flag("--strings", options.strings, texts.strings);
    app.add_flag("--ascii", options.ascii,
                 "Accept printable ASCII (space to ~) as its one-byte code, for modules that "
                 "show ASCII");
    app.add_flag("--gb2312", options.gb2312,
                 "Refuse every character that a GB2312-only font cannot show");
    app.add_option("--from", options.from,
                   "Bytes of the input: utf-8 (default) or gbk; a byte order mark decides first")
        ->type_name("ENCODING")
        ->transform(option_checks::lowerCase)
        ->check(checked(option_checks::encodingName));
    // outputEncoding compares with exactly "gbk" and takes all else for UTF-8, so the value must
    // be in lower case when stored. CLI11 runs a transform before the checks, wherever it stands
    // in the chain.
    app.add_option("--encoding", options.encoding, "Bytes of the output: utf-8 (default) or gbk")
        ->type_name("ENCODING")
        ->transform(option_checks::lowerCase)
        ->check(checked(option_checks::encodingName));
    return name;
}

CLI::Option *addIncludeOption(CLI::App &app, CommonOptions &options) {
    // The target is a vector, so CLI11 would let one --include take several words: in "--include
    // a.h text.txt" the second would be lost to FILE. With extra arguments off, each --include
    // takes one.
    return app
        .add_option("--include", options.includes,
                    "Begin the C file with #include \"HEADER\", or #include <HEADER> for "
                    "<HEADER>; again for each header, in order")
        ->type_name("HEADER")
        ->allow_extra_args(false)
        ->check(checked(option_checks::includeName));
}

CLI::Option *addFileOption(CLI::App &app, const std::string &name, std::string &path,
                           const std::string &description, const std::string &typeName) {
    return app.add_option(name, path, description)
        ->type_name(typeName)
        ->check(checked(option_checks::fileName));
}

CLI::Option *addNumberOption(CLI::App &app, const std::string &name, std::uintmax_t largest,
                             const std::function<void(std::uintmax_t)> &take,
                             const std::string &description, const std::string &typeName,
                             const option_checks::NumberRange &range) {
    // Runs during the parse, after this function has returned, so it captures by copy. The
    // template overload narrows the number in `take` and relies on `largest` for that: 255 for a
    // std::uint8_t.
    const auto check = [name, largest, range, take](const std::string &value) {
        std::uintmax_t number = 0;
        if (const std::string error =
                option_checks::wholeNumber(name, value, range, largest, number);
            !error.empty()) {
            throw CLI::ValidationError(error);
        }
        take(number);
    };
    // Taken as a string, so that CLI11 converts nothing and wholeNumber sees the argument as
    // typed.
    return app.add_option_function<std::string>(name, check, description)->type_name(typeName);
}
