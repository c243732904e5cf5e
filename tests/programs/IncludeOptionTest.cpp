// The C file's options in each of the three programs, in-process: the lines
// --include puts in the C file and in the header, the header's place, the
// line ends, and the values each refuses. The three share the options, so
// one table runs every case through every program.

#include "programs/font/FontProgram.h"
#include "programs/image/ImageProgram.h"
#include "programs/table/TableProgram.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScratchFiles.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestFonts.h"
#include "tests/support/TextLines.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

// Feeds console programs one small input each with chosen options and compares what they write
// with expected text. A ProgramRow says what input one program needs; ProgramFolder turns that
// row, a case's options and the outputs into an argument list, runs it in a scratch folder and
// keeps a listing taken just before the run. Accepted options are judged by splitting the written
// texts into lines and looking around the first #include; refused ones by status 2, the exact
// error text and a listing equal to the earlier one. Cases with the font are skipped when the font
// is not present, so its absence does not count as a failure.
struct ProgramRow {
    const char *name;
    // Serves twice: as the first argument of the run, and as the start of the error text the
    // refusal tests expect.
    const char *program;
    ConsoleProgram run;
    // A font the program reads, or nullptr.
    const TestFont *font;
    // Whether it reads a picture file rather than text on standard input.
    bool picture;
};

// googletest finds this by argument-dependent lookup, also for a row inside a tuple, and so
// reports a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const ProgramRow &row, std::ostream *out) {
    *out << row.name;
}

// Which inputs a run gets follows from the last two fields alone: runWith() asks neither for the
// name nor for the function, so a further program needs only a row here.
const ProgramRow kPrograms[] = {
    {"table", "quelmar-table", runTableProgram, nullptr, false},
    {"font", "quelmar-font", runFontProgram, &kUnifontPcf, false},
    {"image", "quelmar-image", runImageProgram, nullptr, true},
};

// A 9x3 arrow as plain PBM, for quelmar-image.
constexpr std::string_view kArrow = "P1\n9 3\n000010000\n111111111\n000010000\n";

using Result = ProgramResult;

bool isComment(const std::string &line) {
    return line.empty() || line.starts_with("//");
}

// Without an #include the result is lines.size(), which is no valid index. The callers pass it on
// to expectIncludesAt(), whose first check then fails: with 40 lines and one include wanted, 40 +
// 1 is more than 40.
std::size_t firstInclude(const std::vector<std::string> &lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].starts_with("#include")) {
            return i;
        }
    }
    return lines.size();
}

// The include lines one after another from at, and no other include.
void expectIncludesAt(const std::vector<std::string> &lines, std::size_t at,
                      const std::vector<std::string> &includes) {
    // Has to come before the loop, which would otherwise index past the end when the text is too
    // short or holds no #include. A failed ASSERT leaves only this helper; the calling test goes
    // on.
    ASSERT_LE(at + includes.size(), lines.size());
    for (std::size_t i = 0; i < includes.size(); ++i) {
        EXPECT_EQ(lines[at + i], includes[i]) << "line " << at + i;
    }
    // Looks only behind the expected block. Lines before it need no look, because the callers take
    // at from firstInclude().
    for (std::size_t i = at + includes.size(); i < lines.size(); ++i) {
        EXPECT_FALSE(lines[i].starts_with("#include")) << "line " << i << ": " << lines[i];
    }
}

class ProgramFolder : public ScratchFolder {
protected:
    // Runs the program on one character, or on the arrow, with the options
    // given after its own, the C file and (unless told) the header in the
    // folder.
    Result run(const ProgramRow &program, const std::vector<std::string> &options,
               bool header = true) {
        // Both outputs are built on the scratch folder's path, so callers of run() do not have to
        // enter the folder. Tests that pass bare names go through runWith() and call enterFolder()
        // first.
        std::vector<std::string> outputs{"-o", u8(folder / "out.c")};
        if (header) {
            outputs.insert(outputs.end(), {"--header", u8(folder / "out.h")});
        }
        return runWith(program, options, outputs);
    }

