#pragma once

#include "conversion/CodeValue.h"
#include "conversion/TextEncoding.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class OutputEncoding { utf8, gbk };

// How a written file's lines end: as the system's own text files do unless
// the user chooses, so that diff and an editor see the file as theirs.
enum class LineEnds { lf, crlf };
#ifdef _WIN32
inline constexpr LineEnds kSystemLineEnds = LineEnds::crlf;
#else
inline constexpr LineEnds kSystemLineEnds = LineEnds::lf;
#endif

// A table layout sink that encodes as it goes and hands the bytes on in
// chunks of about 256 KiB, so memory stays flat however long the table; a
// chunk always ends between two characters. After a write fails, nothing
// more is written.
class EncodedTableSink {
public:
    using Writer = std::function<bool(std::string_view bytes)>;

    EncodedTableSink(OutputEncoding encoding, LineEnds lineEnds, Writer write);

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

    void lineBreak() { ascii(lineEnds == LineEnds::lf ? std::string_view("\n") : "\r\n"); }

    void entry(std::uint16_t bits) {
        makeRoom();
        const std::array<char, 2> &high = kDigits[bits >> 8];
        const std::array<char, 2> &low = kDigits[bits & 0xFF];
        char *out = end;
        if (bits >= 0x1000) {
            // Every double-byte code: four digits, two at a time.
            std::memcpy(out, "0x", 2);
            std::memcpy(out + 2, high.data(), 2);
            std::memcpy(out + 4, low.data(), 2);
            out[6] = ',';
            end = out + 7;
            return;
        }
        *out++ = '0';
        *out++ = 'x';
        if (bits >= 0x100) {
            *out++ = high[1];
        }
        if (bits >= 0x10) {
            *out++ = low[0];
        }
        *out++ = low[1];
        *out++ = ',';
        end = out;
    }

    void characters(std::u16string_view text) {
        // A comment is a few characters; a longer text goes in pieces that fit.
        for (; text.size() > kPiece; text.remove_prefix(kPiece)) {
            putPiece(text.substr(0, kPiece));
        }
        putPiece(text);
    }

    // Text the user gave, such as a file name in a comment, as UTF-8: as it
    // is in a UTF-8 file, and in GBK in a GBK one, '?' standing for what code
    // page 936 lacks and for a byte that is not UTF-8.
    void userText(std::string_view utf8);

    // Hands on what is left; false when any write failed.
    bool finish();

    // Stops the text where what it lays out cannot be had: nothing more is
    // handed on, and finish() is false.
    void fail() { failed = true; }

private:
    static constexpr std::size_t kChunk = 256 * 1024;
    // Room always left past the limit: more than an entry or a piece needs,
    // with the byte past a piece that its last store of four writes.
    static constexpr std::size_t kSlack = 1024;
    static constexpr std::size_t kPiece = (kSlack - 1) / 3;
    // The window's digits of every byte, as bytes: they are ASCII.
    static constexpr auto kDigits = [] {
        std::array<std::array<char, 2>, 256> digits{};
        for (std::size_t value = 0; value < digits.size(); ++value) {
            digits[value] = {static_cast<char>(hex_detail::kPairs[value][0]),
                             static_cast<char>(hex_detail::kPairs[value][1])};
        }
        return digits;
    }();

    // Characters that fit in kSlack.
    void putPiece(std::u16string_view text) {
        makeRoom();
        char *out = end;
        if (encoding == OutputEncoding::gbk) {
            for (const char16_t unit : text) {
                const std::uint16_t code = gbkCodeOf(unit);
                if (isDoubleByte(code)) {
                    *out++ = static_cast<char>(code >> 8);
                }
                *out++ = static_cast<char>(code & 0xFF);
            }
            end = out;
            return;
        }
        // Screened text holds no surrogates: every character is one unit.
        for (const char16_t unit : text) {
            if (unit < 0x800) {
                out = text_encoding::putUtf8(out, unit);
                continue;
            }
            // Nearly every character of a table: three bytes.
            out[0] = static_cast<char>(0xE0 | unit >> 12);
            out[1] = static_cast<char>(0x80 | (unit >> 6 & 0x3F));
            out[2] = static_cast<char>(0x80 | (unit & 0x3F));
            out += 3;
        }
        end = out;
    }

    // At least kSlack bytes of room at `end`, handing the buffer on first
    // when it is past its limit.
    void makeRoom() {
        if (end > limit) {
            handOn();
        }
    }
    void handOn();

    OutputEncoding encoding;
    LineEnds lineEnds;
    Writer write;
    std::vector<char> buffer;
    char *end;
    char *limit;
    bool failed = false;
};

// The text that `put` lays out, as bytes in the encoding.
std::string encodedText(OutputEncoding encoding, LineEnds lineEnds,
                        const std::function<void(EncodedTableSink &)> &put);

// A file's text as its layout, which holds what it lays out: laid out and
// encoded only as it is written, so that a long table never sits whole in
// memory, or made whole by bytes(). Empty for no file.
struct LaidOutText {
    OutputEncoding encoding = OutputEncoding::utf8;
    LineEnds lineEnds = kSystemLineEnds;
    std::function<void(EncodedTableSink &)> layOut;

    explicit operator bool() const { return static_cast<bool>(layOut); }
    std::string bytes() const {
        return layOut ? encodedText(encoding, lineEnds, layOut) : std::string();
    }
};
