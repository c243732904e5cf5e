// Every program's C file beside its header, built as firmware builds it: the
// C file and a user of the header compiled apart and linked, as C with
// gcc -std=c99 -pedantic and as C++ with g++ -std=c++17, warnings as errors,
// then run. The C file includes its header, so the compiler checks that both
// agree; in C++ a const array links only through the header's extern.

#include "programs/font/FontProgram.h"
#include "programs/image/ImageProgram.h"
#include "programs/table/TableProgram.h"
#include "tests/support/HostCommand.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScratchFiles.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestFonts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A 9x3 arrow as plain PBM, for quelmar-image.
constexpr std::string_view kArrow = "P1\n9 3\n000010000\n111111111\n000010000\n";

// A vendor's header as many are: no include guard, so that a second
// inclusion defines its types again.
constexpr std::string_view kVendorHeader =
    "typedef struct { unsigned char Index[2]; unsigned char Msk[32]; } typFNT_GB16;\n"
    "typedef struct { unsigned char Index; unsigned char Msk[16]; } typFNT_ASC16;\n";

enum class Program { table, font, image };

struct CompileRow {
    const char *name;
    Program program;
    std::vector<std::string> options;
    // main() of a file that includes only out.h: 0 when the data is right.
    const char *user;
};

void PrintTo(const CompileRow &row, std::ostream *out) {
    *out << row.name;
}

// Every user is both C99 and C++17.
const CompileRow kRows[] = {
    {"table_of_codes",
     Program::table,
     {"--ascii", "--prefix", "const"},
     "return sizeof table / sizeof table[0] == 3 && table[0] == 0xD6D0 && table[1] == 0x41 "
     "? 0 : 1;"},
    {"table_of_bytes_without_const",
     Program::table,
     {"--ascii", "--bytes"},
     "table[3] = 0; return sizeof table == 4 && table[0] == 0xD6 && table[1] == 0xD0 ? 0 : 1;"},
    {"table_with_an_include",
     Program::table,
     {"--ascii", "--prefix", "const", "--include", "<stddef.h>"},
     "size_t n = sizeof table / sizeof table[0]; return n == 3 ? 0 : 1;"},
    {"glyphs_by_index",
     Program::font,
     {"--ascii", "--prefix", "const"},
     "return font_count == 1 && font_half_count == 1 && font_index[0] == 0xD6D0 && "
     "font_half_index[0] == 0x41 && sizeof font_glyphs[0] == 32 && "
     "sizeof font_half_glyphs[0] == 16 ? 0 : 1;"},
    {"glyphs_in_records",
     Program::font,
     {"--ascii", "--prefix", "const", "--form", "records"},
     "return font_count == 1 && font[0].code[0] == 0xD6 && font[0].code[1] == 0xD0 && "
     "font_half[0].code == 0x41 && sizeof font_half[0].bits == 16 ? 0 : 1;"},
    {"glyphs_in_a_vendors_records",
     Program::font,
     {"--ascii", "--prefix", "const", "--form", "records", "-n", "GB16", "--record-type",
      "typFNT_GB16", "--half-record-type", "typFNT_ASC16", "--no-typedef", "--include", "oled.h"},
     "return GB16_count == 1 && GB16[0].Index[0] == 0xD6 && GB16_half[0].Index == 0x41 ? 0 : 1;"},
    {"picture_of_bytes",
     Program::image,
     {"--prefix", "const"},
     "return arrow_width == 9 && arrow_height == 3 && arrow_bytes == 6 && "
     "sizeof arrow == 6 && arrow[0] == 0x08 ? 0 : 1;"},
    {"picture_and_mask_in_pages",
     Program::image,
     {"--prefix", "const", "--scan", "pages", "--mask"},
     "return sizeof arrow == 9 && sizeof arrow_mask == 9 && arrow[4] == 0x07 ? 0 : 1;"},
    {"picture_of_rgb565_values",
     Program::image,
     {"--format", "rgb565"},
     "return sizeof arrow / sizeof arrow[0] == 27 && arrow[4] == 0x0000 && "
     "arrow[0] == 0xFFFF ? 0 : 1;"},
};

class HeaderUse : public ScratchFolder, public testing::WithParamInterface<CompileRow> {
protected:
    // The program's out.c and out.h in the folder, as typed there.
    void makeFiles() {
        const CompileRow &row = GetParam();
        enterFolder();
        std::vector<std::string> arguments;
        ConsoleProgram run = runTableProgram;
        std::string input;
        switch (row.program) {
        case Program::table:
            arguments = {"quelmar-table"};
            input = "中A";
            break;
        case Program::font:
            arguments = {"quelmar-font", "--font", kUnifontPcf.path, "--size", "16"};
            run = runFontProgram;
            input = "中A";
            break;
        case Program::image:
            writeAll(folder / "arrow.pbm", kArrow);
            arguments = {"quelmar-image", "arrow.pbm"};
            run = runImageProgram;
            break;
        }
        writeAll(folder / "oled.h", kVendorHeader);
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        arguments.insert(arguments.end(), {"-o", "out.c", "--header", "out.h"});
        const ProgramResult result = runProgram(run, arguments, input);
        ASSERT_EQ(result.status, 0) << result.errors;
    }

    void expectBuildsAndRuns(const std::string &compiler, const std::string &options,
                             const std::string &user) {
        writeAll(folder / user, std::string("#include \"out.h\"\nint main(void) {\n    ") +
                                    GetParam().user + "\n}\n");
        const std::string program = (folder / "user").string();
        const std::string source = (folder / "out.c").string();
        const HostCommandResult built = runHostCommand(
            compiler + " " + options + " -Wall -Wextra -Werror -I" + folder.string() + " -o " +
            program + " " + (folder / user).string() + " " + source);
        ASSERT_EQ(built.status, 0) << built.output << readAll(folder / "out.c").substr(0, 2000);
        const HostCommandResult ran = runHostCommand(program);
        EXPECT_EQ(ran.status, 0) << ran.output;
    }
};

TEST_P(HeaderUse, buildsAndLinksAsC) {
    const std::string gcc = QUELMAR_GCC;
    if (gcc.empty()) {
        GTEST_SKIP() << "gcc is not installed";
    }
    if (GetParam().program == Program::font && !present(kUnifontPcf)) {
        GTEST_SKIP() << missingText(kUnifontPcf);
    }
    makeFiles();
    expectBuildsAndRuns(gcc, "-std=c99 -pedantic", "user.c");
}

// The C file compiled as C++ too, as a C++ firmware project holds it.
TEST_P(HeaderUse, buildsAndLinksAsCxx) {
    const std::string gxx = QUELMAR_GXX;
    if (gxx.empty()) {
        GTEST_SKIP() << "g++ is not installed";
    }
    if (GetParam().program == Program::font && !present(kUnifontPcf)) {
        GTEST_SKIP() << missingText(kUnifontPcf);
    }
    makeFiles();
    expectBuildsAndRuns(gxx, "-std=c++17 -x c++", "user.cpp");
}

INSTANTIATE_TEST_SUITE_P(Programs, HeaderUse, testing::ValuesIn(kRows), nameOfRow);

} // namespace