    // The same with the outputs as given.
    Result runWith(const ProgramRow &program, const std::vector<std::string> &options,
                   const std::vector<std::string> &outputs) {
        // The order is the program's name, its own input arguments, the options under test, then
        // the outputs.
        std::vector<std::string> arguments{program.program};
        std::string input;
        if (program.font != nullptr) {
            arguments.insert(arguments.end(), {"--font", program.font->path, "--size", "16"});
        }
        // The picture goes to disk and its path into the arguments, while the standard input stays
        // empty; the other programs get a single character on standard input instead.
        if (program.picture) {
            writeAll(folder / "arrow.pbm", kArrow);
            arguments.push_back(u8(folder / "arrow.pbm"));
        } else {
            input = "中";
        }
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.insert(arguments.end(), outputs.begin(), outputs.end());
        // Taken after arrow.pbm is written and before the program starts. Any earlier, the picture
        // itself would show up as a new file and the tests that expect nothing written would fail.
        before = listing();
        return runProgram(program.run, arguments, input);
    }

    // The folder's listing from the latest runWith(). Each run replaces it, so a test has to
    // compare it with listing() before it runs the program again.
    std::set<std::string> before;
};

std::vector<std::string> includeOptions(const std::vector<std::string> &headers) {
    std::vector<std::string> options;
    for (const std::string &header : headers) {
        options.insert(options.end(), {"--include", header});
    }
    return options;
}

// ---------------------------------------------------------------------------
// Headers taken.

struct IncludeRow {
    const char *name;
    std::vector<std::string> headers;
    // The #include lines expected for these headers, in order and without line ends.
    std::vector<std::string> lines;
};

void PrintTo(const IncludeRow &row, std::ostream *out) {
    *out << row.name;
}

// A bare name is expected in quotes, one in angle brackets just as given. In the row of two,
// zeta.h stands before avr/pgmspace.h, so a program that put the names in alphabetical order would
// fail.
const IncludeRow kIncludes[] = {
    {"quoted", {"lcd.h"}, {"#include \"lcd.h\""}},
    {"angle_brackets", {"<avr/pgmspace.h>"}, {"#include <avr/pgmspace.h>"}},
    {"two_in_the_order_given",
     {"zeta.h", "<avr/pgmspace.h>"},
     {"#include \"zeta.h\"", "#include <avr/pgmspace.h>"}},
    {"folder_and_space", {"drivers/oled 1.h"}, {"#include \"drivers/oled 1.h\""}},
};

class Include : public ProgramFolder,
                public testing::WithParamInterface<std::tuple<ProgramRow, IncludeRow>> {};

TEST_P(Include, comesAfterTheHeadCommentBeforeAnythingDeclaredWithoutAHeader) {
    const auto &[program, row] = GetParam();
    if (program.font != nullptr && !present(*program.font)) {
        GTEST_SKIP() << missingText(*program.font);
    }
    // The false leaves --header out, so the C file has to carry the include lines itself.
    const Result result = run(program, includeOptions(row.headers), false);
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::string source = readAll(folder / "out.c");
    for (const std::string &line : row.lines) {
        // Searched in the raw text together with the line end, because the lines compared further
        // down carry none.
        EXPECT_NE(source.find(line + systemLineEnds("\r\n")), std::string::npos) << line;
    }
    const std::vector<std::string> lines = linesOf(source);
    const std::size_t at = firstInclude(lines);
    for (std::size_t i = 0; i < at && i < lines.size(); ++i) {
        EXPECT_TRUE(isComment(lines[i])) << "line " << i << ": " << lines[i];
    }
    expectIncludesAt(lines, at, row.lines);
}

// The header brings them, once: a vendor's header without an include guard
// included twice would define its types twice.
TEST_P(Include, standsInTheHeaderOnlyWhichTheCFileIncludesFirst) {
    const auto &[program, row] = GetParam();
    if (program.font != nullptr && !present(*program.font)) {
        GTEST_SKIP() << missingText(*program.font);
    }
    const Result result = run(program, includeOptions(row.headers));
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::vector<std::string> lines = linesOf(readAll(folder / "out.c"));
    const std::size_t at = firstInclude(lines);
    for (std::size_t i = 0; i < at && i < lines.size(); ++i) {
        EXPECT_TRUE(isComment(lines[i])) << "line " << i << ": " << lines[i];
    }
    // Expecting out.h alone also proves that the given headers are absent from the C file:
    // expectIncludesAt() fails on any #include after the expected ones.
    expectIncludesAt(lines, at, {"#include \"out.h\""});
}

