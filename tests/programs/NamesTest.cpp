// The names the C files declare, through all three programs in-process: a
// name that meets a keyword, main, the C library, the header's include
// guard or the file's other names is refused in words with nothing written
// when the user gave it, and changed, with a line in the head that says so,
// when it comes from a picture's file. --prefix takes what may stand before
// a type. The files that matter are compiled with gcc where there is one.

#include "jobs/CNames.h"
#include "jobs/Wording.h"
#include "programs/font/FontProgram.h"
#include "programs/image/ImageProgram.h"
#include "programs/table/TableProgram.h"
#include "tests/support/HostCommand.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScratchFiles.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestFonts.h"
#include "tests/support/TextLines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Result = ProgramResult;

// A 9x3 arrow as plain PBM, for quelmar-image.
constexpr std::string_view kArrow = "P1\n9 3\n000010000\n111111111\n000010000\n";

// Gives console programs identifiers that C code could not declare, or should keep, and checks the
// exact error or the declaration written. The expected errors are put together by usage() and
// libraryWords(), so a changed wording is mended in one place. In the row tables @ stands for the
// scratch folder, which is known only at run time; NamesFolder puts its path in, both in arguments
// and in expected texts. Besides the hand-written rows, three tests walk the list from
// c_names::libraryNames(), so they follow that list as it grows. Tests that compile the result do
// so as their last step.
std::string usage(std::string_view program, std::string_view words) {
    return std::string(program) + ": " + std::string(words) + "\nRun '" + std::string(program) +
           " --help' for more information.\n";
}

// The last argument brings its own article, as in "a table" or "a type for the records", because
// the sentence differs by program and by what is being named. RefusedName compares whole errors,
// so each blank and comma counts.
std::string libraryWords(std::string_view name, std::string_view header, std::string_view what) {
    return "'" + std::string(name) + "' is declared by the C library's <" + std::string(header) +
           ">, which a file that includes it or links with the library cannot also define: it "
           "is not a name for " +
           std::string(what);
}

class NamesFolder : public ScratchFolder {
protected:
    // An empty name gives the folder's path with a separator at its end, which is why "@arrow.pbm"
    // in a row becomes a path inside the folder.
    std::string at(const std::string &name) const { return u8(folder / name); }

    // The arguments with @ standing for the folder.
    std::vector<std::string> inFolder(const std::vector<std::string> &arguments) const {
        std::vector<std::string> placed;
        for (const std::string &argument : arguments) {
            placed.push_back(replaced(argument, "@", at("")));
        }
        return placed;
    }

    // gcc's word on the C file, or why it has none.
    void expectCompiles(const std::string &file, const std::string &flags) const {
        // GTEST_SKIP returns from this helper only, yet marks the whole test as skipped. The
        // callers therefore do their own checks first and call this last.
        if (std::string_view(QUELMAR_GCC).empty()) {
            GTEST_SKIP() << "no gcc to compile with";
        }
        // With -fsyntax-only gcc checks the file and reports warnings without writing an object
        // file. An #include of out.h is found because gcc looks beside the C file first.
        const HostCommandResult compiled = runHostCommand(
            std::string(QUELMAR_GCC) + " " + flags + " -fsyntax-only " + shellQuoted(at(file)));
        EXPECT_EQ(compiled.status, 0) << compiled.output << readAll(folder / file);
    }
};

// ---------------------------------------------------------------------------
// Names the user gave, refused.

struct RefusedRow {
    const char *name;
    const char *program;
    ConsoleProgram run;
    std::vector<std::string> arguments; // @ for the folder
    // File names and contents to put in the folder before the run.
    std::vector<std::pair<std::string, std::string>> files;
    std::string input;
    // 2 for a wrong use of the options; 1 for an error in the input, such as a line of a list or
    // one of several pictures.
    int status;
    std::string errors; // @ for the folder
};

void PrintTo(const RefusedRow &row, std::ostream *out) {
    *out << row.name;
}

// Has to stay above kRefused: font() reads it while that table is being initialised, and objects
// in one source file are initialised in the order of their definitions.
const std::vector<std::string> kFont = {"--font", kUnifontPcf.path, "--size", "16"};

// Takes its options by value and puts the font's arguments in front, so a row lists only what it
// is about.
std::vector<std::string> font(std::vector<std::string> options) {
    options.insert(options.begin(), kFont.begin(), kFont.end());
    return options;
}

