// The C library's names that no array may take, against the machine's own
// compiler and headers: each listed name is one its header declares, a
// name beside them that is not listed still compiles, and every macro and
// function the headers declare is listed. Where there is no gcc to ask (the
// Windows build's test machine), only the list's own order is checked.
#include "jobs/CNames.h"

#include "tests/support/HostCommand.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// C11's standard headers (ISO/IEC 9899:2011, 7.1.2).
const char *const kHeaders[] = {
    "assert.h",   "complex.h",  "ctype.h",  "errno.h",       "fenv.h",    "float.h",
    "inttypes.h", "iso646.h",   "limits.h", "locale.h",      "math.h",    "setjmp.h",
    "signal.h",   "stdalign.h", "stdarg.h", "stdatomic.h",   "stdbool.h", "stddef.h",
    "stdint.h",   "stdio.h",    "stdlib.h", "stdnoreturn.h", "string.h",  "tgmath.h",
    "threads.h",  "time.h",     "uchar.h",  "wchar.h",       "wctype.h",
};

// Drops the header and keeps the yes or no: a name the list does not have comes back as an empty
// optional, so false.
bool listed(std::string_view name) {
    return c_names::libraryHeaderOf(name).has_value();
}

// Puts one include line a header, in the array's order. Sources that start with this text see the
// declarations of all the headers at once, so a clash with one of them shows.
std::string everyHeader() {
    std::string includes;
    for (const char *header : kHeaders) {
        includes += "#include <" + std::string(header) + ">\n";
    }
    return includes;
}

// What the tests that ask gcc share. SetUp leaves headers.c in the folder before a test body runs,
// and the macro and function tests compile that file without writing it again.
class MachineCompiler : public ScratchFolder {
protected:
    void SetUp() override {
        ScratchFolder::SetUp();
        // The macro is a string literal, empty where the build was given no compiler. The skip
        // leaves SetUp here, so no command is run with an empty program name, and the test body
        // does not run either.
        if (std::string_view(QUELMAR_GCC).empty()) {
            GTEST_SKIP() << "no gcc to ask";
        }
        // A machine without the C library's development headers has no
        // answer to give.
        put("headers.c", everyHeader());
        // A trial compile under the same -std=c11 as the tests use. A status other than 0 skips
        // the test, so the failures below speak of the list and not of the machine.
        if (gcc("-std=c11 -fsyntax-only", "headers.c").status != 0) {
            GTEST_SKIP() << "gcc lacks the C11 headers";
        }
    }

    std::string path(const std::string &name) const { return (folder / name).string(); }

    // The stream is a temporary, closed at the end of the statement, so the whole text is in the
    // file before gcc is started on it.
    void put(const std::string &name, const std::string &text) const {
        std::ofstream(folder / name, std::ios::binary) << text;
    }

    // The file's path is quoted for the shell, but the flags go in as they stand: a caller with a
    // path among its flags quotes it first, as the -aux-info run does.
    HostCommandResult gcc(const std::string &flags, const std::string &file) const {
        return runHostCommand(std::string(QUELMAR_GCC) + " " + flags + " " +
                              shellQuoted(path(file)));
    }
};

// ---------------------------------------------------------------------------
// The list as the code reads it.

struct KnownName {
    const char *name;
    // Compared whole with the list's answer. A name that several headers declare has one header
    // here: size_t is expected under stddef.h, though stdio.h declares it too.
    const char *header;
};

// The index and rindex rows name strings.h, which kHeaders does not have: the list reaches past
// the C11 headers, and the tests that compile headers.c would not notice these two.
const KnownName kKnown[] = {
    {"signal", "signal.h"},  {"clock", "time.h"},     {"time", "time.h"},
    {"NULL", "stddef.h"},    {"EOF", "stdio.h"},      {"FILE", "stdio.h"},
    {"size_t", "stddef.h"},  {"errno", "errno.h"},    {"stdin", "stdio.h"},
    {"printf", "stdio.h"},   {"uint8_t", "stdint.h"}, {"exit", "stdlib.h"},
    {"log", "math.h"},       {"round", "math.h"},     {"free", "stdlib.h"},
    {"abs", "stdlib.h"},     {"assert", "assert.h"},  {"index", "strings.h"},
    {"rindex", "strings.h"}, {"I", "complex.h"},      {"thrd_create", "threads.h"},
};

