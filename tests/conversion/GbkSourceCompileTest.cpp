// Real C compilers judge the table as firmware sources on Chinese Windows hold
// it: saved as GBK and compiled without any input-charset option. A comment
// whose last byte is a backslash would join the next line to it.

#include "conversion/CodeValue.h"
#include "conversion/Module1.h"

#include "tests/support/HostCommand.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The table's own bytes as a GBK editor saves them.
std::string gbkBytes(std::u16string_view text) {
    std::string bytes;
    for (const char16_t unit : text) {
        const std::uint16_t code = gbkCodeOf(unit);
        if (isDoubleByte(code)) {
            bytes.push_back(static_cast<char>(code >> 8));
        }
        bytes.push_back(static_cast<char>(code & 0xFF));
    }
    return bytes;
}

std::string expectedEntries(std::u16string_view text) {
    std::string entries;
    for (std::size_t position = 1; position <= text.size(); ++position) {
        const std::u16string hex = HexText(CodeOf(text, position));
        entries += std::string(hex.begin(), hex.end()) + "\n";
    }
    return entries + "0\n";
}

struct TextCase {
    const char *name;
    std::u16string_view text;
};

void PrintTo(const TextCase &row, std::ostream *out) {
    *out << row.name;
}

// 誠 D5 5C, 衆 D0 5C, 謀 D6 5C, 乗 81 5C.
const TextCase kTexts[] = {
    {"full_and_partial_lines_end_in_backslash_bytes",
     u"欢迎使用液晶显示模誠欢迎使用衆晶显示模块中衆文謀"},
    {"last_full_line_ends_in_backslash_byte", u"液晶显示模块中文字乗欢迎使用液晶显示模誠"},
};

class GbkSource : public ScratchFolder, public testing::WithParamInterface<TextCase> {
protected:
    // The table, then one line of code that must survive it.
    fs::path writeSource(const std::string &before, const std::string &after) const {
        const fs::path source = folder / "table.c";
        const std::string table = gbkBytes(Module1::CodeTableText(GetParam().text));
        // A table that ends in "0};" has no line break of its own.
        std::ofstream(source, std::ios::binary)
            << before << table << (table.ends_with("\r\n") ? "" : "\r\n") << after;
        return source;
    }
};

const char *const kHostProgram =
    "static const char line_after_table[] = \"kept\";\n"
    "int main(void) {\n"
    "    for (unsigned i = 0; i < sizeof table / sizeof table[0]; ++i)\n"
    "        printf(\"%X\\n\", table[i]);\n"
    "    puts(line_after_table);\n"
    "    return 0;\n"
    "}\n";

void expectHostCompilerKeepsEveryCode(const std::string &compiler, const fs::path &source,
                                      const fs::path &directory, std::u16string_view text) {
    ASSERT_FALSE(compiler.empty()) << "compiler not installed";
    const fs::path program = directory / "table";
    const HostCommandResult built =
        runHostCommand(compiler + " -std=c11 -o " + program.string() + " " + source.string());
    ASSERT_EQ(built.status, 0) << built.output;
    const HostCommandResult ran = runHostCommand(program.string());
    ASSERT_EQ(ran.status, 0);
    EXPECT_EQ(ran.output, expectedEntries(text) + "kept\n");
}

TEST_P(GbkSource, gccKeepsEveryCodeAndTheLineAfter) {
    const fs::path source = writeSource("#include <stdio.h>\r\n", kHostProgram);
    expectHostCompilerKeepsEveryCode(QUELMAR_GCC, source, folder, GetParam().text);
}

TEST_P(GbkSource, clangKeepsEveryCodeAndTheLineAfter) {
    const fs::path source = writeSource("#include <stdio.h>\r\n", kHostProgram);
    expectHostCompilerKeepsEveryCode(QUELMAR_CLANG, source, folder, GetParam().text);
}

// The 8051 compiler of the LCD firmware: the assembler output must reserve two
// bytes for every code and the terminator, start them with exactly the codes,
// and hold the line after.
TEST_P(GbkSource, sdccKeepsEveryCodeAndTheLineAfter) {
    const std::string sdcc = QUELMAR_SDCC;
    ASSERT_FALSE(sdcc.empty()) << "sdcc not installed";
    writeSource("", "unsigned char line_after_table[3];\nvoid main(void) {}\n");
    const HostCommandResult built = runHostCommand(
        "cd " + folder.string() + " && " + sdcc + " -mmcs51 --model-large -S table.c -o table.asm");
    ASSERT_EQ(built.status, 0) << built.output;
    std::ostringstream read;
    read << std::ifstream(folder / "table.asm").rdbuf();
    const std::string listing = read.str();

    std::smatch reserved;
    ASSERT_TRUE(
        std::regex_search(listing, reserved, std::regex(R"((?:^|\n)_table::?\s*\n\s*\.ds (\d+))")))
        << listing;
    EXPECT_EQ(std::stoul(reserved[1]), 2 * (GetParam().text.size() + 1));
    EXPECT_TRUE(
        std::regex_search(listing, std::regex(R"((?:^|\n)_line_after_table::?\s*\n\s*\.ds 3\b)")));

    // Initial values, low byte first: ".byte #0xd0, #0xd6".
    const std::size_t start = listing.find("\n__xinit__table:");
    ASSERT_NE(start, std::string::npos) << listing;
    std::istringstream lines(listing.substr(start + 1));
    std::string line;
    std::getline(lines, line);
    std::string entries;
    const std::regex word(R"(^\s*\.byte #0x([0-9a-f]{2}), #0x([0-9a-f]{2}))");
    for (std::smatch bytes; std::getline(lines, line) && std::regex_search(line, bytes, word);) {
        const unsigned long value = std::stoul(bytes[2].str() + bytes[1].str(), nullptr, 16);
        char hex[8];
        std::snprintf(hex, sizeof hex, "%lX\n", value);
        entries += hex;
    }
    EXPECT_EQ(entries, expectedEntries(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(LineEnds, GbkSource, testing::ValuesIn(kTexts), nameOfRow);

} // namespace