const RefusedRow kRefused[] = {
    {"table_name_of_a_signal_function",
     "quelmar-table",
     runTableProgram,
     {"-n", "signal"},
     {},
     "中",
     2,
     usage("quelmar-table", "--name: " + libraryWords("signal", "signal.h", "a table"))},
    {"table_name_null",
     "quelmar-table",
     runTableProgram,
     {"--name", "NULL"},
     {},
     "中",
     2,
     usage("quelmar-table", "--name: " + libraryWords("NULL", "stddef.h", "a table"))},
    {"table_name_index_of_strings_h",
     "quelmar-table",
     runTableProgram,
     {"-n", "index"},
     {},
     "中",
     2,
     usage("quelmar-table", "--name: " + libraryWords("index", "strings.h", "a table"))},
    {"table_name_with_an_underscore_first",
     "quelmar-table",
     runTableProgram,
     {"-n", "_menu"},
     {},
     "中",
     2,
     usage("quelmar-table", "--name: '_menu' begins with an underscore, which C keeps for its "
                            "compiler and library at file scope: it is not a name for a table")},
    {"table_strings_line_named_printf",
     "quelmar-table",
     runTableProgram,
     {"--strings"},
     {},
     "ok=确定\n  printf=中\n",
     1,
     "-:2:3: error: " + libraryWords("printf", "stdio.h", "a table") + "\n"},
    {"font_records_named_main",
     "quelmar-font",
     runFontProgram,
     font({"--form", "records", "-n", "main"}),
     {},
     "中",
     2,
     usage("quelmar-font",
           "'main' is the name of the C program's main function, not a name for an array")},
    {"font_records_named_errno",
     "quelmar-font",
     runFontProgram,
     font({"--form", "records", "-n", "errno"}),
     {},
     "中",
     2,
     usage("quelmar-font", libraryWords("errno", "errno.h", "an array"))},
    {"font_records_named_the_include_guard",
     "quelmar-font",
     runFontProgram,
     font({"--form", "records", "-n", "O_H", "--header", "@o.h"}),
     {},
     "中",
     2,
     usage("quelmar-font", "'O_H' is the include guard of @o.h, not a name for an array")},
    {"font_record_type_size_t",
     "quelmar-font",
     runFontProgram,
     font({"--form", "records", "--record-type", "size_t"}),
     {},
     "中",
     2,
     usage("quelmar-font", libraryWords("size_t", "stddef.h", "a type for the records"))},
    {"font_half_record_type_file",
     "quelmar-font",
     runFontProgram,
     font({"--form", "records", "--half-record-type", "FILE"}),
     {},
     "中",
     2,
     usage("quelmar-font", libraryWords("FILE", "stdio.h", "a type for the records"))},
    {"image_name_eof",
     "quelmar-image",
     runImageProgram,
     {"-n", "EOF", "@arrow.pbm"},
     {{"arrow.pbm", std::string(kArrow)}},
     "",
     2,
     usage("quelmar-image", "--name: " + libraryWords("EOF", "stdio.h", "an array"))},
    {"image_name_stdin",
     "quelmar-image",
     runImageProgram,
     {"--name", "stdin", "@arrow.pbm"},
     {{"arrow.pbm", std::string(kArrow)}},
     "",
     2,
     usage("quelmar-image", "--name: " + libraryWords("stdin", "stdio.h", "an array"))},
    {"image_list_line_named_uint8_t",
     "quelmar-image",
     runImageProgram,
     {"--list", "@list.txt"},
     {{"arrow.pbm", std::string(kArrow)}, {"list.txt", "logo=arrow.pbm\nuint8_t=arrow.pbm\n"}},
     "",
     1,
     "@list.txt:2:1: error: " + libraryWords("uint8_t", "stdint.h", "an array") + "\n"},
    {"image_picture_named_after_anothers_constant",
     "quelmar-image",
     runImageProgram,
     {"@logo.pbm", "@logo_width.pbm"},
     {{"logo.pbm", std::string(kArrow)}, {"logo_width.pbm", std::string(kArrow)}},
     "",
     1,
     "@logo_width.pbm: error: its array logo_width defines logo_width, as @logo.pbm's logo "
     "does: one of them needs another name\n"},
};

class RefusedName : public NamesFolder, public testing::WithParamInterface<RefusedRow> {};

