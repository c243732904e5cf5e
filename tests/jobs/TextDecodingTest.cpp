/*
 * Decodes bytes in UTF-8, GBK and UTF-16 and compares either the text or the refusal with its
 * place. The two tables of short rows run twice, whole through decodeText and then in pieces
 * through TextDecoding, and both must give the same result. GBK is also checked against iconv
 * where there is one, and long texts carry the checks past the first bytes. A row added to a table
 * therefore has to hold for every piece size too.
 */
#include "jobs/TextDecoding.h"

#include "conversion/Cp936Table.h"
#include "conversion/TextEncoding.h"

#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#if __has_include(<iconv.h>)
#include <iconv.h>
#endif

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

using namespace std::string_view_literals;

// The whole message as the program prints it for a UTF-8 file with a wrong byte.
const std::string kGbkHint =
    "; if the file was saved as GBK (\"ANSI\" on a Chinese Windows system), use --from gbk";

std::string unmarkedUtf16(std::string_view form) {
    return "the text looks like " + std::string(form) +
           " without a byte order mark (a NUL at every other byte); save it as UTF-8, or as "
           "UTF-16 with a byte order mark (Notepad's \"UTF-8\" or \"UTF-16 LE\")";
}

struct TextCase {
    const char *name;
    // The literals carry the sv suffix because some have NULs inside: without it the view would
    // end at the first one.
    std::string_view bytes;
    // What the caller asks for, which a byte order mark in the bytes overrides: rows with a mark
    // give 中文 even where GBK is asked for.
    InputEncoding encoding;
    std::u16string_view text;
};

void PrintTo(const TextCase &row, std::ostream *out) {
    *out << row.name;
}

// GBK codes from Microsoft's published table of code page 936: 中 D6D0, 文 CEC4,
// € 80, 喆 86B4, 運 DF5C, 确 C8B7, 定 B6A8, U+F8F5 FF.
const TextCase kTexts[] = {
    {"gbk_text", "OK \x80\x86\xB4\xDF\x5C\r\n\xD6\xD0\xCE\xC4\r\n"sv, InputEncoding::gbk,
     u"OK €喆運\r\n中文\r\n"},
    {"same_text_as_utf8", "OK €喆運\r\n中文\r\n"sv, InputEncoding::detect, u"OK €喆運\r\n中文\r\n"},
    {"same_text_as_explicit_utf8", "OK €喆運\r\n中文\r\n"sv, InputEncoding::utf8,
     u"OK €喆運\r\n中文\r\n"},
    {"gbk_strings_file", "ok=\xC8\xB7\xB6\xA8\nback = \\\xDF\x5C\n"sv, InputEncoding::gbk,
     u"ok=确定\nback = \\運\n"},
    {"gbk_single_byte_0xFF_as_windows_reads_it", "a\xFF"sv, InputEncoding::gbk, u"a\uF8F5"},
    {"gbk_ascii_only", "title = 1\n"sv, InputEncoding::gbk, u"title = 1\n"},
    {"gbk_empty", ""sv, InputEncoding::gbk, u""},
    {"utf8_mark_overrides_gbk", "\xEF\xBB\xBF中文"sv, InputEncoding::gbk, u"中文"},
    {"utf16_little_mark_overrides_gbk", "\xFF\xFE\x2D\x4E\x87\x65"sv, InputEncoding::gbk, u"中文"},
    {"utf16_big_mark_overrides_gbk", "\xFE\xFF\x4E\x2D\x65\x87"sv, InputEncoding::gbk, u"中文"},
    {"utf16_little_mark_overrides_utf8", "\xFF\xFE\x2D\x4E\x0A\x00"sv, InputEncoding::utf8,
     u"中\n"},
    {"utf8_with_one_nul_is_not_utf16", "中\0文"sv, InputEncoding::detect, u"中\0文"sv},
    {"ascii_with_one_nul_is_not_utf16", "a\0"sv, InputEncoding::detect, u"a\0"sv},
    {"gbk_with_one_nul_is_not_utf16", "ab\0\xD6\xD0"sv, InputEncoding::gbk, u"ab\0中"sv},
    {"two_nuls_on_one_side_far_apart_are_not_utf16",
     "\0a一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十\0b"sv, InputEncoding::detect,
     u"\0a一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十\0b"sv},
    {"four_byte_sequence_last", "中😀"sv, InputEncoding::detect, u"中😀"},
    {"three_byte_sequences_then_two_byte_sequence", "中文é"sv, InputEncoding::detect, u"中文é"},
    {"leads_e0_and_ed_among_chinese", "中\xE0\xA0\x80文\xED\x9F\xBF文中"sv, InputEncoding::utf8,
     u"中\u0800文\uD7FF文中"},
};

