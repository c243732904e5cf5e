/*
 * Holds planned files and console text until write(), which pairs each plan with its open file by
 * index. Laid-out text streams through an EncodedTableSink to a file or to the console, while
 * ready-made bytes go straight to the file. Failure travels back as false, and the last && chain
 * in write() keeps commitAll() from running unless every earlier step succeeded.
 */
#include "console/OutputFiles.h"

#include "console/Console.h"

namespace {

// Writes the text into the file and finishes it, leaving it to be
// committed; false with the message when anything failed.
bool writeEncodedFile(OutputFile &file, const LaidOutText &text, std::string *error) {
    EncodedTableSink sink(text.encoding, text.lineEnds,
                          [&](std::string_view bytes) { return file.write(bytes, error); });
    // layOut() hands back no result here: a failed write shows in sink.finish(), which also has to
    // come before the file is finished.
    text.layOut(sink);
    return sink.finish() && file.finish(error);
}

} // namespace

void OutputFiles::add(std::string path, LaidOutText text) {
    planned.push_back({std::move(path), std::move(text), {}});
}

void OutputFiles::add(std::string path, std::string bytes) {
    planned.push_back({std::move(path), {}, std::move(bytes)});
}

void OutputFiles::addStandardOutput(Console &output, LaidOutText text) {
    // Only the address is kept, so the console must outlive write(). A second call replaces the
    // first text.
    console = &output;
    consoleText = std::move(text);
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
        // A plan added as bytes has an empty layout, which tests false here.
        const bool written = plan.text ? writeEncodedFile(file, plan.text, error)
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
    EncodedTableSink sink(consoleText.encoding, consoleText.lineEnds, [&](std::string_view bytes) {
        return console->writeOutput(bytes, &reason);
    });
    consoleText.layOut(sink);
    if (!sink.finish()) {
        if (error != nullptr) {
            *error = "cannot write to standard output: " + reason;
        }
        return false;
    }
    return true;
}
