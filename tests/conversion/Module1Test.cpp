/*
 * Compares Module1's table text and its window calls with worked examples. CodeTableText is
 * checked against exact tables, then line by line through linesOf, and for long inputs by reading
 * the table back with parseCodeTable. WriteCodeTable runs against a RecordingWindow, whose calls
 * are compared as one ordered list. A good text clears the output, writes the table and moves the
 * focus; a refused one ends with its notice; an empty one shows its notice and still moves the
 * focus.
 */
#include "conversion/Module1.h"
#include "conversion/CodeValue.h"
#include "tests/conversion/CodeTableParser.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace {

// The default text is empty, so OutputSet{} in an expected list stands for the call that clears
// the output.
struct OutputSet {
    std::u16string text;
    bool operator==(const OutputSet &) const = default;
};
// Holds no data, so two of them are equal and a comparison checks only that the focus moved at
// that place in the list.
struct FocusMoved {
    bool operator==(const FocusMoved &) const = default;
};
using WindowEvent = std::variant<OutputSet, FocusMoved, Notice>;

// Keeps every effect of a run in order, so the order itself is checked.
class RecordingWindow : public CodeTableWindow {
public:
    // Tests compare the whole list, so an extra, missing or swapped call fails.
    std::vector<WindowEvent> events;

    void setOutputText(std::u16string_view text) override {
        // The text is copied because a view need not outlive the call, and the list is read after
        // the run.
        events.emplace_back(OutputSet{std::u16string(text)});
    }
    void focusOutput() override { events.emplace_back(FocusMoved{}); }
    void showNotice(const Notice &notice) override { events.emplace_back(notice); }
};

const Notice kRefusedNotice{std::u16string(Module1::kRefusedText),
                            std::u16string(Module1::kErrorTitle), NoticeIcon::error};
const Notice kEmptyNotice{std::u16string(Module1::kEmptyText), std::u16string(Module1::kErrorTitle),
                          NoticeIcon::error};

std::u16string repeated(std::u16string_view piece, std::size_t times) {
    std::u16string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// Splits at CR LF only, so a lone CR or LF stays inside its line. What follows the last pair is
// added even when empty: a table ending in CR LF gives a last line "", one ending in "0};" gives
// that as its last line.
std::vector<std::u16string> linesOf(std::u16string_view table) {
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = table.find(u"\r\n", start)) != std::u16string_view::npos;
         start = end + 2) {
        lines.emplace_back(table.substr(start, end - start));
    }
    lines.emplace_back(table.substr(start));
    return lines;
}

// The wording is written out here because kRefusedNotice and kEmptyNotice are built from these
// same constants and would follow a change unnoticed.
TEST(CodeTableMessages, areExactlyTheProgramsWording) {
    EXPECT_EQ(Module1::kErrorTitle, u"\u9519\u8BEF");
    EXPECT_EQ(Module1::kRefusedText,
              u"\u8BF7\u4E0D\u8981\u8F93\u5165\u82F1\u6587\u5B57\u7B26\uFF01\u8BE5\u8F6F\u4EF6"
              u"\u4EC5\u4E3A\u4E86\u67E5\u770BQuelmar\uFF01\u82F1\u6587\u8FD9\u6837\u653E\u8FDB"
              u"\u53BB\u5728LCD\u4E0A\u663E\u793A\u662F\u4E0D\u5BF9\u7684\uFF01");
    EXPECT_EQ(Module1::kEmptyText, u"\u4E0D\u8981\u7A7A\u7740\u554A\uFF0C\u4E0D\u7136\u8F6C\u4E2A"
                                   u"6\u554A");
}

struct LayoutCase {
    const char *name;
    std::u16string_view input;
    std::u16string_view table;
};

void PrintTo(const LayoutCase &row, std::ostream *out) {
    *out << row.name;
}