// The rows with NULs show what is not taken for UTF-16: a single NUL, or two on the same side far
// apart, stays in the text as a character, while "a\0b\0" is among the refused.
class DecodedText : public testing::TestWithParam<TextCase> {};

TEST_P(DecodedText, isTheTextTheBytesStandFor) {
    const std::variant<std::u16string, Diagnostic> decoded =
        decodeText(GetParam().bytes, GetParam().encoding);
    // The message after << is evaluated only when the check fails, so std::get does not throw on a
    // decoded text.
    ASSERT_TRUE(std::holds_alternative<std::u16string>(decoded))
        << std::get<Diagnostic>(decoded).message;
    EXPECT_EQ(std::get<std::u16string>(decoded), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Encodings, DecodedText, testing::ValuesIn(kTexts), nameOfRow);

struct RefusedCase {
    const char *name;
    std::string_view bytes;
    InputEncoding encoding;
    // In the order line, column, message. Lines and columns count from 1, the byte offset inside
    // the message from 0.
    Diagnostic diagnostic;
};

void PrintTo(const RefusedCase &row, std::ostream *out) {
    *out << row.name;
}

const RefusedCase kRefused[] = {
    {"gbk_lead_byte_before_space",
     "OK\r\n\xD6\xD0\x81 x"sv,
     InputEncoding::gbk,
     {2, 2, "invalid GBK at byte offset 6 (bytes 0x81 0x20)"}},
    {"gbk_lead_byte_before_line_break",
     "\xD6\xD0\xCE\xC4\xB0\nA"sv,
     InputEncoding::gbk,
     {1, 3, "invalid GBK at byte offset 4 (bytes 0xB0 0x0A)"}},
    {"gbk_lead_byte_before_0x7F",
     "\xB0\x7F"sv,
     InputEncoding::gbk,
     {1, 1, "invalid GBK at byte offset 0 (bytes 0xB0 0x7F)"}},
    {"gbk_lead_byte_before_0xFF",
     "a\nb\xFE\xFF"sv,
     InputEncoding::gbk,
     {2, 2, "invalid GBK at byte offset 3 (bytes 0xFE 0xFF)"}},
    {"gbk_lead_byte_before_digit",
     "\x81\x39\xEF\x30"sv,
     InputEncoding::gbk,
     {1, 1, "invalid GBK at byte offset 0 (bytes 0x81 0x39)"}},
    {"gbk_lead_byte_at_the_end",
     "\xD6\xD0\r\n\xD6"sv,
     InputEncoding::gbk,
     {2, 1, "invalid GBK at byte offset 4 (byte 0xD6 at the end of the text)"}},
    {"utf8_error_hints_at_gbk",
     "中\n文\xC3\x28"sv,
     InputEncoding::detect,
     {2, 2, "invalid UTF-8 at byte offset 7 (byte 0xC3)" + kGbkHint}},
    {"gbk_bytes_read_as_utf8_hint_at_gbk",
     "\xD6\xD0\xCE\xC4"sv,
     InputEncoding::detect,
     {1, 1, "invalid UTF-8 at byte offset 0 (byte 0xD6)" + kGbkHint}},
    {"explicit_utf8_error_has_no_hint",
     "中\n文\xC3\x28"sv,
     InputEncoding::utf8,
     {2, 2, "invalid UTF-8 at byte offset 7 (byte 0xC3)"}},
    {"utf8_error_after_utf8_mark_has_no_hint",
     "\xEF\xBB\xBF中\xD6\xD0"sv,
     InputEncoding::detect,
     {1, 2, "invalid UTF-8 at byte offset 6 (byte 0xD6)"}},
    {"surrogate_among_chinese",
     "中\xED\xA0\x80文文中"sv,
     InputEncoding::utf8,
     {1, 2, "invalid UTF-8 at byte offset 3 (byte 0xED)"}},
    {"overlong_among_chinese",
     "中\xE0\x80\xAF文文中"sv,
     InputEncoding::utf8,
     {1, 2, "invalid UTF-8 at byte offset 3 (byte 0xE0)"}},
    {"utf8_error_after_emoji_counts_code_points",
     "😀\xC0\xAF"sv,
     InputEncoding::detect,
     {1, 2, "invalid UTF-8 at byte offset 4 (byte 0xC0)" + kGbkHint}},
    {"unmarked_utf16_little_endian",
     "o\0k\0=\0\x6E\x78\x9A\x5B\r\0\n\0"sv,
     InputEncoding::detect,
     {1, 1, unmarkedUtf16("UTF-16 LE")}},
    {"unmarked_utf16_big_endian",
     "\0o\0k\0=\x78\x6E\x5B\x9A\0\r\0\n"sv,
     InputEncoding::detect,
     {1, 1, unmarkedUtf16("UTF-16 BE")}},
    {"unmarked_utf16_read_as_gbk",
     "o\0k\0=\0\x6E\x78\x9A\x5B\r\0\n\0"sv,
     InputEncoding::gbk,
     {1, 1, unmarkedUtf16("UTF-16 LE")}},
    {"unmarked_utf16_read_as_utf8",
     "o\0k\0=\0\x6E\x78\x9A\x5B\r\0\n\0"sv,
     InputEncoding::utf8,
     {1, 1, unmarkedUtf16("UTF-16 LE")}},
    {"unmarked_utf16_little_endian_with_low_bytes_zero",
     "i\0t\0e\0m\0=\0\x00\x67\x00\x4E\r\0\n\0"sv,
     InputEncoding::detect,
     {1, 1, unmarkedUtf16("UTF-16 LE")}},
    {"unmarked_utf16_of_ascii_only",
     "a\0b\0"sv,
     InputEncoding::detect,
     {1, 1, unmarkedUtf16("UTF-16 LE")}},
    {"odd_utf16_after_mark",
     "\xFF\xFE\x2D\x4E\x2D"sv,
     InputEncoding::gbk,
     {1, 2, "UTF-16 text ends in half a character (byte offset 4)"}},
};

class RefusedText : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedText, saysWhatIsWrongWhereItStands) {
    const std::variant<std::u16string, Diagnostic> decoded =
        decodeText(GetParam().bytes, GetParam().encoding);
    // Ends the test when the bytes were decoded after all, where std::get would throw.
    ASSERT_TRUE(std::holds_alternative<Diagnostic>(decoded));
    const Diagnostic &diagnostic = std::get<Diagnostic>(decoded);
    EXPECT_EQ(diagnostic.message, GetParam().diagnostic.message);
    EXPECT_EQ(diagnostic.line, GetParam().diagnostic.line);
    EXPECT_EQ(diagnostic.column, GetParam().diagnostic.column);
}

