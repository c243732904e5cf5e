#include "jobs/EncodedTableSink.h"

#include <new>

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
    end = buffer.data();
}

std::string encodedText(OutputEncoding encoding,
                        const std::function<void(EncodedTableSink &)> &put) {
    std::string bytes;
    EncodedTableSink sink(encoding, [&bytes](std::string_view piece) {
        bytes += piece;
        return true;
    });
    put(sink);
    sink.finish();
    return bytes;
}
