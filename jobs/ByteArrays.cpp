#include "jobs/ByteArrays.h"

#include "jobs/Declarations.h"
#include "jobs/Hex.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

// Every line here is built up piece by piece: MinGW's g++ 12 sees a false
// overlap at -O3 in "," + std::string, and in assigning a literal.

namespace {

constexpr std::size_t kBytesPerLine = 16;

// Every byte's two digits, as Hex.h's table gives them, as bytes.
constexpr auto kDigits = [] {
    std::array<std::array<char, 2>, 256> digits{};
    for (std::size_t byte = 0; byte < digits.size(); ++byte) {
        digits[byte] = {static_cast<char>(hex_detail::kPairs[byte][0]),
                        static_cast<char>(hex_detail::kPairs[byte][1])};
    }
    return digits;
}();

std::size_t bytesOf(ElementWidth width) {
    return width == ElementWidth::bits32 ? 4 : width == ElementWidth::bits16 ? 2 : 1;
}

// Each line some 80 columns wide.
std::size_t valuesPerLine(ElementWidth width) {
    return width == ElementWidth::bits32 ? 8 : width == ElementWidth::bits16 ? 12 : kBytesPerLine;
}

// A row's values between what opens and what closes it, a line at a time
// for the sink, which takes short pieces into its buffer; the later lines
// stand under the first value. Each line is written into one buffer by
// hand: a picture's rows are hundreds of thousands of values.
void putRow(EncodedTableSink &sink, std::string_view open, std::span<const std::uint8_t> bytes,
            ElementWidth width, std::string_view close) {
    const std::size_t size = bytesOf(width);
    const std::size_t count = bytes.size() / size;
    const std::size_t perLine = valuesPerLine(width);
    // "0x", two digits a byte and a comma a value, the opening and the close.
    std::string line(open.size() + perLine * (3 + 2 * size) + close.size(), ' ');
    std::copy(open.begin(), open.end(), line.begin());
    char *const start = line.data() + open.size();
    char *out = start;
    const std::uint8_t *value = bytes.data();
    for (std::size_t k = 0, onLine = 0; k < count; ++k, ++onLine, value += size) {
        if (onLine == perLine) {
            *out++ = ',';
            sink.ascii(std::string_view(line.data(), static_cast<std::size_t>(out - line.data())));
            sink.lineBreak();
            out = start; // the indent under the opening stays in the buffer
            std::fill(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(open.size()), ' ');
            onLine = 0;
        } else if (k != 0) {
            *out++ = ',';
        }
        *out++ = '0';
        *out++ = 'x';
        for (std::size_t b = 0; b < size; ++b) {
            std::memcpy(out, kDigits[value[b]].data(), 2);
            out += 2;
        }
    }
    out = std::copy(close.begin(), close.end(), out);
    sink.ascii(std::string_view(line.data(), static_cast<std::size_t>(out - line.data())));
    sink.lineBreak();
}

// A picture as comment lines: "// ", then '#' for a lit pixel and '.' for a
// dark one.
void putPictureComment(EncodedTableSink &sink, const PixelGrid &picture) {
    const std::size_t width = static_cast<std::size_t>(picture.width);
    std::string row(3 + width, ' ');
    row[0] = '/';
    row[1] = '/';
    const std::uint8_t *pixel = picture.pixels.data();
    for (int y = 0; y < picture.height; ++y) {
        for (std::size_t x = 0; x < width; ++x, ++pixel) {
            row[3 + x] = *pixel != 0 ? '#' : '.';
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
    const std::size_t count = array.rowAt           ? array.rowCount
                              : array.rowBytes == 0 ? 0
                                                    : array.bytes.size() / array.rowBytes;
    std::string line = wordsBefore(prefix);
    line += array.type.empty() ? unsignedTypeOf(array.width) : array.type;
    line += ' ';
    line += array.name;
    line += '[';
    if (array.shape == ByteArrayShape::flat) {
        line += std::to_string((array.rowAt ? count * array.rowBytes : array.bytes.size()) / size);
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
        putRow(sink, open,
               array.rowAt ? array.rowAt(row)
                           : array.bytes.subspan(row * array.rowBytes, array.rowBytes),
               array.width, close);
    }
    sink.ascii("};");
    sink.lineBreak();
}
