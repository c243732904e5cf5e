#include "EncodedTableSink.h"

#include "CodeValue.h"
#include "Cp936Table.h"
#include "Utf8.h"

namespace {

constexpr std::size_t kChunk = 64 * 1024;

} // namespace

EncodedTableSink::EncodedTableSink(OutputEncoding outputEncoding, Writer writer)
    : encoding(outputEncoding), write(std::move(writer)) {
    buffer.reserve(kChunk + 1024);
}

void EncodedTableSink::entry(std::uint16_t bits) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    const std::size_t length = hexLength(static_cast<CodeValue>(bits));
    buffer += "0x";
    for (std::size_t digit = length; digit-- > 0;) {
        buffer.push_back(digits[bits >> (4 * digit) & 0xF]);
    }
    buffer.push_back(',');
}

void EncodedTableSink::characters(std::u16string_view text) {
    if (encoding == OutputEncoding::Gbk) {
        for (const char16_t unit : text) {
            const std::uint16_t code = cp936::kBytesOfUnit[unit];
            if (code > 0xFF) {
                buffer.push_back(static_cast<char>(code >> 8));
            }
            buffer.push_back(static_cast<char>(code & 0xFF));
        }
    } else {
        // Screened text holds no surrogates: every character is one unit.
        for (const char16_t unit : text) {
            appendUtf8(buffer, unit);
        }
    }
    if (buffer.size() >= kChunk) {
        handOn();
    }
}

bool EncodedTableSink::finish() {
    handOn();
    return !failed;
}

void EncodedTableSink::handOn() {
    if (!failed && !buffer.empty()) {
        failed = !write(buffer);
    }
    buffer.clear();
}
