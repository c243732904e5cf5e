#include "jobs/ByteArrays.h"

#include "conversion/CodeValue.h"
#include "conversion/TableLayout.h"
#include "jobs/Declarations.h"

#include <array>
#include <string>

namespace {

using table_layout::kLineBreak;

constexpr std::size_t kBytesPerLine = 16;

// A row's bytes as one piece for the sink: braced rows line up their later
// lines under the first byte.
void putRow(EncodedTableSink &sink, std::span<const std::uint8_t> bytes, ByteArrayShape shape) {
    const bool braced = shape == ByteArrayShape::rows;
    // Built piece by piece: MinGW's g++ 12 sees a false overlap in "," + std::string at -O3.
    std::string lineBreak = ",";
    lineBreak += kLineBreak;
    lineBreak += braced ? " " : "";
    std::string line = braced ? "{" : "";
    line.reserve(bytes.size() * 5 + bytes.size() / kBytesPerLine * lineBreak.size() + 4);
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        if (k != 0) {
            line += k % kBytesPerLine == 0 ? lineBreak : ",";
        }
        appendHexByte(line, bytes[k]);
    }
    line += braced ? "}," : ",";
    sink.ascii(line);
    sink.ascii(kLineBreak);
}

} // namespace

// Looked up: a whole GB2312 font is a million of them.
void appendHexDigits(std::string &text, std::uint8_t byte) {
    const std::array<char16_t, 2> &digits = hex_detail::kPairs[byte];
    text += static_cast<char>(digits[0]);
    text += static_cast<char>(digits[1]);
}

void appendHexByte(std::string &text, std::uint8_t byte) {
    text += "0x";
    appendHexDigits(text, byte);
}

void writeByteArray(EncodedTableSink &sink, std::string_view prefix, const ByteArray &array,
                    const RowComment &comment) {
    const bool rows = array.shape == ByteArrayShape::rows;
    std::string dimensions = rows ? "[][" : "[";
    dimensions += std::to_string(rows ? array.rowBytes : array.bytes.size());
    dimensions += ']';
    sink.ascii(wordsBefore(prefix) + "unsigned char " + std::string(array.name) + dimensions +
               " = {");
    sink.ascii(kLineBreak);
    const std::size_t count = array.rowBytes == 0 ? 0 : array.bytes.size() / array.rowBytes;
    for (std::size_t row = 0; row < count; ++row) {
        if (comment) {
            comment(sink, row);
        }
        if (row < array.pictures.size()) {
            putPictureComment(sink, array.pictures[row]);
        }
        putRow(sink, array.bytes.subspan(row * array.rowBytes, array.rowBytes), array.shape);
    }
    sink.ascii("};");
    sink.ascii(kLineBreak);
}

void putPictureComment(EncodedTableSink &sink, const PixelGrid &picture) {
    for (int y = 0; y < picture.height; ++y) {
        std::string row = "// ";
        for (int x = 0; x < picture.width; ++x) {
            row.push_back(picture.lit(x, y) ? '#' : '.');
        }
        sink.ascii(row);
        sink.ascii(kLineBreak);
    }
}