INSTANTIATE_TEST_SUITE_P(Encodings, RefusedText, testing::ValuesIn(kRefused), nameOfRow);

// These bytes are valid GBK, yet without an encoding they are refused with a hint: the decoder
// does not fall back on GBK by itself.
TEST(DecodedText, detectIsUtf8WhenNoEncodingIsGiven) {
    const std::variant<std::u16string, Diagnostic> decoded = decodeText("\xD6\xD0");
    ASSERT_TRUE(std::holds_alternative<Diagnostic>(decoded));
    EXPECT_EQ(std::get<Diagnostic>(decoded).message,
              "invalid UTF-8 at byte offset 0 (byte 0xD6)" + kGbkHint);
}

// LCD menu strings as firmware keeps them.
const std::string_view kMenuStrings[] = {
    "USB设备已弹出",
    "SD卡",
    "SD卡已拔出",
    "适宜温度：26度",
    "ESD设置",
    "欢迎使用液晶显示模块",
    "确定",
    "返回",
    "主菜单",
    "系统设置",
    "语言：简体中文",
    "亮度调节（1-10）",
    "音量：50%",
    "电池电量低，请充电！",
    "正在升级，请勿断电……",
    "升级成功",
    "升级失败，错误码E03",
    "时间：12:30",
    "日期：2024年5月1日",
    "Wi-Fi已连接",
    "蓝牙配对中…",
    "恢复出厂设置？",
    "是/否",
    "《用户手册》",
    "温度：-5℃～40℃",
    "湿度：45%RH",
    "“保存”成功",
    "请插入U盘",
    "LCD对比度：【中】",
    "喆堃镕運",
    "价格：€12",
    "第1页/共3页",
    "按任意键继续",
    "密码错误，剩余3次",
    "风速：Ⅲ档",
    "① 定时 ② 预约",
};

