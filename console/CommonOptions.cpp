/*
 * Registers CLI11 options that write into the caller's settings, then settles and judges the C
 * file's group once the parse is over. During a parse CLI11 runs an option's check before its
 * callback, and the callbacks here lean on that order. They hold references to the settings, so
 * these must outlive the app's parse. After it, finishCFileOptions must run before
 * cFileUsageError, which reads the include path the former works out. File options carry a named
 * check, by which namesAFile recognises them later.
 */
#include "console/CommonOptions.h"

#include "console/OptionChecks.h"
#include "jobs/CNames.h"
#include "jobs/Targets.h"
#include "jobs/Wording.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// Paths are UTF-8 here, and so on Windows too, whatever its code page.
fs::path pathOf(const std::string &utf8) {
    // Going through char8_t makes fs::path read the bytes as UTF-8; from a plain std::string it
    // would take them in the platform's narrow encoding.
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// The way back from pathOf, with / between folders on Windows too. In C++20 generic_u8string gives
// a char8_t string, hence the copy into a plain one.
std::string utf8Of(const fs::path &path) {
    const std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
}

// A folder as the compiler will find it: absolute, with the links of the part
// that exists followed, so that a .. in the include leads where it should.
fs::path resolvedFolder(const fs::path &folder) {
    // An empty folder means the current one. Failures are not reported: without an absolute path
    // the folder is just tidied as text, and where links cannot be followed the absolute path is.
    std::error_code error;
    const fs::path absolute = fs::absolute(folder.empty() ? fs::path(".") : folder, error);
    if (error) {
        return folder.lexically_normal();
    }
    const fs::path resolved = fs::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal() : resolved;
}

// Fits a rule to CLI11's convention: an empty string accepts the value, anything else is the
// refusal. The empty description adds nothing to the option's help.
CLI::Validator checked(std::string (*rule)(const std::string &)) {
    return CLI::Validator(rule, "");
}

// Whatever is not gbk, in upper or lower case, becomes utf8, so a wrong name has to be refused
// earlier, by the option's encodingName check.
OutputEncoding outputEncodingNamed(const std::string &name) {
    return option_checks::lowerCase(name) == "gbk" ? OutputEncoding::gbk : OutputEncoding::utf8;
}

} // namespace

CLI::Option *addCFileOptions(CLI::App &app, CFileSettings &settings, std::string &output,
                             const CFileOptionTexts &texts) {
    addFileOption(app, "-o,--output", output, texts.output, "FILE");
    addFileOption(app, "--header", settings.header, texts.header, "FILE.h");
    // The check keeps its own copy of texts.named, since it runs at the parse, after this call has
    // returned.
    CLI::Option *name = app.add_option("-n,--name", settings.name, texts.name)
                            ->type_name("NAME")
                            ->check(CLI::Validator(
                                [named = std::string(texts.named)](const std::string &value) {
                                    return c_names::identifierName(value, named);
                                },
                                ""));
    app.add_option("--prefix", settings.prefix,
                   "Words before the types, such as const or __code (sdcc)")
        ->type_name("WORDS")
        ->check(checked(c_names::prefix));
    // Without allow_extra_args(false) a vector option would go on taking words: in "--include a.h
    // text.txt" the second word would become a header too, not a FILE.
    app.add_option("--include", settings.includes,
                   "Begin the C file with #include \"HEADER\", or #include <HEADER> for "
                   "<HEADER>; again for each header, in order")
        ->type_name("HEADER")
        ->allow_extra_args(false)
        ->check(checked(c_names::includeName));
    app.add_option_function<std::string>(
           "--line-ends",
           [&settings](const std::string &ends) {
               settings.lineEnds =
                   option_checks::lowerCase(ends) == "lf" ? LineEnds::lf : LineEnds::crlf;
           },
           kSystemLineEnds == LineEnds::lf
               ? "Line ends of the C file and the header: lf (default) or crlf"
               : "Line ends of the C file and the header: lf or crlf (default)")
        ->type_name("ENDS")
        ->check(checked(option_checks::lineEndsName));
    // The names are joined by bars, with none before the first, for the help and the refusal
    // alike; both follow when targets() changes.
    std::string names;
    for (const TargetWords &target : targets()) {
        names += names.empty() ? "" : "|";
        names += target.name;
    }
    app.add_option_function<std::string>(
           "--target",
           [&settings](const std::string &value) {
               // The pointer is followed without a test because the check below has already
               // refused a name that targetNamed does not find. Both look it up in lower case,
               // while the refusal quotes the value as typed.
               settings.target = targetNamed(option_checks::lowerCase(value))->target;
           },
           "The toolchain's words for data in flash, before --prefix's and --include's: " + names)
        ->type_name("TOOLCHAIN")
        ->check(CLI::Validator(
            [names](const std::string &value) {
                return targetNamed(option_checks::lowerCase(value)) != nullptr
                           ? std::string()
                           : wording::joined(
                                 {"'", value, "' is not a toolchain --target knows: ", names});
            },
            ""));
    return name;
}

