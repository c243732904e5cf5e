#include "conversion/TextEncoding.h"

#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

// Strict UTF-8 read back one sequence at a time, at each edge of its forms,
// and against the encoder for every sequence of up to three bytes.
namespace {

using namespace std::string_view_literals;

struct SequenceCase {
    const char *name;
    std::string_view bytes;
    std::size_t offset;
    char32_t codePoint;
    std::size_t length; // 0: none
};

void PrintTo(const SequenceCase &row, std::ostream *out) {
    *out << row.name;
}

const SequenceCase kSequences[] = {
    {"ascii", "A", 0, U'A', 1},
    {"nul", "\0"sv, 0, 0, 1},
    {"delete", "\x7F", 0, 0x7F, 1},
    {"first_of_two_bytes", "\xC2\x80", 0, 0x80, 2},
    {"last_of_two_bytes", "\xDF\xBF", 0, 0x7FF, 2},
    {"first_of_three_bytes", "\xE0\xA0\x80", 0, 0x800, 3},
    {"chinese", "\xE4\xB8\xAD", 0, U'中', 3},
    {"before_the_surrogates", "\xED\x9F\xBF", 0, 0xD7FF, 3},
    {"after_the_surrogates", "\xEE\x80\x80", 0, 0xE000, 3},
    {"last_of_three_bytes", "\xEF\xBF\xBF", 0, 0xFFFF, 3},
    {"first_of_four_bytes", "\xF0\x90\x80\x80", 0, 0x10000, 4},
    {"last_code_point", "\xF4\x8F\xBF\xBF", 0, 0x10FFFF, 4},
    {"at_an_offset", "a\xE4\xB8\xAD", 1, U'中', 3},
    {"followed_by_more", "\xC3\xA9z", 0, U'é', 2},
    {"continuation_byte", "\x80", 0, 0, 0},
    {"overlong_two_bytes_c0", "\xC0\xAF", 0, 0, 0},
    {"overlong_two_bytes_c1", "\xC1\xBF", 0, 0, 0},
    {"overlong_three_bytes", "\xE0\x9F\xBF", 0, 0, 0},
    {"overlong_four_bytes", "\xF0\x8F\xBF\xBF", 0, 0, 0},
    {"first_surrogate", "\xED\xA0\x80", 0, 0, 0},
    {"last_surrogate", "\xED\xBF\xBF", 0, 0, 0},
    {"past_the_last_code_point", "\xF4\x90\x80\x80", 0, 0, 0},
    {"lead_f5", "\xF5\x80\x80\x80", 0, 0, 0},
    {"lead_ff", "\xFF", 0, 0, 0},
    {"cut_by_the_end", "\xE4\xB8", 0, 0, 0},
    {"cut_before_the_offset_ends", "ab\xF0\x9F\x98", 2, 0, 0},
    {"second_byte_ascii", "\xC3(", 0, 0, 0},
    {"third_byte_ascii", "\xE4\xB8("sv, 0, 0, 0},
    {"fourth_byte_a_lead", "\xF0\x9F\x98\xF0", 0, 0, 0},
};

class Sequences : public testing::TestWithParam<SequenceCase> {};

TEST_P(Sequences, StrictSequenceReadOrNone) {
    const text_encoding::Utf8CodePoint read =
        text_encoding::utf8CodePointAt(GetParam().bytes, GetParam().offset);
    EXPECT_EQ(read.length, GetParam().length);
    if (GetParam().length != 0) {
        EXPECT_EQ(read.codePoint, GetParam().codePoint);
    }
}

INSTANTIATE_TEST_SUITE_P(Bytes, Sequences, testing::ValuesIn(kSequences), nameOfRow);

// How many bytes a lead's high bits ask for: 0xxxxxxx one, 110xxxxx two,
// 1110xxxx three, 11110xxx four; any other byte stands alone.
std::size_t lengthOfPattern(unsigned lead) {
    return lead < 0x80   ? 1
           : lead < 0xC0 ? 1
           : lead < 0xE0 ? 2
           : lead < 0xF0 ? 3
           : lead < 0xF8 ? 4
                         : 1;
}

// The bits the bytes carry with every check left out: the lead's low bits,
// then six of each byte after it.
char32_t bitsOf(const std::string &bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    char32_t bits = bytes.size() == 1 ? lead : lead & (0x7Fu >> bytes.size());
    for (std::size_t i = 1; i < bytes.size(); ++i) {
        bits = bits << 6 | (static_cast<unsigned char>(bytes[i]) & 0x3Fu);
    }
    return bits;
}

// A sequence is read exactly when the encoder writes those very bytes for a
// code point outside the surrogates and not past U+10FFFF: any other form is
// overlong, a surrogate, too large or no UTF-8. True when it was read.
bool readExactlyWhenWritten(const std::string &bytes) {
    const char32_t bits = bitsOf(bytes);
    std::string written;
    text_encoding::appendUtf8(written, bits);
    const bool valid = written == bytes && !text_encoding::isSurrogate(bits) && bits <= 0x10FFFF;
    const text_encoding::Utf8CodePoint read = text_encoding::utf8CodePointAt(bytes, 0);
    EXPECT_EQ(read.length, valid ? bytes.size() : 0) << testing::PrintToString(bytes);
    if (valid) {
        EXPECT_EQ(read.codePoint, bits) << testing::PrintToString(bytes);
    }
    return valid;
}

TEST(Sequences, EverySequenceReadExactlyWhenTheEncoderWritesIt) {
    // Every sequence of up to three bytes; of four, every second byte with
    // the edges of a continuation byte after it.
    const unsigned kEdges[] = {0x00, 0x7F, 0x80, 0x8F, 0x90, 0xBF, 0xC0, 0xFF};
    for (unsigned lead = 0; lead < 0x100; ++lead) {
        const std::size_t length = lengthOfPattern(lead);
        bool started = false;
        for (unsigned second = 0; second < (length >= 2 ? 0x100u : 1u); ++second) {
            const std::size_t rest = length == 3 ? 0x100 : length == 4 ? std::size(kEdges) : 1;
            for (std::size_t k = 0; k < rest * (length == 4 ? rest : 1); ++k) {
                std::string bytes{static_cast<char>(lead)};
                if (length >= 2) {
                    bytes += static_cast<char>(second);
                }
                if (length == 3) {
                    bytes += static_cast<char>(k);
                }
                if (length == 4) {
                    bytes += static_cast<char>(kEdges[k / rest]);
                    bytes += static_cast<char>(kEdges[k % rest]);
                }
                started = readExactlyWhenWritten(bytes) || started;
            }
        }
        // What the cut sequences at the end of a piece are told by.
        EXPECT_EQ(text_encoding::utf8LengthOf(static_cast<unsigned char>(lead)),
                  started ? length : 0)
            << lead;
    }
}

TEST(Sequences, EveryCodePointReadBackFromItsBytes) {
    for (char32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
        if (text_encoding::isSurrogate(codePoint)) {
            continue;
        }
        std::string bytes;
        text_encoding::appendUtf8(bytes, codePoint);
        const text_encoding::Utf8CodePoint read = text_encoding::utf8CodePointAt(bytes, 0);
        ASSERT_EQ(read.length, bytes.size()) << std::hex << static_cast<unsigned>(codePoint);
        ASSERT_EQ(read.codePoint, codePoint);
    }
}

} // namespace