#if __has_include(<iconv.h>)
// glibc's converter, not the program's table, makes the GBK bytes; nothing
// where it cannot.
std::optional<std::string> gbkOf(std::string_view utf8) {
    // iconv_open takes the target encoding first and the source second.
    const iconv_t converter = iconv_open("CP936", "UTF-8");
    // Failure is the value -1 cast to the handle's type and not null, so a test for null would
    // miss it.
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    // A copy, because iconv wants a pointer to bytes that are not const.
    std::string input(utf8);
    // Room enough: a character of code page 936 takes at most two bytes and no more than its UTF-8
    // does.
    std::string output(utf8.size() * 2, '\0');
    char *in = input.data();
    char *out = output.data();
    std::size_t inLeft = input.size();
    std::size_t outLeft = output.size();
    // Moves both pointers on and counts both lengths down, so outLeft is then the part of the
    // buffer not used.
    const std::size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    // An error gives the largest size_t, and characters replaced by others give their count. Both
    // are turned down, so what is returned is an exact conversion.
    if (result != 0) {
        return std::nullopt;
    }
    // For "SD卡" the input has 5 bytes and the buffer 10; the 4 bytes written leave 6, and 10 - 6 =
    // 4 are kept.
    output.resize(output.size() - outLeft);
    return output;
}
#else
// Keeps the tests building where the header is missing; they then skip.
std::optional<std::string> gbkOf(std::string_view) {
    return std::nullopt;
}
#endif

// Tries a letter that any converter can encode. This tells a machine without the converter, where
// the test skips, from a menu string that could not be encoded, where it fails.
bool haveGbkConverter() {
    return gbkOf("a").has_value();
}

class MenuString : public testing::TestWithParam<std::string_view> {};

// Both forms of the string go through decodeText and must meet in the same UTF-16 text. The GBK
// bytes come from iconv, so an error in the program's table cannot cancel itself out.
TEST_P(MenuString, readAsGbkIsTheTextOfItsUtf8) {
    if (!haveGbkConverter()) {
        GTEST_SKIP() << "iconv has no CP936 converter here";
    }
    const std::optional<std::string> gbk = gbkOf(GetParam());
    ASSERT_TRUE(gbk) << "iconv could not encode it";
    const std::variant<std::u16string, Diagnostic> expected =
        decodeText(GetParam(), InputEncoding::utf8);
    const std::variant<std::u16string, Diagnostic> decoded = decodeText(*gbk, InputEncoding::gbk);
    ASSERT_TRUE(std::holds_alternative<std::u16string>(expected));
    ASSERT_TRUE(std::holds_alternative<std::u16string>(decoded))
        << std::get<Diagnostic>(decoded).message;
    EXPECT_EQ(std::get<std::u16string>(decoded), std::get<std::u16string>(expected));
}