// A line holds ten entries and then the comment with their characters. The terminator joins a
// partial last line, so twelve characters give ten entries, then two and the 0. After exactly ten
// it stands alone as "0};", with no comment and no line break.
const LayoutCase kLayoutCases[] = {
    {"one_character", u"中", u"unsigned short table[] = {\r\n0xD6D0,0};    //中\r\n"},
    {"two_characters", u"中文", u"unsigned short table[] = {\r\n0xD6D0,0xCEC4,0};    //中文\r\n"},
    {"ten_characters_end_with_bare_terminator", u"欢迎使用液晶显示模块",
     u"unsigned short table[] = {\r\n"
     u"0xBBB6,0xD3AD,0xCAB9,0xD3C3,0xD2BA,0xBEA7,0xCFD4,0xCABE,0xC4A3,0xBFE9,"
     u"    //欢迎使用液晶显示模块\r\n"
     u"0};"},
    {"twelve_characters", u"欢迎使用液晶显示模块测试",
     u"unsigned short table[] = {\r\n"
     u"0xBBB6,0xD3AD,0xCAB9,0xD3C3,0xD2BA,0xBEA7,0xCFD4,0xCABE,0xC4A3,0xBFE9,"
     u"    //欢迎使用液晶显示模块\r\n"
     u"0xB2E2,0xCAD4,0};    //测试\r\n"},
    {"space_is_an_entry_and_stays_in_comment", u"中 文",
     u"unsigned short table[] = {\r\n0xD6D0,0x20,0xCEC4,0};    //中 文\r\n"},
    {"lone_line_feed_stays_raw_in_comment", u"中\n文",
     u"unsigned short table[] = {\r\n0xD6D0,0xA,0xCEC4,0};    //中\n文\r\n"},
    {"pair_left_by_line_break_removal", u"中\r\n文",
     u"unsigned short table[] = {\r\n0xD6D0,0xD,0xA,0xCEC4,0};    //中\r\n文\r\n"},
    {"accepted_single_bytes", u"0z\t!~\x7F€",
     u"unsigned short table[] = {\r\n0x30,0x7A,0x9,0x21,0x7E,0x7F,0x80,0};    //0z\t!~\x7F€\r\n"},
    {"fullwidth_punctuation", u"你好！",
     u"unsigned short table[] = {\r\n0xC4E3,0xBAC3,0xA3A1,0};    //你好！\r\n"},
    // 誠 is D5 5C and 衆 is D0 5C: saved as GBK, their trail byte is a backslash.
    {"full_line_ending_in_backslash_byte_gets_ideographic_space", u"欢迎使用液晶显示模誠",
     u"unsigned short table[] = {\r\n"
     u"0xBBB6,0xD3AD,0xCAB9,0xD3C3,0xD2BA,0xBEA7,0xCFD4,0xCABE,0xC4A3,0xD55C,"
     u"    //欢迎使用液晶显示模誠\u3000\r\n"
     u"0};"},
    {"last_partial_line_ending_in_backslash_byte_gets_ideographic_space", u"中衆",
     u"unsigned short table[] = {\r\n0xD6D0,0xD05C,0};    //中衆\u3000\r\n"},
    {"backslash_byte_inside_a_comment_changes_nothing", u"衆中",
     u"unsigned short table[] = {\r\n0xD05C,0xD6D0,0};    //衆中\r\n"},
};

class CodeTableLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(CodeTableLayout, matchesTheWorkedTable) {
    EXPECT_EQ(Module1::CodeTableText(GetParam().input), GetParam().table);
}

TEST_P(CodeTableLayout, isWrittenAfterEmptyingTheOutputThenTakesTheFocus) {
    RecordingWindow window;
    Module1::WriteCodeTable(GetParam().input, window);
    // The output is cleared by a call of its own before the table arrives, so a run that writes no
    // table still leaves nothing old behind.
    const std::vector<WindowEvent> expected{
        OutputSet{}, OutputSet{std::u16string(GetParam().table)}, FocusMoved{}};
    EXPECT_EQ(window.events, expected);
}

INSTANTIATE_TEST_SUITE_P(WorkedExamples, CodeTableLayout, testing::ValuesIn(kLayoutCases),
                         nameOfRow);

