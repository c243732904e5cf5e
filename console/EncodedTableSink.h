#pragma once

#include "conversion/CodeValue.h"
#include "conversion/Cp936Table.h"
#include "conversion/TextEncoding.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class OutputEncoding { Utf8, Gbk };

// A table layout sink that encodes as it goes and hands the bytes on in
// chunks of about 256 KiB, so memory stays flat however long the table; a
// chunk always ends between two characters. After a write fails, nothing
// more is written.
class EncodedTableSink {
public:
    using Writer = std::function<bool(std::string_view bytes)>;

    EncodedTableSink(OutputEncoding encoding, Writer write);

    // Inline: the layout calls these once or twice a character.
    void ascii(std::string_view piece) {
        if (piece.size() > kSlack) {
            handOn();
            failed = failed || !write(piece);
            return;
        }
        makeRoom();
        std::memcpy(end, piece.data(), piece.size());
        end += piece.size();
    }

    void entry(std::uint16_t bits) {
        makeRoom();
        // The window's digits, as bytes: they are ASCII.
        const std::array<char16_t, 2> &high = hex_detail::kPairs[bits >> 8];
        const std::array<char16_t, 2> &low = hex_detail::kPairs[bits & 0xFF];
        char *out = end;
        *out++ = '0';
        *out++ = 'x';
        if (bits >= 0x1000) {
            *out++ = static_cast<char>(high[0]);
        }
        if (bits >= 0x100) {
            *out++ = static_cast<char>(high[1]);
        }
        if (bits >= 0x10) {
            *out++ = static_cast<char>(low[0]);
        }
        *out++ = static_cast<char>(low[1]);
        *out++ = ',';
        end = out;
    }

    void characters(std::u16string_view text) {
        // A comment is a few characters; a longer text goes in pieces that fit.
        for (; text.size() > kPiece; text.remove_prefix(kPiece)) {
            characters(text.substr(0, kPiece));
        }
        makeRoom();
        char *out = end;
        if (encoding == OutputEncoding::Gbk) {
            for (const char16_t unit : text) {
                const std::uint16_t code = cp936::kBytesOfUnit[unit];
                if (code > 0xFF) {
                    *out++ = static_cast<char>(code >> 8);
                }
                *out++ = static_cast<char>(code & 0xFF);
            }
            end = out;
            return;
        }
        // Screened text holds no surrogates: every character is one unit.
        for (const char16_t unit : text) {
            out = text_encoding::putUtf8(out, unit);
        }
        end = out;
    }

    // Hands on what is left; false when any write failed.
    bool finish();

private:
    static constexpr std::size_t kChunk = 256 * 1024;
    // Room always left past the limit: more than an entry or a piece needs.
    static constexpr std::size_t kSlack = 1024;
    static constexpr std::size_t kPiece = kSlack / 3;

    // At least kSlack bytes of room at `end`, handing the buffer on first
    // when it is past its limit.
    void makeRoom() {
        if (end > limit) {
            handOn();
        }
    }
    void handOn();

    OutputEncoding encoding;
    Writer write;
    std::vector<char> buffer;
    char *end;
    char *limit;
    bool failed = false;
};

class OutputFile;

// Writes what `put` lays out into the file and finishes it, leaving it to be
// committed; false with the message when anything failed.
bool writeEncodedFile(OutputFile &file, OutputEncoding encoding,
                      const std::function<void(EncodedTableSink &)> &put, std::string *error);