// No naming function here: the parameters are plain strings, and the tests are numbered.
INSTANTIATE_TEST_SUITE_P(Lcd, MenuString, testing::ValuesIn(kMenuStrings));

// Long texts, past the first bytes the form is told by, in each form; their
// bytes made by the core's own encoders and its code table, not the decoder.
struct LongText {
    std::string name;
    std::string bytes;
    InputEncoding encoding;
    std::u16string text;
};

std::vector<LongText> longTexts() {
    std::u16string text;
    // The piece is 10 UTF-16 units, so 300 of them make 3000. It mixes UTF-8 sequences of one to
    // four bytes, 21 bytes in all, which gives 6300 bytes.
    while (text.size() < 3000) {
        text += u"中文é運\r\n€a😀";
    }
    // Leaves out the emoji, which code page 936 cannot hold. The backslash is there because its
    // byte 0x5C is also the second byte of 運 (DF5C), and the two must not be confused.
    std::u16string gbkText;
    while (gbkText.size() < 3000) {
        gbkText += u"中文運\r\n€a\\";
    }
    std::string gbk;
    for (const char16_t unit : gbkText) {
        // The table is indexed by the UTF-16 unit and gives the GBK code as one number.
        const std::uint16_t code = cp936::kBytesOfUnit[unit];
        // A code above 0xFF is two bytes, the lead byte first: 中 is 0xD6D0 and gives D6, then D0.
        // € is 0x80 and goes in as a single byte.
        if (code > 0xFF) {
            gbk += static_cast<char>(code >> 8);
        }
        gbk += static_cast<char>(code & 0xFF);
    }
    std::string little = "\xFF\xFE";
    std::string big = "\xFE\xFF";
    // A unit is written low byte first in one text and high byte first in the other: 中, U+4E2D,
    // gives 2D 4E and 4E 2D. The halves of a surrogate pair are units like the rest and need no
    // special care.
    for (const char16_t unit : text) {
        little += static_cast<char>(unit & 0xFF);
        little += static_cast<char>(unit >> 8);
        big += static_cast<char>(unit >> 8);
        big += static_cast<char>(unit & 0xFF);
    }
    // Two rows with a mark ask for an encoding other than their own, so the mark has to win in
    // long texts as well.
    return {
        {"long_utf8", text_encoding::toUtf8(text), InputEncoding::detect, text},
        {"long_utf8_after_mark", "\xEF\xBB\xBF" + text_encoding::toUtf8(text), InputEncoding::gbk,
         text},
        {"long_utf16_little", little, InputEncoding::detect, text},
        {"long_utf16_big", big, InputEncoding::utf8, text},
        {"long_gbk", gbk, InputEncoding::gbk, gbkText},
    };
}

// The bytes handed to TextDecoding a few at a time, as the reads of a pipe
// may give them.
std::variant<std::u16string, Diagnostic>
decodedInPieces(std::string_view bytes, InputEncoding encoding, std::size_t piece) {
    // The decoder writes into this string as the pieces come, so it is declared first and outlives
    // the decoder.
    std::u16string text;
    TextDecoding decoding(encoding, text);
    // substr shortens the last piece by itself, but remove_prefix past the end is undefined, hence
    // the min. With no bytes at all add is not called, and finish alone must give the empty text.
    for (; !bytes.empty(); bytes.remove_prefix(std::min(piece, bytes.size()))) {
        if (!decoding.add(bytes.substr(0, piece))) {
            return decoding.failure();
        }
    }
    // Needed even when each piece was accepted: a lead byte or half a UTF-16 character at the end
    // can be told to be wrong only once it is known that nothing follows.
    if (!decoding.finish()) {
        return decoding.failure();
    }
    return text;
}

