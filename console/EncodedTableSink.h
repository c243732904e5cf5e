#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

enum class OutputEncoding { Utf8, Gbk };

// A table layout sink that encodes as it goes and hands the bytes on in
// chunks of about 64 KiB, so memory stays flat however long the table; a
// chunk always ends between two characters. After a write fails, nothing
// more is written.
class EncodedTableSink {
public:
    using Writer = std::function<bool(std::string_view bytes)>;

    EncodedTableSink(OutputEncoding encoding, Writer write);

    void ascii(std::string_view piece) { buffer.append(piece); }
    void entry(std::uint16_t bits);
    void characters(std::u16string_view text);
    // Hands on what is left; false when any write failed.
    bool finish();

private:
    void handOn();

    OutputEncoding encoding;
    Writer write;
    std::string buffer;
    bool failed = false;
};