TEST_P(RefusedName, isSaidInWordsAndNothingIsWritten) {
    const RefusedRow &row = GetParam();
    // The function itself tells which rows need the font; rows of the other two programs run
    // without it.
    if (row.run == runFontProgram && !present(kUnifontPcf)) {
        GTEST_SKIP() << missingText(kUnifontPcf);
    }
    // Comes before the listing below, so that the row's own files are not taken for something the
    // program wrote.
    for (const auto &[name, bytes] : row.files) {
        writeAll(folder / name, bytes);
    }
    std::vector<std::string> arguments{row.program};
    for (const std::string &argument : inFolder(row.arguments)) {
        arguments.push_back(argument);
    }
    arguments.insert(arguments.end(), {"-o", at("out.c")});
    // The include guard row brings its own --header, since the refused name O_H follows from the
    // file o.h. The other rows get out.h, so that a header written by mistake would show in the
    // listing.
    if (std::ranges::find(row.arguments, "--header") == row.arguments.end()) {
        arguments.insert(arguments.end(), {"--header", at("out.h")});
    }
    const auto before = listing();
    const Result result = runProgram(row.run, arguments, row.input);
    EXPECT_EQ(result.status, row.status);
    // The folder's path is put in for @ here as well, because errors about files name them by the
    // full path they were given.
    EXPECT_EQ(result.errors, replaced(row.errors, "@", at("")));
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(listing(), before);
}

// The empty first argument is allowed by googletest and leaves no prefix before the suite's name.
INSTANTIATE_TEST_SUITE_P(, RefusedName, testing::ValuesIn(kRefused), nameOfRow);

// ---------------------------------------------------------------------------
// Pictures named after their files: a name no C file may declare changed,
// and said so in the head.

struct PictureRow {
    const char *name;
    const char *file;
    // The array's name expected in the C file, changed or not.
    const char *array;
    const char *changed; // the head's line, or "" when the file's name is kept
};

void PrintTo(const PictureRow &row, std::ostream *out) {
    *out << row.name;
}

// The signal, int and main rows hold the head's whole line, the other changed ones just the part
// that gives the reason; the test searches for either. A file name that starts with a digit gets
// image_ in front, and the head says nothing about it.
const PictureRow kPictures[] = {
    {"signal", "signal.pbm", "signal_image",
     "// signal.pbm gives signal_image, not its own name: 'signal' is declared by the C "
     "library's <signal.h>, which a file that includes it or links with the library cannot also "
     "define: it is not a name for an array."},
    {"clock", "clock.pbm", "clock_image", "'clock' is declared by the C library's <time.h>"},
    {"time", "time.pbm", "time_image", "'time' is declared by the C library's <time.h>"},
    {"index", "index.pbm", "index_image", "'index' is declared by the C library's <strings.h>"},
    {"exit", "exit.pbm", "exit_image", "'exit' is declared by the C library's <stdlib.h>"},
    {"log", "log.pbm", "log_image", "'log' is declared by the C library's <math.h>"},
    {"round", "round.pbm", "round_image", "'round' is declared by the C library's <math.h>"},
    {"free", "free.pbm", "free_image", "'free' is declared by the C library's <stdlib.h>"},
    {"abs", "abs.pbm", "abs_image", "'abs' is declared by the C library's <stdlib.h>"},
    {"keyword", "int.pbm", "int_image",
     "// int.pbm gives int_image, not its own name: 'int' is a C or C++ keyword, not a name for "
     "an array."},
    {"main", "main.pbm", "main_image",
     "// main.pbm gives main_image, not its own name: 'main' is the name of the C program's "
     "main function, not a name for an array."},
    {"the_headers_include_guard", "OUT_H.pbm", "OUT_H_image",
     "'OUT_H' is the include guard of @out.h, not a name for an array."},
    {"free_name_kept", "logo.pbm", "logo", ""},
    {"digit_first_is_no_change_to_say", "3d.pbm", "image_3d", ""},
};

class PictureName : public NamesFolder, public testing::WithParamInterface<PictureRow> {};

TEST_P(PictureName, isChangedWhereNoCFileMayDeclareItAndTheHeadSaysSo) {
    const PictureRow &row = GetParam();
    writeAll(folder / row.file, kArrow);
    // The header is named out.h for the sake of the OUT_H row: its name is refused only because it
    // is the guard of this header.
    const Result result = runProgram(runImageProgram, {"quelmar-image", at(row.file), "-o",
                                                       at("out.c"), "--header", at("out.h")});
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::string source = readAll(folder / "out.c");
    // Six bytes, because a row of 9 pixels at one bit each takes two bytes and the arrow has three
    // rows.
    EXPECT_NE(source.find("unsigned char " + std::string(row.array) + "[6] = {"), std::string::npos)
        << source;
    const std::string changed = replaced(row.changed, "@", at(""));
    // An empty text means the head must not speak of a change at all, so the phrase common to
    // these lines is searched for and must be missing.
    if (changed.empty()) {
        EXPECT_EQ(source.find("not its own name"), std::string::npos) << source;
    } else {
        EXPECT_NE(source.find(changed), std::string::npos) << source;
    }
}

