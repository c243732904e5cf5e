/*
 * Checks a run's options before its work and writes its results after, turning each failure into a
 * message and an exit status. finishRun() reports the job's messages first, and their status
 * decides whether the full set is written or at most a preview; both ways go through
 * writeRunFiles().
 */
#include "console/RunSteps.h"

#include "console/Messages.h"
#include "console/OptionChecks.h"

std::optional<int> checkRunOptions(std::string_view program, Console &console,
                                   const std::string &usageError,
                                   const std::vector<std::string> &reads,
                                   const std::vector<std::string> &outputs) {
    if (!usageError.empty()) {
        return messages::reportUsage(console, program, usageError);
    }
    // The first clash ends the check, so one failure is said even when several files clash.
    for (const std::string &read : reads) {
        if (const std::string error = option_checks::sameFiles(read, outputs); !error.empty()) {
            return messages::reportFailure(console, program, error);
        }
    }
    return std::nullopt;
}

int writeRunFiles(OutputFiles &files, std::string_view program, Console &console) {
    if (std::string error; !files.write(&error)) {
        return messages::reportFailure(console, program, error);
    }
    return 0;
}

int finishRun(Console &console, std::string_view program, const JobMessages &messages,
              const RunOutputs &outputs, JobFiles files) {
    if (messages::report(console, program, messages) != 0) {
        // A preview made despite the failure shows it; nothing else is written.
        if (!outputs.preview.empty() && !files.preview.empty()) {
            OutputFiles preview;
            preview.add(outputs.preview, std::move(files.preview));
            // The status of this write is dropped: the run has already failed and returns 1 either
            // way.
            writeRunFiles(preview, program, console);
        }
        return 1;
    }
    OutputFiles written;
    if (outputs.cFile && (outputs.output.empty() || outputs.output == "-")) {
        written.addStandardOutput(console, std::move(files.cFile));
    } else if (outputs.cFile) {
        written.add(outputs.output, std::move(files.cFile));
    }
    if (!outputs.header.empty()) {
        written.add(outputs.header, std::move(files.header));
    }
    // The pairs hold pointers because an initializer list's elements are const: strings in it
    // could only be copied, while through a pointer they are moved out of files.
    for (auto [path, bytes] :
         {std::pair(&outputs.binary, &files.binary), std::pair(&outputs.preview, &files.preview)}) {
        if (!path->empty()) {
            written.add(*path, std::move(*bytes));
        }
    }
    return writeRunFiles(written, program, console);
}