TEST(CodeTableLayout, twentyCharactersEndWithTerminatorAloneOnFourthLine) {
    const std::u16string table = Module1::CodeTableText(repeated(u"中文", 10));
    const std::vector<std::u16string> lines = linesOf(table);
    // Twenty characters fill two lines of ten: the declaration, those two lines and the lone
    // terminator make four.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], u"unsigned short table[] = {");
    EXPECT_EQ(lines[1], repeated(u"0xD6D0,0xCEC4,", 5) + u"    //" + repeated(u"中文", 5));
    EXPECT_EQ(lines[2], lines[1]);
    EXPECT_EQ(lines[3], u"0};");
}

TEST(CodeTableLayout, twentyOneCharactersEndWithOneEntryAndItsComment) {
    const std::u16string table = Module1::CodeTableText(repeated(u"中文", 10) + u"中");
    const std::vector<std::u16string> lines = linesOf(table);
    // The declaration, two full lines and the partial one make four; the fifth is the empty piece
    // after the closing CR LF.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3], u"0xD6D0,0};    //中");
    EXPECT_EQ(lines[4], u"");
}

// Beyond the old 32,766-character limit the layout rules hold unchanged.
TEST(CodeTableLayout, longTextsKeepEveryCodeAndCharacter) {
    // The first three lengths lie on both sides of 32,767, the largest signed 16-bit value, and
    // 65,537 lies beyond the unsigned 16-bit range, so a 16-bit position or count would show here.
    for (const std::size_t length : {32766u, 32767u, 32768u, 65537u, 1000000u}) {
        // The piece has ten characters, so one more than length / 10 always reaches the length:
        // 32,766 needs 3,277 pieces, 32,770 characters, and resize cuts the last four.
        std::u16string text = repeated(u"液晶显示 模块，中文", length / 10 + 1);
        text.resize(length);
        const std::optional<ParsedCodeTable> parsed = parseCodeTable(Module1::CodeTableText(text));
        ASSERT_TRUE(parsed) << length;
        EXPECT_EQ(parsed->characters, text) << length;
        ASSERT_EQ(parsed->codes.size(), length);
        // Positions count from 1 and the parsed codes from 0. The step of 997 keeps a million
        // characters quick to check, and as it shares no factor with 10, the samples pass through
        // all ten characters of the piece.
        for (std::size_t position = 1; position <= length; position += 997) {
            EXPECT_EQ(parsed->codes[position - 1], CodeOf(text, position));
        }
    }
}

struct RefusedCase {
    const char *name;
    std::u16string_view input;
};

void PrintTo(const RefusedCase &row, std::ostream *out) {
    *out << row.name;
}

// Some rows are close neighbours of accepted input: 0 and z pass in kLayoutCases, while 1 and y
// are refused here. One refused character is enough, wherever it stands among good ones.
const RefusedCase kRefusedCases[] = {
    {"latin_after_chinese", u"中文A"},
    {"digit_one", u"1"},
    {"lower_y", u"中y"},
    {"many_refused_characters_one_notice", u"ABCabc123"},
    {"character_outside_code_page", u"中\x3400"},
    {"emoji_surrogate_pair", u"中\xD83D\xDE00"},
    {"lone_low_surrogate", u"\xDE00"},
    {"zero_width_space", u"中\x200B文"},
    {"question_mark", u"?"},
};

class RefusedText : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedText, leavesOutputEmptyWithOneNoticeAndFocusUnmoved) {
    RecordingWindow window;
    Module1::WriteCodeTable(GetParam().input, window);
    // One notice is expected however many characters are refused, and no FocusMoved follows it.
    const std::vector<WindowEvent> expected{OutputSet{}, kRefusedNotice};
    EXPECT_EQ(window.events, expected);
}

INSTANTIATE_TEST_SUITE_P(Errors, RefusedText, testing::ValuesIn(kRefusedCases), nameOfRow);

TEST(EmptyText, isReportedAndOutputEmptyTakesTheFocus) {
    RecordingWindow window;
    Module1::WriteCodeTable(u"", window);
    // Unlike a refused text, an empty one moves the focus after its notice.
    const std::vector<WindowEvent> expected{OutputSet{}, kEmptyNotice, FocusMoved{}};
    EXPECT_EQ(window.events, expected);
}

} // namespace