INSTANTIATE_TEST_SUITE_P(, PictureName, testing::ValuesIn(kPictures), nameOfRow);

// The README's own signal.png among the others, beside the headers that
// declare their files' names.
TEST_F(NamesFolder, picturesNamedAfterTheCLibraryCompileBesideItsHeaders) {
    // Puts the pictures of the whole table into one run, which shows that the changed names do not
    // meet each other either.
    std::vector<std::string> arguments{"quelmar-image"};
    for (const PictureRow &row : kPictures) {
        writeAll(folder / row.file, kArrow);
        arguments.push_back(at(row.file));
    }
    // With these headers in, an array still called signal or time would clash with the library's
    // own declaration and stop the compiler.
    for (const char *header : {"<signal.h>", "<time.h>", "<strings.h>", "<stdlib.h>", "<math.h>",
                               "<stddef.h>", "<stdio.h>"}) {
        arguments.insert(arguments.end(), {"--include", header});
    }
    arguments.insert(arguments.end(), {"-o", at("out.c"), "--header", at("out.h")});
    const Result result = runProgram(runImageProgram, arguments);
    ASSERT_EQ(result.status, 0) << result.errors;
    expectCompiles("out.c", "-std=c99 -Wall -Wextra -Werror -pedantic");
}

// On Linux a backslash is a character of the file's name, not a folder's
// end; on Windows it is both / and \ that end a folder.
struct BackslashRow {
    const char *name;
    const char *file;
    const char *array;
};

const BackslashRow kBackslashes[] = {
    {"at_the_end", "pic\\", "pic_"},
    {"inside", "a\\b.pbm", "a_b"},
};

class BackslashName : public NamesFolder, public testing::WithParamInterface<BackslashRow> {};

TEST_P(BackslashName, isPartOfThePicturesNameOnLinux) {
#ifdef _WIN32
    // Returns from the test at once, so nothing below runs on Windows.
    GTEST_SKIP() << "a backslash ends a folder on Windows";
#endif
    const BackslashRow &row = GetParam();
    writeAll(folder / row.file, kArrow);
    const Result result =
        runProgram(runImageProgram, {"quelmar-image", at(row.file), "-o", at("out.c")});
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::string source = readAll(folder / "out.c");
    EXPECT_NE(source.find(systemLineEnds("// From " + std::string(row.file) + ".\r\n")),
              std::string::npos)
        << source;
    EXPECT_NE(source.find("unsigned char " + std::string(row.array) + "[6] = {"), std::string::npos)
        << source;
    expectCompiles("out.c", "-std=c99 -Wall -Wextra -Werror -pedantic");
}

INSTANTIATE_TEST_SUITE_P(, BackslashName, testing::ValuesIn(kBackslashes), nameOfRow);

// ---------------------------------------------------------------------------
// Every name of the C library's list, as -n and as a picture's file.

TEST_F(NamesFolder, everyCLibraryNameIsRefusedAsName) {
    // One listing serves the whole loop, because a refused run may leave nothing behind; it is
    // compared once at the end.
    const auto before = listing();
    for (const c_names::LibraryName &name : c_names::libraryNames()) {
        const std::string given(name.name);
        const Result result =
            runProgram(runTableProgram, {"quelmar-table", "-n", given, "-o", at("out.c")}, "中");
        EXPECT_EQ(result.status, 2) << given;
        // A name that is both on the library's list and a keyword is refused as a keyword, so that
        // question comes first.
        const std::string said = c_names::isKeyword(given)
                                     ? "'" + given + "' is a C or C++ keyword"
                                     : libraryWords(given, name.header, "a table");
        // Searches for the reason only. The option's name and the line about --help around it are
        // compared in full by RefusedName.
        EXPECT_NE(result.errors.find(said), std::string::npos) << result.errors;
        EXPECT_EQ(result.output, "") << given;
    }
    EXPECT_EQ(listing(), before);
}

