/*
 * Builds the lines that console programs write to their error output and gives the exit status
 * that goes with them. The report functions for diagnostics pass each one through located(), which
 * picks the line's form from whether there is a file, a line number and a gcc-style form. The
 * others put the program's name first and the message after it.
 */
#include "console/Messages.h"

#include "jobs/Wording.h"

namespace messages {

namespace {

std::string_view severityWord(Severity severity) {
    switch (severity) {
    case Severity::error:
        return "error: ";
    case Severity::warning:
        return "warning: ";
    case Severity::note:
        return "note: ";
    }
    // Reached only by a value outside the enumerators; the line then goes out without a severity
    // word.
    return "";
}

} // namespace

std::string located(std::string_view program, const JobMessage &message) {
    const Diagnostic &diagnostic = message.diagnostic;
    const std::string words = wording::shown(diagnostic.message) + "\n";
    // An error about the run or a file as a whole says so by its program.
    const std::string_view severity =
        diagnostic.severity == Severity::error ? "" : severityWord(diagnostic.severity);
    // The cases run from least to most known: no file, then a place in the file, then the file as
    // a whole.
    if (message.file.empty()) {
        return std::string(program) + ": " + std::string(severity) + words;
    }
    const std::string file = wording::shown(message.file);
    if (diagnostic.line != 0) {
        return file + ":" + std::to_string(diagnostic.line) + ":" +
               std::to_string(diagnostic.column) + ": " +
               std::string(severityWord(diagnostic.severity)) + words;
    }
    if (message.form == WholeFileForm::gcc) {
        return file + ": " + std::string(severityWord(diagnostic.severity)) + words;
    }
    return std::string(program) + ": " + file + ": " + std::string(severity) + words;
}

// The message's form is left at JobMessage's own default.
std::string located(std::string_view program, std::string_view file, const Diagnostic &diagnostic) {
    return located(program, JobMessage{std::string(file), diagnostic});
}

int report(Console &console, std::string_view program, const JobMessages &messages) {
    for (const JobMessage &message : messages.all()) {
        console.writeError(located(program, message));
    }
    return messages.failed() ? 1 : 0;
}

int reportAll(Console &console, std::string_view program, std::string_view file,
              const DiagnosticList &diagnostics) {
    for (const Diagnostic &diagnostic : diagnostics.first()) {
        console.writeError(located(program, file, diagnostic));
    }
    // The list may count more diagnostics than it keeps: with 25 in total and 20 kept, the last
    // line speaks of 5. Its place is zero, so it is worded as being about the whole file.
    if (const std::size_t unshown = diagnostics.total() - diagnostics.first().size(); unshown > 0) {
        console.writeError(
            located(program, file, {0, 0, wording::counted(unshown, "more error") + " not shown"}));
    }
    return 1;
}

int reportFailure(Console &console, std::string_view program, std::string_view message) {
    console.writeError(std::string(program) + ": " + wording::shown(message) + "\n");
    return 1;
}

// Status 2 tells a wrong command line from a failed run, which gives 1.
int reportUsage(Console &console, std::string_view program, std::string_view message) {
    console.writeError(std::string(program) + ": " + wording::shown(message) + "\nRun '" +
                       std::string(program) + " --help' for more information.\n");
    return 2;
}

int reportOutOfMemory(Console &console, std::string_view program) {
    console.writeError(program);
    console.writeError(": out of memory\n");
    return 1;
}

} // namespace messages