void finishCFileOptions(CFileSettings &settings, const std::string &output) {
    applyTarget(settings);
    if (settings.header.empty() || settings.header == "-") {
        settings.headerInclude.clear();
        return;
    }
    // With /work as the current folder and no links, -o out/font.c and --header inc/font.h give
    // from = /work/out and to = /work/inc/font.h, so the include is ../inc/font.h. Both folders
    // are resolved because lexically_relative compares text alone. The header's file name is added
    // afterwards, so a header that is itself a link keeps its name.
    const fs::path header = pathOf(settings.header);
    const fs::path from =
        resolvedFolder(toStandardOutput(output) ? fs::path() : pathOf(output).parent_path());
    const fs::path to = resolvedFolder(header.parent_path()) / header.filename();
    // On another drive no path leads there: the header's own, absolute.
    const fs::path relative = to.lexically_relative(from);
    settings.headerInclude = utf8Of(relative.empty() ? to : relative);
}

std::string cFileUsageError(const CFileSettings &settings, std::string_view written) {
    if (std::string error =
            option_checks::prefixWithHeader(settings.prefix, settings.header, written);
        !error.empty()) {
        return error;
    }
    if (settings.header.empty()) {
        return {};
    }
    // A header of "-" comes here with an empty headerInclude, as finishCFileOptions left it.
    return option_checks::headerInclude(settings.headerInclude);
}

void addOutputEncodingOption(CLI::App &app, CFileSettings &settings) {
    app.add_option_function<std::string>(
           "--encoding",
           [&settings](const std::string &name) { settings.encoding = outputEncodingNamed(name); },
           "Bytes of the output: utf-8 (default) or gbk")
        ->type_name("ENCODING")
        ->check(checked(option_checks::encodingName));
}

void addTextInputOptions(CLI::App &app, TextInputSettings &settings, const char *strings) {
    app.add_flag("--strings", settings.stringsFile, strings);
    app.add_flag("--ascii", settings.screening.ascii,
                 "Accept printable ASCII (space to ~) as its one-byte code, for modules that "
                 "show ASCII");
    app.add_flag("--gb2312", settings.screening.gb2312Only,
                 "Refuse every character that a GB2312-only font cannot show");
    // The callback runs when --from is given; otherwise settings.encoding keeps the value it came
    // with.
    app.add_option_function<std::string>(
           "--from",
           [&settings](const std::string &name) {
               settings.encoding = option_checks::inputEncoding(name);
           },
           "Bytes of the input: utf-8 (default) or gbk; a byte order mark decides first")
        ->type_name("ENCODING")
        ->check(checked(option_checks::encodingName));
}

void describeProgram(CLI::App &app, const ProgramTexts &texts) {
    app.description(texts.description);
    app.footer(texts.footer);
    app.set_version_flag("--version", std::string(QUELMAR_VERSION));
}

namespace {

// The name of addFileOption's check, by which a settings file knows the
// options whose paths it resolves.
constexpr const char *kFileCheck = "file name";

} // namespace

// namesAFile finds the check by its name; without the third argument, a settings file's path for
// this option would not be resolved against that file's folder.
CLI::Option *addFileOption(CLI::App &app, const std::string &name, std::string &path,
                           const std::string &description, const std::string &typeName) {
    return app.add_option(name, path, description)
        ->type_name(typeName)
        ->check(CLI::Validator(option_checks::fileName, "", kFileCheck));
}

bool namesAFile(CLI::Option &option) {
    try {
        // CLI11 says it has none by throwing.
        return option.get_validator(kFileCheck) != nullptr;
    } catch (const CLI::OptionNotFound &) {
        return false;
    }
}

CLI::Option *addCheckedOption(CLI::App &app, const std::string &name,
                              const std::function<std::string(const std::string &)> &rule,
                              const std::function<void(const std::string &)> &take,
                              const std::string &description, const std::string &typeName) {
    return app.add_option_function<std::string>(name, take, description)
        ->type_name(typeName)
        ->check(CLI::Validator(rule, ""));
}

// Check and conversion share one callback, so the text is read into a number once and `take` is
// reached when wholeNumber gives no error. The template overload passes its number type's maximum
// as largest, 255 for a std::uint8_t, and casts down to that type in `take`.
CLI::Option *addNumberOption(CLI::App &app, const std::string &name, std::uintmax_t largest,
                             const std::function<void(std::uintmax_t)> &take,
                             const std::string &description, const std::string &typeName,
                             const option_checks::NumberRange &range) {
    const auto check = [name, largest, range, take](const std::string &value) {
        std::uintmax_t number = 0;
        if (const std::string error =
                option_checks::wholeNumber(name, value, range, largest, number);
            !error.empty()) {
            throw CLI::ValidationError(error);
        }
        take(number);
    };
    return app.add_option_function<std::string>(name, check, description)->type_name(typeName);
}