TEST_F(NamesFolder, everyCLibraryNameOfAPicturesFileIsChanged) {
    for (const c_names::LibraryName &name : c_names::libraryNames()) {
        const std::string file = std::string(name.name) + ".pbm";
        writeAll(folder / file, kArrow);
        const Result result =
            runProgram(runImageProgram, {"quelmar-image", at(file), "-o", at("out.c")});
        // ASSERT ends the loop at the first name that fails, as there would be no C file of this
        // run to look into.
        ASSERT_EQ(result.status, 0) << result.errors;
        const std::string array = std::string(name.name) + "_image";
        const std::string source = readAll(folder / "out.c");
        EXPECT_NE(source.find("unsigned char " + array + "[6] = {"), std::string::npos) << source;
        // The search ends after the quoted name, so keywords and library names both match whatever
        // reason follows.
        EXPECT_NE(source.find("// " + file + " gives " + array + ", not its own name: '" +
                              std::string(name.name) + "'"),
                  std::string::npos)
            << source;
        // Leaves one picture at a time in the folder; out.c is written anew by the next run.
        std::filesystem::remove(folder / file);
    }
}

// All of them in one file, beside every C11 header.
TEST_F(NamesFolder, everyCLibraryNameOfAPicturesFileCompilesBesideEveryHeader) {
    // The pictures get a folder of their own, apart from out.c. The arrays are still named after
    // the files alone.
    std::filesystem::create_directory(folder / "pictures");
    std::vector<std::string> arguments{"quelmar-image"};
    for (const c_names::LibraryName &name : c_names::libraryNames()) {
        const std::string file = "pictures/" + std::string(name.name) + ".pbm";
        writeAll(folder / file, kArrow);
        arguments.push_back(at(file));
    }
    // strings.h is the one header here that comes from POSIX and not from the C standard; names
    // such as index are declared there.
    for (const char *header :
         {"assert.h",   "complex.h",  "ctype.h",  "errno.h",       "fenv.h",    "float.h",
          "inttypes.h", "iso646.h",   "limits.h", "locale.h",      "math.h",    "setjmp.h",
          "signal.h",   "stdalign.h", "stdarg.h", "stdatomic.h",   "stdbool.h", "stddef.h",
          "stdint.h",   "stdio.h",    "stdlib.h", "stdnoreturn.h", "string.h",  "tgmath.h",
          "threads.h",  "time.h",     "uchar.h",  "wchar.h",       "wctype.h",  "strings.h"}) {
        // The brackets are added here because --include puts a bare name in quotes.
        arguments.insert(arguments.end(), {"--include", wording::joined({"<", header, ">"})});
    }
    arguments.insert(arguments.end(), {"--no-pictures", "-o", at("out.c")});
    const Result result = runProgram(runImageProgram, arguments);
    ASSERT_EQ(result.status, 0) << result.errors;
    // Compiled as C11, unlike the other tests, because threads.h, stdatomic.h, stdalign.h,
    // stdnoreturn.h and uchar.h came with that standard.
    expectCompiles("out.c", "-std=c11 -Wall -Wextra -Werror -pedantic");
}

// ---------------------------------------------------------------------------
// --prefix: what may stand before the arrays' type, in every program.

struct ProgramRow {
    const char *name;
    const char *program;
    ConsoleProgram run;
};

void PrintTo(const ProgramRow &row, std::ostream *out) {
    *out << row.name;
}

// Holds no word on the input each program needs; argumentsOf() works that out from the function.
const ProgramRow kPrograms[] = {
    {"table", "quelmar-table", runTableProgram},
    {"font", "quelmar-font", runFontProgram},
    {"image", "quelmar-image", runImageProgram},
};

struct PrefixRow {
    const char *name;
    // Passed as one argument even when it holds several words.
    const char *words;
};

// The refusal covers both languages: restrict is a keyword of C alone and mutable of C++ alone. In
// "const extern" the first word is allowed, so the words have to be judged one by one.
const PrefixRow kRefusedPrefixes[] = {
    {"typedef", "typedef"},
    {"auto", "auto"},
    {"register", "register"},
    {"extern", "extern"},
    {"inline", "inline"},
    {"if", "if"},
    {"return", "return"},
    {"sizeof", "sizeof"},
    {"struct", "struct"},
    {"restrict", "restrict"},
    {"after_const", "const extern"},
    {"cpp_only", "mutable"},
};

