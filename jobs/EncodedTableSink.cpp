/*
 * Gathers encoded text in one fixed buffer and passes it to a writer callback whenever the
 * header's inline methods find the buffer past its limit. finish() has to come last, since it
 * hands on the remainder and tells whether a write failed.
 */
#include "jobs/EncodedTableSink.h"

#include <new>

EncodedTableSink::EncodedTableSink(OutputEncoding outputEncoding, LineEnds lineEndsOf,
                                   Writer writer)
    : encoding(outputEncoding), lineEnds(lineEndsOf), write(std::move(writer)),
      buffer(kChunk + kSlack), end(buffer.data()), limit(buffer.data() + kChunk) {}

bool EncodedTableSink::finish() {
    handOn();
    return !failed;
}

void EncodedTableSink::handOn() {
    if (!failed && end != buffer.data()) {
        failed = !write({buffer.data(), static_cast<std::size_t>(end - buffer.data())});
    }
    // Emptied after a failure too, so later text still finds room and is dropped instead of
    // running past the end.
    end = buffer.data();
}

std::string encodedText(OutputEncoding encoding, LineEnds lineEnds,
                        const std::function<void(EncodedTableSink &)> &put) {
    std::string bytes;
    EncodedTableSink sink(encoding, lineEnds, [&bytes](std::string_view piece) {
        bytes += piece;
        return true;
    });
    put(sink);
    sink.finish();
    return bytes;
}

void EncodedTableSink::userText(std::string_view utf8) {
    if (encoding == OutputEncoding::utf8) {
        ascii(utf8);
        return;
    }
    std::u16string text;
    for (std::size_t at = 0; at < utf8.size();) {
        const text_encoding::Utf8CodePoint next = text_encoding::utf8CodePointAt(utf8, at);
        // Past U+FFFF no GBK code: '?', as for what code page 936 lacks.
        text.push_back(next.length == 0 || next.codePoint > 0xFFFF
                           ? u'?'
                           : static_cast<char16_t>(next.codePoint));
        // A byte that does not decode still moves on by one, so the loop ends: "A", 0xFF, "B"
        // gives "A?B".
        at += next.length == 0 ? 1 : next.length;
    }
    characters(text);
}