TEST_P(Include, comesInTheHeaderRightAfterItsIncludeGuard) {
    const auto &[program, row] = GetParam();
    if (program.font != nullptr && !present(*program.font)) {
        GTEST_SKIP() << missingText(*program.font);
    }
    const Result result = run(program, includeOptions(row.headers));
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::vector<std::string> lines = linesOf(readAll(folder / "out.h"));
    const std::size_t at = firstInclude(lines);
    // Starting at the first include's index means "no #define found yet"; the check after the loop
    // tells that apart from a real guard, which must lie before the includes.
    std::size_t guard = at;
    for (std::size_t i = 0; i < at && i < lines.size(); ++i) {
        if (lines[i].starts_with("#define ")) {
            guard = i;
            break;
        }
    }
    ASSERT_LT(guard, at) << "no #define of an include guard before the includes";
    // The lines below use guard - 1, which would wrap round to a huge index if the #define were
    // the very first line.
    ASSERT_GE(guard, 1u);
    // Eight is the length of "#define " with its blank: "#define OUT_H" leaves OUT_H, so the line
    // above must read "#ifndef OUT_H". Anything after the guard's name in the #define would break
    // the match too.
    EXPECT_EQ(lines[guard - 1], "#ifndef " + lines[guard].substr(8));
    for (std::size_t i = 0; i < guard - 1; ++i) {
        EXPECT_TRUE(isComment(lines[i])) << "line " << i << ": " << lines[i];
    }
    // Only blank lines may stand between the guard and the first include, so a declaration or
    // comment that slips in there is caught.
    for (std::size_t i = guard + 1; i < at; ++i) {
        EXPECT_EQ(lines[i], "") << "line " << i;
    }
    expectIncludesAt(lines, at, row.lines);
}

// Pairs each program with each row: three programs and four rows make twelve cases of every test
// above.
INSTANTIATE_TEST_SUITE_P(Headers, Include,
                         testing::Combine(testing::ValuesIn(kPrograms),
                                          testing::ValuesIn(kIncludes)),
                         nameOfRow);

// ---------------------------------------------------------------------------
// Headers refused: a wrong use, said with the option's name, and no file
// written.

struct RefusedRow {
    const char *name;
    std::vector<std::string> headers;
    // The words between "--include: " and the line about --help, compared to the letter.
    std::string message;
};

void PrintTo(const RefusedRow &row, std::ostream *out) {
    *out << row.name;
}

// The messages show a control character as <U+000A> and bytes that are not UTF-8 as \xD6, while
// readable Chinese stays as it is, though refused. In the last row the first header is fine, so
// one wrong header must be enough to refuse the whole run, and the message must name that one.
const RefusedRow kRefused[] = {
    {"empty", {""}, "the header's name is empty"},
    {"empty_brackets", {"<>"}, "the header's name is empty"},
    {"quote_inside",
     {"lcd\"1.h"},
     "'lcd\"1.h' holds a quote: give the header's name without quotes, or in angle brackets"},
    {"in_quotes",
     {"\"lcd.h\""},
     "'\"lcd.h\"' holds a quote: give the header's name without quotes, or in angle brackets"},
    {"line_break",
     {"lcd.h\n"},
     "'lcd.h<U+000A>' is not printable ASCII: a header's name stays on its #include line"},
    {"line_break_in_brackets",
     {"<lcd\r\n.h>"},
     "'<lcd<U+000D><U+000A>.h>' is not printable ASCII: a header's name stays on its #include "
     "line"},
    {"tab",
     {"lcd\t.h"},
     "'lcd<U+0009>.h' is not printable ASCII: a header's name stays on its #include line"},
    {"delete",
     {"lcd\x7F.h"},
     "'lcd<U+007F>.h' is not printable ASCII: a header's name stays on its #include line"},
    {"chinese",
     {"液晶.h"},
     "'液晶.h' is not printable ASCII: a header's name stays on its #include line"},
    {"gbk_bytes",
     {"\xD6\xD0.h"},
     "'\\xD6\\xD0.h' is not printable ASCII: a header's name stays on its #include line"},
    {"unclosed_bracket", {"<stdio.h"}, "'<stdio.h' opens an angle bracket that it does not close"},
    {"lone_bracket", {"<"}, "'<' opens an angle bracket that it does not close"},
    {"bracket_inside_brackets",
     {"<avr<pgmspace.h>"},
     "'<avr<pgmspace.h>' holds an angle bracket inside its brackets"},
    {"closing_bracket_inside_brackets",
     {"<avr>pgmspace.h>"},
     "'<avr>pgmspace.h>' holds an angle bracket inside its brackets"},
    {"second_of_two",
     {"lcd.h", "<stdio.h"},
     "'<stdio.h' opens an angle bracket that it does not close"},
};

