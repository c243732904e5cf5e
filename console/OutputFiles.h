#pragma once

#include "console/OutputFile.h"
#include "jobs/EncodedTableSink.h"

#include <memory>
#include <string>
#include <vector>

class Console;

// The files one run writes, all or none, and what it sends to standard
// output. write() opens every file first, so that a wrong folder is known
// before any is written; then writes and finishes each, then standard
// output; then commits them all with the stop signals held off from the
// first rename to the last (OutputFile::commitAll). A failure, a stop
// before the first rename or an exception passing through leaves every
// file as it was.
//
// Two runs on the same files at once each put whole files in place, but
// the set in place may come from different runs: no lock is taken.
class OutputFiles {
public:
    OutputFiles() = default;
    OutputFiles(const OutputFiles &) = delete;
    OutputFiles &operator=(const OutputFiles &) = delete;

    // A file whose text is laid out and encoded as it is written.
    void add(std::string path, LaidOutText text);
    // A file of bytes made beforehand, such as a picture.
    void add(std::string path, std::string bytes);
    // Text for standard output, written after the files, before any is put
    // in place.
    void addStandardOutput(Console &console, LaidOutText text);

    // The whole round; false with the first failure's whole message, such
    // as "out/lcd.c: cannot write: ..." or "cannot write to standard
    // output: ...".
    bool write(std::string *error);

private:
    struct Planned {
        std::string path;
        LaidOutText text; // empty for bytes
        std::string bytes;
    };

    bool writeStandardOutput(std::string *error) const;

    std::vector<Planned> planned;
    std::vector<std::unique_ptr<OutputFile>> files; // the planned ones, once open
    Console *console = nullptr;
    LaidOutText consoleText;
};
