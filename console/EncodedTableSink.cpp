/*
 * Hands the sink's buffered bytes to its writer and remembers the first failure.
 */
#include "console/EncodedTableSink.h"

#include "console/OutputFile.h"

EncodedTableSink::EncodedTableSink(OutputEncoding outputEncoding, Writer writer)
    : encoding(outputEncoding), write(std::move(writer)), buffer(kChunk + kSlack),
      end(buffer.data()), limit(buffer.data() + kChunk) {}

bool EncodedTableSink::finish() {
    handOn();
    return !failed;
}

void EncodedTableSink::handOn() {
    if (!failed && end != buffer.data()) {
        failed = !write({buffer.data(), static_cast<std::size_t>(end - buffer.data())});
    }
    // Emptied even after a failure, so later pieces still have room and are dropped.
    end = buffer.data();
}

bool writeEncodedFile(OutputFile &file, OutputEncoding encoding,
                      const std::function<void(EncodedTableSink &)> &put, std::string *error) {
    EncodedTableSink sink(encoding,
                          [&](std::string_view bytes) { return file.write(bytes, error); });
    put(sink);
    // `put` reports nothing itself: finish hands on the last bytes and tells of any failed write,
    // and only then is the file finished.
    return sink.finish() && file.finish(error);
}