class RefusedInclude : public ProgramFolder,
                       public testing::WithParamInterface<std::tuple<ProgramRow, RefusedRow>> {};

TEST_P(RefusedInclude, exitsWithTwoSaysWhyAndWritesNothing) {
    const auto &[program, row] = GetParam();
    if (program.font != nullptr && !present(*program.font)) {
        GTEST_SKIP() << missingText(*program.font);
    }
    // Asks for both the C file and the header, so the listing check below covers either of them
    // being left behind.
    const Result result = run(program, includeOptions(row.headers));
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, std::string(program.program) + ": --include: " + row.message +
                                 "\nRun '" + program.program + " --help' for more information.\n");
    EXPECT_EQ(listing(), before);
}

INSTANTIATE_TEST_SUITE_P(Headers, RefusedInclude,
                         testing::Combine(testing::ValuesIn(kPrograms),
                                          testing::ValuesIn(kRefused)),
                         nameOfRow);

// ---------------------------------------------------------------------------
// The header as the C file includes it: its path from the C file's folder,
// with the files named as typed in the folder.

struct HeaderPlaceRow {
    const char *name;
    // -o's value, or nothing for standard output.
    const char *output;
    // The value of --header as typed, relative to the scratch folder that the test enters.
    const char *header;
    // What must stand between the quotes of the C file's #include, counted from the folder the C
    // file is in.
    const char *include;
};

void PrintTo(const HeaderPlaceRow &row, std::ostream *out) {
    *out << row.name;
}

// Take the row with dots: ./out/../out/a.c lies in out and sub/./x.h in sub, so from out the way
// is ../sub/x.h. With standard output there is no C file's folder, and the path counts from the
// current one.
const HeaderPlaceRow kHeaderPlaces[] = {
    {"beside", "a.c", "a.h", "a.h"},
    {"in_a_folder_below", "a.c", "sub/x.h", "sub/x.h"},
    {"both_in_one_folder", "out/a.c", "out/a.h", "a.h"},
    {"in_a_folder_above", "out/a.c", "x.h", "../x.h"},
    {"in_a_folder_beside", "out/a.c", "sub/x.h", "../sub/x.h"},
    {"through_dot_and_dot_dot", "./out/../out/a.c", "sub/./x.h", "../sub/x.h"},
    {"standard_output_from_the_current_folder", "", "sub/x.h", "sub/x.h"},
    {"dash_as_standard_output", "-", "x.h", "x.h"},
    {"space_and_chinese_in_the_name", "a.c", "sub/液晶 屏.h", "sub/液晶 屏.h"},
};

// Goes through u8string so that the bytes are read as UTF-8 on each system. A path made from a
// plain char string would be read in the code page on Windows and spoil the Chinese name.
std::filesystem::path pathOf(std::string_view utf8) {
    return std::u8string(utf8.begin(), utf8.end());
}

class HeaderPlace : public ProgramFolder,
                    public testing::WithParamInterface<std::tuple<ProgramRow, HeaderPlaceRow>> {};

TEST_P(HeaderPlace, isIncludedByItsPathFromTheCFilesFolder) {
    const auto &[program, row] = GetParam();
    if (program.font != nullptr && !present(*program.font)) {
        GTEST_SKIP() << missingText(*program.font);
    }
    std::filesystem::create_directories(folder / "sub");
    std::filesystem::create_directories(folder / "out");
    // The rows hold relative names, which the program resolves against the current folder;
    // entering the scratch folder makes them land in it.
    enterFolder();
    std::vector<std::string> outputs{"--header", row.header};
    // An empty output and "-" both mean standard output, but only the dash is passed as -o below.
    // For either of them the C text is taken from result.output instead of a file.
    const bool toFile = std::string_view(row.output) != "" && std::string_view(row.output) != "-";
    if (std::string_view(row.output) != "") {
        outputs.insert(outputs.end(), {"-o", row.output});
    }
    const Result result = runWith(program, {}, outputs);
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::string source = toFile ? readAll(folder / pathOf(row.output)) : result.output;
    const std::vector<std::string> lines = linesOf(source);
    const std::size_t at = firstInclude(lines);
    expectIncludesAt(lines, at, {"#include \"" + std::string(row.include) + "\""});
    // And the compiler finds it there.
    const std::filesystem::path cFolder =
        toFile ? (folder / pathOf(row.output)).parent_path() : folder;
    // Joins the expected name to the C file's folder, as a compiler does for a quoted include: out
    // and ../sub/x.h must lead to the sub/x.h that was written.
    EXPECT_TRUE(std::filesystem::exists(cFolder / pathOf(row.include))) << row.include;
}

