#include "jobs/ByteArrays.h"

#include "jobs/Declarations.h"
#include "jobs/Hex.h"

#include <string>

// Every line here is built up piece by piece: MinGW's g++ 12 sees a false
// overlap at -O3 in "," + std::string, and in assigning a literal.

namespace {

constexpr std::size_t kBytesPerLine = 16;

std::size_t bytesOf(ElementWidth width) {
    return width == ElementWidth::bits32 ? 4 : width == ElementWidth::bits16 ? 2 : 1;
}

// Each line some 80 columns wide.
std::size_t valuesPerLine(ElementWidth width) {
    return width == ElementWidth::bits32 ? 8 : width == ElementWidth::bits16 ? 12 : kBytesPerLine;
}

// A row's values between what opens and what closes it, a line at a time
// for the sink, which takes short pieces into its buffer; the later lines
// stand under the first value.
void putRow(EncodedTableSink &sink, std::string_view open, std::span<const std::uint8_t> bytes,
            ElementWidth width, std::string_view close) {
    const std::size_t size = bytesOf(width);
    const std::size_t count = bytes.size() / size;
    const std::size_t perLine = valuesPerLine(width);
    const std::string indent(open.size(), ' ');
    std::string line(open);
    for (std::size_t k = 0; k < count; ++k) {
        if (k != 0 && k % perLine == 0) {
            line += ',';
            sink.ascii(line);
            sink.lineBreak();
            line = indent;
        } else if (k != 0) {
            line += ',';
        }
        appendHexByte(line, bytes[k * size]);
        for (std::size_t b = 1; b < size; ++b) {
            appendHexDigits(line, bytes[k * size + b]);
        }
    }
    line += close;
    sink.ascii(line);
    sink.lineBreak();
}

// A picture as comment lines: "// ", then '#' for a lit pixel and '.' for a
// dark one.
void putPictureComment(EncodedTableSink &sink, const PixelGrid &picture) {
    for (int y = 0; y < picture.height; ++y) {
        std::string row = "// ";
        for (int x = 0; x < picture.width; ++x) {
            row.push_back(picture.lit(x, y) ? '#' : '.');
        }
        sink.ascii(row);
        sink.lineBreak();
    }
}

} // namespace

std::string_view unsignedTypeOf(ElementWidth width) {
    return width == ElementWidth::bits32   ? "unsigned long"
           : width == ElementWidth::bits16 ? "unsigned short"
                                           : "unsigned char";
}

void writeByteArray(EncodedTableSink &sink, std::string_view prefix, const ByteArray &array,
                    const RowComment &comment, const RowKey &key) {
    const std::size_t size = bytesOf(array.width);
    const std::size_t count = array.rowBytes == 0 ? 0 : array.bytes.size() / array.rowBytes;
    std::string line = wordsBefore(prefix);
    line += array.type.empty() ? unsignedTypeOf(array.width) : array.type;
    line += ' ';
    line += array.name;
    line += '[';
    if (array.shape == ByteArrayShape::flat) {
        line += std::to_string(array.bytes.size() / size);
    } else if (array.shape != ByteArrayShape::records) {
        if (array.shape == ByteArrayShape::frames) {
            line += std::to_string(count);
        }
        line += "][";
        line += std::to_string(array.rowBytes / size);
    }
    line += "] = {";
    sink.ascii(line);
    sink.lineBreak();
    const bool braced = array.shape != ByteArrayShape::flat;
    const bool records = array.shape == ByteArrayShape::records;
    const std::string_view close = records ? "}}," : braced ? "}," : ",";
    std::string open = braced ? "{" : "";
    for (std::size_t row = 0; row < count; ++row) {
        if (comment) {
            comment(sink, row);
        }
        if (array.picture) {
            putPictureComment(sink, array.picture(row));
        }
        if (records) {
            open.clear();
            open += '{';
            open += key ? key(row) : std::string();
            open += ",{";
        }
        putRow(sink, open, array.bytes.subspan(row * array.rowBytes, array.rowBytes), array.width,
               close);
    }
    sink.ascii("};");
    sink.lineBreak();
}