class KnownNames : public testing::TestWithParam<KnownName> {};

TEST_P(KnownNames, areListedWithTheHeaderThatDeclaresThem) {
    EXPECT_EQ(c_names::libraryHeaderOf(GetParam().name), GetParam().header);
}

INSTANTIATE_TEST_SUITE_P(, KnownNames, testing::ValuesIn(kKnown), nameOfRow);

struct FreeName {
    const char *name;
};

// Tags, members and names the headers do not declare: free for an array.
const FreeName kFree[] = {
    {"logo"},     {"battery"},    {"tm"},           {"lconv"}, {"quot"},   {"tm_sec"},
    {"timespec"}, {"font_index"}, {"signal_image"}, {"table"}, {"strdup"}, {"image_3d"},
};

// Needs no compiler, so it runs on any machine; FreeNames puts the same rows to gcc.
class UnlistedNames : public testing::TestWithParam<FreeName> {};

TEST_P(UnlistedNames, areFreeForAnArray) {
    EXPECT_FALSE(listed(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(, UnlistedNames, testing::ValuesIn(kFree), nameOfRow);

// MachineCompiler already brings the fixture base, so the parameter comes through
// WithParamInterface; TestWithParam would bring in testing::Test a second time.
class FreeNames : public MachineCompiler, public testing::WithParamInterface<FreeName> {};

TEST_P(FreeNames, compileBesideEveryHeader) {
    // The array is defined at file scope after the headers, where a macro, function or typedef of
    // that name would break it. A row such as tm compiles because struct tags have a name space of
    // their own in C.
    put("free.c", everyHeader() + "const unsigned char " + GetParam().name + "[1] = {0};\n");
    const HostCommandResult result =
        gcc("-std=c11 -Wall -Wextra -Werror -pedantic -fsyntax-only", "free.c");
    EXPECT_EQ(result.status, 0) << result.output;
}

INSTANTIATE_TEST_SUITE_P(, FreeNames, testing::ValuesIn(kFree), nameOfRow);

TEST(LibraryNames, areSortedOnceEachWithoutAnUnderscoreFirst) {
    const std::span<const c_names::LibraryName> names = c_names::libraryNames();
    // Stops the test on a list that is empty or cut short, which the loop below would pass with
    // little or nothing to check.
    ASSERT_GT(names.size(), 1000u);
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_TRUE(c_names::isIdentifier(names[i].name)) << names[i].name;
        // The macro and function tests below match names that start with a letter, so they would
        // not ask for such an entry.
        EXPECT_FALSE(names[i].name.starts_with('_')) << names[i].name;
        EXPECT_TRUE(names[i].header.ends_with(".h")) << names[i].name;
        // Strictly less than the name before it: this proves the order and, since equal names
        // would be neighbours, that no name is there twice.
        if (i > 0) {
            EXPECT_LT(names[i - 1].name, names[i].name);
        }
    }
}

// ---------------------------------------------------------------------------
// The list against the machine's headers.

// Each listed name is a macro of its header, or a name gcc refuses to
// define after it.
TEST_F(MachineCompiler, refusesEveryListedNameBesideItsHeader) {
    // Grouped so that gcc runs once a header and not once a name. A name's place in its vector is
    // also its number when the error lines are counted back below.
    std::map<std::string, std::vector<std::string>> byHeader;
    for (const c_names::LibraryName &name : c_names::libraryNames()) {
        byHeader[std::string(name.header)].emplace_back(name.name);
    }
    // The lines the loop below writes for a name: #ifdef, #error, #else, the array and #endif. The
    // two must change together, or errors are put down to the wrong names.
    constexpr int kLinesAName = 5;
    for (const auto &[header, names] : byHeader) {
        std::string source = "#include <" + header + ">\n#line 1 \"names\"\n";
        for (const std::string &name : names) {
            // A macro stops at the #error on its second line; any other name reaches the array on
            // its fourth, which gcc refuses if the header has declared the name as something else.
            source += "#ifdef " + name + "\n#error " + name + " is a macro\n#else\n" +
                      "unsigned char " + name + "[1] = {0};\n#endif\n";
        }
        put("names.c", source);
        // The status is not looked at, since errors are what this source is meant to give; the
        // output tells which names gave them.
        const HostCommandResult result = gcc("-std=c11 -pedantic-errors -fsyntax-only", "names.c");
        std::set<std::size_t> refused;
        const std::regex error(R"(^names:(\d+):\d+: error:)");
        std::istringstream lines(result.output);
        for (std::string line; std::getline(lines, line);) {
            std::smatch match;
            if (std::regex_search(line, match, error)) {
                refused.insert((std::stoul(match[1]) - 1) / kLinesAName);
            }
        }
        for (std::size_t i = 0; i < names.size(); ++i) {
            EXPECT_TRUE(refused.contains(i)) << names[i] << " compiles beside <" << header << ">";
        }
    }
}

// With -dM gcc prints the macros in force at the end of a file. Those it has after an empty file
// are its own and are taken away from those it has after the headers.
TEST_F(MachineCompiler, listsEveryMacroTheHeadersDefine) {
    put("empty.c", "");
    const HostCommandResult predefined = gcc("-std=c11 -E -dM", "empty.c");
    const HostCommandResult defined = gcc("-std=c11 -E -dM", "headers.c");
    ASSERT_EQ(defined.status, 0) << defined.output;
    // The match ends with the name, so "#define assert(expr)" gives assert. A name with an
    // underscore first does not match.
    const std::regex macro(R"(^#define ([A-Za-z][A-Za-z0-9_]*))");
    const auto macrosOf = [&macro](const std::string &text) {
        std::set<std::string> names;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            std::smatch match;
            if (std::regex_search(line, match, macro)) {
                names.insert(match[1]);
            }
        }
        return names;
    };
    const std::set<std::string> compilers = macrosOf(predefined.output);
    const std::set<std::string> headers = macrosOf(defined.output);
    // If the output could not be read as macros, the set would be empty and the loop would pass
    // without a check.
    ASSERT_TRUE(headers.contains("EOF"));
    for (const std::string &name : headers) {
        if (!compilers.contains(name)) {
            EXPECT_TRUE(listed(name)) << name << " is a macro of the C11 headers";
        }
    }
}

// gcc's -aux-info writes a prototype for every function declared.
TEST_F(MachineCompiler, listsEveryFunctionTheHeadersDeclare) {
    const HostCommandResult result =
        gcc("-std=c11 -fsyntax-only -aux-info " + shellQuoted(path("prototypes")), "headers.c");
    ASSERT_EQ(result.status, 0) << result.output;
    std::ifstream prototypes(folder / "prototypes");
    const std::regex function(R"(^/\*[^*]*\*/ [^(]*\b([A-Za-z][A-Za-z0-9_]*) \()");
    std::size_t functions = 0;
    for (std::string line; std::getline(prototypes, line);) {
        std::smatch match;
        if (std::regex_search(line, match, function)) {
            ++functions;
            EXPECT_TRUE(listed(match[1].str())) << match[1] << " is a function of the C11 headers";
        }
    }
    // Lines that do not match are skipped without a word, so a count this high shows that the
    // pattern still fits what gcc writes.
    EXPECT_GT(functions, 300u);
}

} // namespace