INSTANTIATE_TEST_SUITE_P(Headers, HeaderPlace,
                         testing::Combine(testing::ValuesIn(kPrograms),
                                          testing::ValuesIn(kHeaderPlaces)),
                         nameOfRow);

// A header the C file's #include cannot name: a wrong use, in words, and no
// file written.

struct RefusedHeaderRow {
    const char *name;
    // Passed as the bare value of --header, control characters included.
    std::string header;
    std::string message;
};

void PrintTo(const RefusedHeaderRow &row, std::ostream *out) {
    *out << row.name;
}

const RefusedHeaderRow kRefusedHeaders[] = {
    {"quote", "a\"b.h",
     "the C file cannot include --header's file as 'a\"b.h': a quote would end the #include's "
     "name"},
    {"line_break", "a\nb.h",
     "the C file cannot include --header's file as 'a<U+000A>b.h': a line break or another "
     "control character would break the #include's line"},
    {"carriage_return", "a.h\r",
     "the C file cannot include --header's file as 'a.h<U+000D>': a line break or another "
     "control character would break the #include's line"},
    {"tab", "a\tb.h",
     "the C file cannot include --header's file as 'a<U+0009>b.h': a line break or another "
     "control character would break the #include's line"},
#ifndef _WIN32
    // On Windows a backslash parts folders, and the #include gets a slash.
    {"backslash", "a\\b.h",
     "the C file cannot include --header's file as 'a\\b.h': C leaves a backslash in an "
     "#include's name undefined; name the header without one"},
#endif
};

class RefusedHeader : public ProgramFolder,
                      public testing::WithParamInterface<std::tuple<ProgramRow, RefusedHeaderRow>> {
};

TEST_P(RefusedHeader, exitsWithTwoSaysWhyAndWritesNothing) {
    const auto &[program, row] = GetParam();
    if (program.font != nullptr && !present(*program.font)) {
        GTEST_SKIP() << missingText(*program.font);
    }
    // Needed for the bare names a.c and the row's header. They also keep the folder's path out of
    // the error, which quotes the header as typed.
    enterFolder();
    const Result result = runWith(program, {}, {"-o", "a.c", "--header", row.header});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.output, "");
    // No option stands after the program's name here, unlike the --include refusals: the row's
    // message speaks of --header itself.
    EXPECT_EQ(result.errors, std::string(program.program) + ": " + row.message + "\nRun '" +
                                 program.program + " --help' for more information.\n");
    EXPECT_EQ(listing(), before);
}

INSTANTIATE_TEST_SUITE_P(Headers, RefusedHeader,
                         testing::Combine(testing::ValuesIn(kPrograms),
                                          testing::ValuesIn(kRefusedHeaders)),
                         nameOfRow);

// ---------------------------------------------------------------------------
// Line ends: the system's unless chosen, in the C file, the header and on
// standard output alike.

struct LineEndsRow {
    const char *name;
    std::vector<std::string> options;
    // Whether the texts must end their lines with CR LF; false stands for LF alone.
    bool crlf;
};

void PrintTo(const LineEndsRow &row, std::ostream *out) {
    *out << row.name;
}

#ifdef _WIN32
constexpr bool kSystemIsCrlf = true;
#else
constexpr bool kSystemIsCrlf = false;
#endif

// With no option the expected form depends on the system the test is built for. The last row shows
// that the value's case does not matter.
const LineEndsRow kLineEnds[] = {
    {"system_by_default", {}, kSystemIsCrlf},
    {"lf", {"--line-ends", "lf"}, false},
    {"crlf", {"--line-ends", "crlf"}, true},
    {"named_in_capitals", {"--line-ends", "CRLF"}, true},
};

// Every line ends alike: each LF after a CR with CR LF, and no CR at all
// with LF, so that not one line is left in the other form.
void expectLineEnds(const std::string &text, bool crlf, const char *what) {
    // Fails on an empty text as well as on a last line without an end.
    ASSERT_TRUE(text.ends_with('\n')) << what;
    std::size_t lines = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++lines;
            // One comparison serves both forms: a lone LF fails when CR LF is wanted, and a CR
            // before the LF fails when it is not. The test for i > 0 keeps a text that starts with
            // LF from being read before its beginning.
            EXPECT_EQ(i > 0 && text[i - 1] == '\r', crlf) << what << ", line " << lines;
        } else if (text[i] == '\r') {
            // A CR passes only in the CR LF form and directly before an LF. The helper stops at
            // the first stray one.
            ASSERT_TRUE(crlf && i + 1 < text.size() && text[i + 1] == '\n')
                << what << ": a CR that ends no line, after line " << lines;
        }
    }
    // A single line could not show that the ends are alike throughout, so the text must have at
    // least two.
    EXPECT_GE(lines, 2u) << what;
}