class RefusedPrefix : public NamesFolder,
                      public testing::WithParamInterface<std::tuple<ProgramRow, PrefixRow>> {};

// The folder must end with a separator, since the picture's name is simply appended; callers pass
// at(""), which does. The table program needs no arguments of its own, because its text comes on
// standard input.
std::vector<std::string> argumentsOf(const ProgramRow &program, const std::string &folder) {
    std::vector<std::string> arguments{program.program};
    if (program.run == runFontProgram) {
        arguments.insert(arguments.end(), kFont.begin(), kFont.end());
    }
    if (program.run == runImageProgram) {
        arguments.push_back(folder + "arrow.pbm");
    }
    return arguments;
}

TEST_P(RefusedPrefix, isAWrongUseSaidInWords) {
    const auto &[program, row] = GetParam();
    if (program.run == runFontProgram && !present(kUnifontPcf)) {
        GTEST_SKIP() << missingText(kUnifontPcf);
    }
    // Written for each program, though only quelmar-image is given its path, and before the
    // listing so that it does not count as a new file.
    writeAll(folder / "arrow.pbm", kArrow);
    std::vector<std::string> arguments = argumentsOf(program, at(""));
    arguments.insert(arguments.end(), {"--prefix", row.words, "-o", at("out.c")});
    const auto before = listing();
    const Result result = runProgram(program.run, arguments, "中");
    // Picks the last word, the one the error must name. In "const extern" the blank is at 5, so
    // the text from 6 on is "extern". With a single word rfind gives npos, and adding 1 wraps to
    // 0, which keeps the whole word.
    const std::string word = std::string(row.words).substr(std::string(row.words).rfind(' ') + 1);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.errors,
              usage(program.program,
                    "--prefix: '" + word +
                        "' is a C or C++ keyword that cannot stand before the arrays' type: the "
                        "prefix takes const, volatile, static and names such as PROGMEM or "
                        "__code"));
    EXPECT_EQ(listing(), before);
}

// Twelve prefixes through three programs make 36 cases.
INSTANTIATE_TEST_SUITE_P(, RefusedPrefix,
                         testing::Combine(testing::ValuesIn(kPrograms),
                                          testing::ValuesIn(kRefusedPrefixes)),
                         nameOfRow);

// Words that are no C or C++ keyword, such as PROGMEM or code, are taken as they are, because the
// toolchain or its headers give them their meaning.
const PrefixRow kTakenPrefixes[] = {
    {"const", "const"},
    {"volatile", "volatile"},
    {"static", "static"},
    {"progmem", "const PROGMEM"},
    {"sdcc_code", "__code"},
    {"keil_code", "code"},
    {"avr_flash", "const __flash"},
};

class TakenPrefix : public NamesFolder,
                    public testing::WithParamInterface<std::tuple<ProgramRow, PrefixRow>> {};

// The identifiers are the compilers' own words: plain gcc is told they are
// nothing.
TEST_P(TakenPrefix, standsBeforeTheTypeAndCompiles) {
    const auto &[program, row] = GetParam();
    if (program.run == runFontProgram && !present(kUnifontPcf)) {
        GTEST_SKIP() << missingText(kUnifontPcf);
    }
    writeAll(folder / "arrow.pbm", kArrow);
    std::vector<std::string> arguments = argumentsOf(program, at(""));
    arguments.insert(arguments.end(), {"--prefix", row.words, "-o", at("out.c")});
    const Result result = runProgram(program.run, arguments, "中");
    ASSERT_EQ(result.status, 0) << result.errors;
    // Asks for the prefix unchanged and directly before the type, with one blank between them.
    EXPECT_NE(readAll(folder / "out.c").find(std::string(row.words) + " unsigned "),
              std::string::npos)
        << readAll(folder / "out.c");
    // The -D options define the toolchains' words as empty, so gcc sees plain C. The two -Wno
    // options are for arrays that a prefix such as static makes local to the file: nothing uses
    // them there, and -Werror would turn that warning into a failure.
    expectCompiles("out.c", "-std=c99 -Wall -Wextra -Werror -pedantic -Wno-unused-variable "
                            "-Wno-unused-const-variable "
                            "-DPROGMEM= -D__code= -Dcode= -D__flash=");
}

INSTANTIATE_TEST_SUITE_P(, TakenPrefix,
                         testing::Combine(testing::ValuesIn(kPrograms),
                                          testing::ValuesIn(kTakenPrefixes)),
                         nameOfRow);

} // namespace