// A character cut between two pieces is decoded whole with the next, and a
// refusal names the place it names when the bytes come whole.
class PieceByPiece : public testing::TestWithParam<std::size_t> {};

// Runs the short rows and then the long ones at one piece size. The rows are looped over and not
// made into tests, so the messages carry the row's name.
TEST_P(PieceByPiece, givesTheTextOfTheWholeBytes) {
    for (const TextCase &row : kTexts) {
        const auto decoded = decodedInPieces(row.bytes, row.encoding, GetParam());
        ASSERT_TRUE(std::holds_alternative<std::u16string>(decoded))
            << row.name << ": " << std::get<Diagnostic>(decoded).message;
        EXPECT_EQ(std::get<std::u16string>(decoded), row.text) << row.name;
    }
    for (const LongText &row : longTexts()) {
        const auto decoded = decodedInPieces(row.bytes, row.encoding, GetParam());
        ASSERT_TRUE(std::holds_alternative<std::u16string>(decoded))
            << row.name << ": " << std::get<Diagnostic>(decoded).message;
        // Compared inside EXPECT_TRUE, so a failure does not print two texts of 3000 units.
        EXPECT_TRUE(std::get<std::u16string>(decoded) == row.text) << row.name;
    }
}

// Pieces of one byte split the lead byte from the byte that shows it is wrong, and the offset must
// still be that of the lead byte.
TEST_P(PieceByPiece, refusesAtThePlaceOfTheWholeBytes) {
    for (const RefusedCase &row : kRefused) {
        const auto decoded = decodedInPieces(row.bytes, row.encoding, GetParam());
        ASSERT_TRUE(std::holds_alternative<Diagnostic>(decoded)) << row.name;
        const Diagnostic &diagnostic = std::get<Diagnostic>(decoded);
        EXPECT_EQ(diagnostic.message, row.diagnostic.message) << row.name;
        EXPECT_EQ(diagnostic.line, row.diagnostic.line) << row.name;
        EXPECT_EQ(diagnostic.column, row.diagnostic.column) << row.name;
    }
}

// The same bad bytes far into a long text: the offset counts every piece.
TEST_P(PieceByPiece, refusesFarIntoALongText) {
    const std::string bytes = std::string(1000, 'a') + "\n" + "中\xC3\x28";
    const auto decoded = decodedInPieces(bytes, InputEncoding::utf8, GetParam());
    ASSERT_TRUE(std::holds_alternative<Diagnostic>(decoded));
    const Diagnostic &diagnostic = std::get<Diagnostic>(decoded);
    EXPECT_EQ(diagnostic.message, "invalid UTF-8 at byte offset 1004 (byte 0xC3)");
    EXPECT_EQ(diagnostic.line, 2u);
    EXPECT_EQ(diagnostic.column, 2u);
}

// The small sizes cut characters at their different bytes, and the odd ones also split UTF-16
// units. At 4096 the short rows come in one piece, while the long texts, the GBK one with 4125
// bytes included, are still cut once.
INSTANTIATE_TEST_SUITE_P(Sizes, PieceByPiece, testing::Values(1, 2, 3, 4, 5, 7, 511, 4096),
                         [](const auto &row) { return "pieces_of_" + std::to_string(row.param); });

// The same long texts through decodeText, so a failure here as well as in the pieces points at the
// decoding and not at the joins.
TEST(LongText, wholeIsTheTextItsBytesStandFor) {
    for (const LongText &row : longTexts()) {
        const auto decoded = decodeText(row.bytes, row.encoding);
        ASSERT_TRUE(std::holds_alternative<std::u16string>(decoded))
            << row.name << ": " << std::get<Diagnostic>(decoded).message;
        EXPECT_TRUE(std::get<std::u16string>(decoded) == row.text) << row.name;
    }
}

} // namespace