class LineEnds : public ProgramFolder,
                 public testing::WithParamInterface<std::tuple<ProgramRow, LineEndsRow>> {};

TEST_P(LineEnds, endEveryLineOfEveryTextWritten) {
    const auto &[program, row] = GetParam();
    if (program.font != nullptr && !present(*program.font)) {
        GTEST_SKIP() << missingText(*program.font);
    }
    const Result files = run(program, row.options);
    ASSERT_EQ(files.status, 0) << files.errors;
    expectLineEnds(readAll(folder / "out.c"), row.crlf, "the C file");
    expectLineEnds(readAll(folder / "out.h"), row.crlf, "the header");
    // With no outputs given, the C text comes out on standard output, and the same options must
    // shape its line ends too.
    const Result standard = runWith(program, row.options, {});
    ASSERT_EQ(standard.status, 0) << standard.errors;
    expectLineEnds(standard.output, row.crlf, "standard output");
    // Nothing else differs: the text is the window's form with other ends.
    const Result crlf = runWith(program, {"--line-ends", "crlf"}, {});
    ASSERT_EQ(crlf.status, 0) << crlf.errors;
    std::string lf = crlf.output;
    // With the CRs gone from both texts only the LFs are left as ends, so the comparison shows
    // that the option changes nothing but the ends.
    std::erase(lf, '\r');
    std::string given = standard.output;
    std::erase(given, '\r');
    EXPECT_EQ(given, lf);
}

INSTANTIATE_TEST_SUITE_P(Files, LineEnds,
                         testing::Combine(testing::ValuesIn(kPrograms),
                                          testing::ValuesIn(kLineEnds)),
                         nameOfRow);

class RefusedLineEnds : public ProgramFolder, public testing::WithParamInterface<ProgramRow> {};

TEST_P(RefusedLineEnds, exitsWithTwoSaysWhyAndWritesNothing) {
    const ProgramRow &program = GetParam();
    if (program.font != nullptr && !present(*program.font)) {
        GTEST_SKIP() << missingText(*program.font);
    }
    // The values run in a loop inside one test, so the fixture takes only the program as its
    // parameter. EXPECT lets the later values run after one fails; streaming the value tells which
    // it was.
    for (const char *value : {"cr", "", "lf crlf", "unix"}) {
        const Result result = run(program, {"--line-ends", value});
        EXPECT_EQ(result.status, 2) << value;
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(result.errors, std::string(program.program) + ": --line-ends: '" + value +
                                     "' is neither lf nor crlf\nRun '" + program.program +
                                     " --help' for more information.\n");
        // Compares with the listing of this round's run, since run() renews it for each value.
        EXPECT_EQ(listing(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedLineEnds, testing::ValuesIn(kPrograms), nameOfRow);

class RefusedTarget : public ProgramFolder, public testing::WithParamInterface<ProgramRow> {};

TEST_P(RefusedTarget, exitsWithTwoNamesTheTargetsAndWritesNothing) {
    const ProgramRow &program = GetParam();
    if (program.font != nullptr && !present(*program.font)) {
        GTEST_SKIP() << missingText(*program.font);
    }
    // avr-gcc begins with a known target's name and is still refused, so a matching start is not
    // enough.
    for (const char *value : {"avr-gcc", "", "keil"}) {
        const Result result = run(program, {"--target", value});
        EXPECT_EQ(result.status, 2) << value;
        EXPECT_EQ(result.output, "");
        // The error lists the known targets in a fixed order. Adding or moving one in the programs
        // means changing this text too.
        EXPECT_EQ(result.errors, std::string(program.program) + ": --target: '" + value +
                                     "' is not a toolchain --target knows: "
                                     "c51|sdcc|iar-avr|iar-arm|avr|arduino|arm|esp32\nRun '" +
                                     program.program + " --help' for more information.\n");
        EXPECT_EQ(listing(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedTarget, testing::ValuesIn(kPrograms), nameOfRow);

} // namespace
