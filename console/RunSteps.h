#pragma once

#include "console/Console.h"
#include "console/OutputFiles.h"
#include "jobs/Diagnostic.h"
#include "jobs/EncodedTableSink.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The first and the last step of every console program's run, reported in
// its words.

// Before any file is read, in this order: a wrong use of the options
// (usageError, or empty), said with where help is, exit 2; then an output
// that is one of the files read, exit 1. Nothing when the run may go on,
// else the exit status once the failure is said.
std::optional<int> checkRunOptions(std::string_view program, Console &console,
                                   const std::string &usageError,
                                   const std::vector<std::string> &reads,
                                   const std::vector<std::string> &outputs);

// Writes the run's files: 0, or 1 once the failure is said.
int writeRunFiles(OutputFiles &files, std::string_view program, Console &console);

// Where a run writes what its job made; an empty path writes nothing, and
// an empty or "-" output is standard output, unless the C file is not
// written at all.
struct RunOutputs {
    std::string output;
    std::string header;
    std::string binary;
    std::string preview;
    bool cFile = true;
};

// What a job made: its texts as their layouts, which are laid out and
// encoded as they are written, the rest as bytes.
struct JobFiles {
    LaidOutText cFile;
    LaidOutText header;
    std::string binary;
    std::string preview;
};

// The job's messages, then, when none is an error, its files, all or none,
// the C file and the header first: the exit status. On an error only a
// preview the job made all the same is written.
int finishRun(Console &console, std::string_view program, const JobMessages &messages,
              const RunOutputs &outputs, JobFiles files);

// The last step of a program that packs pixels: its options name the files,
// its job's result holds them, alike in each such program.
template <typename Options, typename Result>
int finishBitmapRun(Console &console, std::string_view program, const Options &options,
                    Result result) {
    return finishRun(console, program, result.messages,
                     {.output = options.output,
                      .header = options.settings.cFile.header,
                      .binary = options.binary,
                      .preview = options.preview,
                      .cFile = options.settings.outputs.cFile},
                     {.cFile = std::move(result.cFile),
                      .header = std::move(result.header),
                      .binary = std::move(result.binary),
                      .preview = std::move(result.previewPng)});
}
