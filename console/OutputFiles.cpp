#include "console/OutputFiles.h"

#include "console/Console.h"

namespace {

// Writes what `put` lays out into the file and finishes it, leaving it to be
// committed; false with the message when anything failed.
bool writeEncodedFile(OutputFile &file, OutputEncoding encoding, const OutputFiles::WriteText &put,
                      std::string *error) {
    EncodedTableSink sink(encoding,
                          [&](std::string_view bytes) { return file.write(bytes, error); });
    put(sink);
    return sink.finish() && file.finish(error);
}

} // namespace

void OutputFiles::add(std::string path, OutputEncoding encoding, WriteText write) {
    planned.push_back({std::move(path), encoding, std::move(write), {}});
}

void OutputFiles::add(std::string path, std::string bytes) {
    planned.push_back({std::move(path), OutputEncoding::utf8, {}, std::move(bytes)});
}

void OutputFiles::addStandardOutput(Console &output, OutputEncoding encoding, WriteText write) {
    console = &output;
    consoleEncoding = encoding;
    consoleText = std::move(write);
}

bool OutputFiles::write(std::string *error) {
    files.reserve(planned.size());
    for (const Planned &plan : planned) {
        files.push_back(std::make_unique<OutputFile>(plan.path));
        if (!files.back()->open(error)) {
            return false;
        }
    }
    for (std::size_t i = 0; i < planned.size(); ++i) {
        const Planned &plan = planned[i];
        OutputFile &file = *files[i];
        const bool written = plan.write ? writeEncodedFile(file, plan.encoding, plan.write, error)
                                        : file.write(plan.bytes, error) && file.finish(error);
        if (!written) {
            return false;
        }
    }
    return writeStandardOutput(error) && OutputFile::commitAll(files, error);
}

bool OutputFiles::writeStandardOutput(std::string *error) const {
    if (console == nullptr) {
        return true;
    }
    std::string reason;
    EncodedTableSink sink(consoleEncoding, [&](std::string_view bytes) {
        return console->writeOutput(bytes, &reason);
    });
    consoleText(sink);
    if (!sink.finish()) {
        if (error != nullptr) {
            *error = "cannot write to standard output: " + reason;
        }
        return false;
    }
    return true;
}
