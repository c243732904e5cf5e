// --config FILE through all three programs: a settings file written by
// settingsFileText gives the bytes of the command line it stands for, the
// command line overrides it, and a wrong line is said at its line.
#include "console/SettingsFile.h"
#include "jobs/Wording.h"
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

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ProgramRow {
    const char *program;
    ConsoleProgram run;
    // Null for a program whose cases need no font; otherwise the tests that draw with it are
    // skipped where the font is not present.
    const TestFont *font;
};

void PrintTo(const ProgramRow &row, std::ostream *out) {
    *out << row.program;
}

// The case tables below hold references to these three, so they have to stay objects of static
// lifetime, defined before the tables.
const ProgramRow kTable{"quelmar-table", runTableProgram, nullptr};
const ProgramRow kFont{"quelmar-font", runFontProgram, &kUnifontPcf};
const ProgramRow kImage{"quelmar-image", runImageProgram, nullptr};

// FONT in a setting or an argument stands for Unifont's path.
std::string withFont(const std::string &text) {
    // Replaces a word only when it is FONT and nothing else: "--font=FONT" would pass through
    // unchanged, so rows give the option and its value as two words.
    return text == "FONT" ? std::string(kUnifontPcf.path) : text;
}

// Takes its own copy, so the rows of the table keep their FONT. Only values are looked at, not the
// names of settings.
std::vector<Setting> withFont(std::vector<Setting> settings) {
    for (Setting &setting : settings) {
        setting.value = withFont(setting.value);
    }
    return settings;
}

// The same for a command line, which run() passes through here for each program.
std::vector<std::string> withFont(std::vector<std::string> words) {
    for (std::string &word : words) {
        word = withFont(word);
    }
    return words;
}

// The files of a project: a text, and two small pictures as PBM, which the
// program reads as it reads PNG.
const std::map<std::string, std::string> kProjectFiles{
    {"lcd_strings.txt", "MENU=菜单\nHELLO=欢迎\n"},
    {"菜单 文字.txt", "中文显示\n"},
    {"-dash.txt", "温度\n"},
    {"logo.pbm", "P1\n8 2\n1 0 1 0 1 0 1 0\n0 1 0 1 0 1 0 1\n"},
    {"battery.pbm", "P1\n4 2\n1 1 1 1\n1 0 0 1\n"},
};

// Sets up a folder with a project inside it. Tests start in the outer folder while the settings
// file mostly lies in the project, so a path taken from the wrong one of the two leads to no file.
class ConfigFolder : public ScratchFolder {
protected:
    void SetUp() override {
        // A fatal failure in the base leaves only the base's function; this makes it leave here
        // too, before files are written into a folder that may not exist.
        ASSERT_NO_FATAL_FAILURE(ScratchFolder::SetUp());
        fs::create_directory(folder / "project");
        for (const auto &[name, bytes] : kProjectFiles) {
            writeAll(project(name), bytes);
        }
        enterFolder();
    }

    fs::path project(const std::string &name) const {
        // The names are UTF-8. Going through u8string makes the path read them as such, where a
        // plain string would be read in the platform's own encoding and could spoil the Chinese
        // names on Windows.
        return folder / "project" / fs::path(std::u8string(name.begin(), name.end()));
    }

    // Puts the program's name in front, as a real command line has it, so callers pass only what
    // follows the name.
    static ProgramResult run(const ProgramRow &program, std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), program.program);
        return runProgram(program.run, withFont(std::move(arguments)));
    }

    // The files a run wrote into the project, read and removed.
    std::map<std::string, std::string> takeOutputs(const std::vector<std::string> &names) const {
        std::map<std::string, std::string> outputs;
        for (const std::string &name : names) {
            // A marker instead of empty bytes, so that a file that was not written is told apart
            // from one written empty.
            outputs[name] = fs::exists(project(name)) ? readAll(project(name)) : "(none)";
            // Removed so that the next run cannot be credited with a file the last one left
            // behind. Removing a file that is not there is no error.
            fs::remove(project(name));
        }
        return outputs;
    }
};

// ---------------------------------------------------------------------------
// A settings file and the command line it stands for make the same files.

struct SameBytesCase {
    const char *name;
    // A reference to one of kTable, kFont and kImage, not a copy of it.
    const ProgramRow &program;
    // Paths relative to the project's folder, where the settings file is.
    std::vector<Setting> settings;
    // What the run writes there.
    std::vector<std::string> outputs;
};

void PrintTo(const SameBytesCase &row, std::ostream *out) {
    *out << row.name;
}

// A flag has an empty value here, and a key may come twice, as "image" does, where the order
// counts. Some values are awkward on purpose: a name with a space has to survive being written to
// the file and read back, and "-dash.txt" must not be taken for an option on the command line.
const SameBytesCase kSameBytes[] = {
    {"table_strings_file_and_header",
     kTable,
     {{"strings", ""},
      {"output", "lcd_tables.c"},
      {"header", "lcd_tables.h"},
      {"include", "<stdint.h>"},
      {"prefix", "const"},
      {"input", "lcd_strings.txt"}},
     {"lcd_tables.c", "lcd_tables.h"}},
    {"table_chinese_name_with_a_space_in_gbk",
     kTable,
     {{"name", "menu"},
      {"encoding", "gbk"},
      {"line-ends", "crlf"},
      {"unique", ""},
      {"output", "表.c"},
      {"input", "菜单 文字.txt"}},
     {"表.c"}},
    {"table_file_that_starts_with_a_dash",
     kTable,
     {{"output", "t.c"}, {"input", "-dash.txt"}},
     {"t.c"}},
    {"font_strings_display_and_preview",
     kFont,
     {{"font", "FONT"},
      {"size", "16"},
      {"display", "ssd1306"},
      {"strings", ""},
      {"output", "lcd_font.c"},
      {"header", "lcd_font.h"},
      {"preview", "lcd_font.png"},
      {"input", "lcd_strings.txt"}},
     {"lcd_font.c", "lcd_font.h", "lcd_font.png"}},
    {"font_records_and_characters",
     kFont,
     {{"font", "FONT"},
      {"size", "16"},
      {"form", "records"},
      {"characters", "0x4E2D,U+6587"},
      {"ascii", ""},
      {"output", "f.c"}},
     {"f.c"}},
    {"image_two_pictures_in_rgb565_with_a_binary",
     kImage,
     {{"format", "rgb565"},
      {"swap-bytes", ""},
      {"brightness", "-20"},
      {"output", "pictures.c"},
      {"binary", "pictures.bin"},
      {"image", "logo.pbm"},
      {"image", "battery.pbm"}},
     {"pictures.c", "pictures.bin"}},
    {"image_display_name_and_preview",
     kImage,
     {{"display", "ssd1306"},
      {"name", "logo"},
      {"background", "#FF0000"},
      {"output", "logo.c"},
      {"preview", "logo.png"},
      {"image", "logo.pbm"}},
     {"logo.c", "logo.png"}},
};

class ConfigSameBytes : public ConfigFolder, public testing::WithParamInterface<SameBytesCase> {};

// Writes one list of settings in both forms, as a file by settingsFileText and as arguments by
// settingsArguments, runs each, and expects the same files, output and messages.
TEST_P(ConfigSameBytes, settingsFileGivesTheFilesOfItsCommandLine) {
    const SameBytesCase &row = GetParam();
    // A font that is not on this machine skips the case instead of failing it.
    if (row.program.font != nullptr && !present(*row.program.font)) {
        GTEST_SKIP() << missingText(*row.program.font);
    }
    const std::vector<Setting> settings = withFont(row.settings);
    writeAll(project("lcd.conf"), settingsFileText(row.program.program, settings));
    // From the folder above: every path in the file is the project's.
    const ProgramResult fromFile = run(row.program, {"--config", "project/lcd.conf"});
    ASSERT_EQ(fromFile.status, 0) << fromFile.errors;
    // Taken before the second run, which writes files of the same names.
    const std::map<std::string, std::string> fileOutputs = takeOutputs(row.outputs);

    // Arguments on the command line are relative to the current folder, while those in the file
    // went by the file's folder. Moving into the project makes the same words mean the same files.
    fs::current_path(folder / "project");
    const ProgramResult fromCommandLine = run(row.program, settingsArguments(settings));
    ASSERT_EQ(fromCommandLine.status, 0) << fromCommandLine.errors;
    EXPECT_EQ(fromFile.output, fromCommandLine.output);
    EXPECT_EQ(fromFile.errors, fromCommandLine.errors);
    EXPECT_EQ(fileOutputs, takeOutputs(row.outputs));
    // Two runs that both wrote nothing would have compared equal above, as "(none)" on each side;
    // this demands that the files were there.
    for (const auto &[name, bytes] : fileOutputs) {
        EXPECT_NE(bytes, "(none)") << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, ConfigSameBytes, testing::ValuesIn(kSameBytes), nameOfRow);

// ---------------------------------------------------------------------------
// The command line beside the file: what it gives replaces the file's lines.

struct OverrideCase {
    const char *name;
    // Also decides whether the case is skipped, through its font.
    const ProgramRow &program;
    std::string file; // project/lcd.conf
    // Added after --config and run from the outer folder, so its files are written as
    // "project/..." while the file's own lines leave that out.
    std::vector<std::string> beside;
    // The command line alone that does the same, run in the project.
    std::vector<std::string> same;
};

void PrintTo(const OverrideCase &row, std::ostream *out) {
    *out << row.name;
}

const OverrideCase kOverrides[] = {
    {"table_name_on_the_command_line_wins",
     kTable,
     "name = menu\ninput = 菜单 文字.txt\n",
     {"-n", "other"},
     {"-n", "other", "菜单 文字.txt"}},
    {"table_file_on_the_command_line_replaces_the_input",
     kTable,
     "name = menu\ninput = lcd_strings.txt\n",
     {"project/菜单 文字.txt"},
     {"-n", "menu", "菜单 文字.txt"}},
    {"table_file_after_the_end_of_options_replaces_the_input",
     kTable,
     "input = 菜单 文字.txt\n",
     {"--", "project/-dash.txt"},
     {"--", "-dash.txt"}},
    {"table_flag_false_is_left_out",
     kTable,
     "unique = false\nbytes = true\ninput = 菜单 文字.txt\n",
     {},
     {"--bytes", "菜单 文字.txt"}},
    {"table_command_line_include_replaces_all_of_the_files",
     kTable,
     "include = a.h\ninclude = b.h\ninput = lcd_strings.txt\nstrings\n",
     {"--include", "<c.h>"},
     {"--include", "<c.h>", "--strings", "lcd_strings.txt"}},
    {"table_includes_of_the_file_in_their_order",
     kTable,
     "include = a.h\ninclude = <b.h>\ninput = lcd_strings.txt\nstrings\n",
     {},
     {"--include", "a.h", "--include", "<b.h>", "--strings", "lcd_strings.txt"}},
    {"table_standard_output_stays_standard_output",
     kTable,
     "output = -\ninput = lcd_strings.txt\nstrings = true\n",
     {},
     {"-o", "-", "--strings", "lcd_strings.txt"}},
    {"font_size_on_the_command_line_wins",
     kFont,
     "font = FONT\nsize = 12\ncharacters = 0x4E2D\n",
     {"--size=16"},
     {"--font", "FONT", "--size", "16", "--characters", "0x4E2D"}},
    {"font_scan_beside_the_files_display_wins",
     kFont,
     "font = FONT\nsize = 16\ndisplay = ssd1306\ncharacters = 0x4E2D\n",
     {"--scan", "rows"},
     {"--font", "FONT", "--size", "16", "--display", "ssd1306", "--scan", "rows", "--characters",
      "0x4E2D"}},
    {"font_display_on_the_command_line_replaces_the_files",
     kFont,
     "font = FONT\nsize = 16\ndisplay = ssd1306\ncharacters = 0x4E2D\n",
     {"--display", "st7920"},
     {"--font", "FONT", "--size", "16", "--display", "st7920", "--characters", "0x4E2D"}},
    {"font_display_on_the_command_line_replaces_the_files_layout",
     kFont,
     "font = FONT\nsize = 16\nscan = pages\nbit-order = msb\nmax-width = 128\ncharacters = "
     "0x4E2D\n",
     {"--display", "st7920"},
     {"--font", "FONT", "--size", "16", "--display", "st7920", "--characters", "0x4E2D"}},
    {"image_display_on_the_command_line_replaces_the_files_format_and_box",
     kImage,
     "image = logo.pbm\nformat = gray4\nsize = 16x16\nmask\n",
     {"--display", "ssd1306"},
     {"--display", "ssd1306", "--mask", "logo.pbm"}},
    {"image_pictures_on_the_command_line_replace_the_files",
     kImage,
     "image = logo.pbm\nimage = battery.pbm\nformat = gray2\n",
     {"project/battery.pbm"},
     {"--format", "gray2", "battery.pbm"}},
    {"image_threshold_on_the_command_line_wins",
     kImage,
     "image = logo.pbm\nthreshold = 10\n",
     {"--threshold", "auto"},
     {"--threshold", "auto", "logo.pbm"}},
};

class ConfigOverride : public ConfigFolder, public testing::WithParamInterface<OverrideCase> {};

// No row names an output file, so the tables come back in the output, and comparing output and
// messages covers the whole result.
TEST_P(ConfigOverride, commandLineReplacesTheFilesLinesForWhatItGives) {
    const OverrideCase &row = GetParam();
    if (row.program.font != nullptr && !present(*row.program.font)) {
        GTEST_SKIP() << missingText(*row.program.font);
    }
    // Here FONT stands in the middle of a longer text, so it is replaced inside the text; withFont
    // would match only if the text were nothing else.
    writeAll(project("lcd.conf"), replaced(row.file, "FONT", kUnifontPcf.path));
    std::vector<std::string> arguments{"--config", "project/lcd.conf"};
    arguments.insert(arguments.end(), row.beside.begin(), row.beside.end());
    const ProgramResult fromFile = run(row.program, arguments);
    // The row's paths for the plain command line are written from the project, so the folder
    // changes between the two runs, not before the first.
    fs::current_path(folder / "project");
    const ProgramResult alone = run(row.program, row.same);
    // The plain command line is the measure. If it fails, the row itself is wrong and the
    // comparison would mean nothing, so the test stops; a failure of the run with the file is only
    // noted, and the differences are still shown.
    ASSERT_EQ(alone.status, 0) << alone.errors;
    EXPECT_EQ(fromFile.status, 0) << fromFile.errors;
    EXPECT_EQ(fromFile.output, alone.output);
    EXPECT_EQ(fromFile.errors, alone.errors);
}

INSTANTIATE_TEST_SUITE_P(Programs, ConfigOverride, testing::ValuesIn(kOverrides), nameOfRow);

// ---------------------------------------------------------------------------
// What is refused, at its line where it is the file's.

struct RefusalCase {
    const char *name;
    const ProgramRow &program;
    std::string file; // lcd.conf, in the current folder
    // After the program's name: --config lcd.conf unless the row gives its own.
    std::vector<std::string> arguments;
    // 2 in each row of the table: the settings or the options are wrong. A settings file that
    // cannot be read gives 1 instead, as ConfigMissing checks.
    int status;
    // The whole text, compared exactly, so a second message after the first would fail the row
    // too.
    std::string errors;
};

void PrintTo(const RefusalCase &row, std::ostream *out) {
    *out << row.name;
}

// The form of a refusal that has no line in the file: the program's name in front and a pointer to
// --help behind. Refusals of a line in the file start with lcd.conf:line:column instead.
std::string usage(const char *program, const std::string &message) {
    return wording::joined(
        {program, ": ", message, "\nRun '", program, " --help' for more information.\n"});
}

// A wrong name is reported where the name starts, a wrong value where the value starts: in "size =
// 300" the value begins at column 8, and in "  format = rgb444" the two leading spaces move it to
// 12. Comments and blank lines count as lines. A setting given twice is reported at the second
// place and names the first. Options that are each right but do not go together get the usage form
// without a line, even when both came from the file, as strings and name do.
const RefusalCase kRefusals[] = {
    {"table_key_it_does_not_take",
     kTable,
     "# quelmar-table settings\nname = menu\nscan = pages\n",
     {},
     2,
     "lcd.conf:3:1: error: 'scan' is no setting of quelmar-table: it has no --scan option\n"},
    {"image_key_of_another_programs_file",
     kImage,
     "input = a.txt\n",
     {},
     2,
     "lcd.conf:1:1: error: 'input' is no setting of quelmar-image: it has no --input option\n"},
    {"table_short_name",
     kTable,
     "o = out.c\n",
     {},
     2,
     "lcd.conf:1:1: error: 'o' is -o's short name: a setting is named as its long name, "
     "'output'\n"},
    {"font_size_out_of_range_in_its_own_words",
     kFont,
     "font = FONT\n\nsize = 300\n",
     {},
     2,
     "lcd.conf:3:8: error: --size must be between 4 and 256\n"},
    {"image_format_it_does_not_know",
     kImage,
     "image = logo.pbm\n  format = rgb444\n",
     {},
     2,
     "lcd.conf:2:12: error: --format: 'rgb444' is none of mono, gray2, gray4, gray8, rgb332, "
     "rgb565, rgb888\n"},
    {"table_name_that_is_no_c_identifier",
     kTable,
     "name = 中文\n",
     {},
     2,
     "lcd.conf:1:8: error: --name: '中文' is not a C identifier\n"},
    {"font_display_it_does_not_know",
     kFont,
     "display = ssd9999\n",
     {},
     2,
     "lcd.conf:1:11: error: 'ssd9999' is no display that --display knows: --display list names "
     "them\n"},
    {"table_flag_neither_true_nor_false",
     kTable,
     "ascii = yes\n",
     {},
     2,
     "lcd.conf:1:9: error: --ascii is a flag: its value is true or false, not 'yes'\n"},
    {"table_option_without_its_value",
     kTable,
     "name\n",
     {},
     2,
     "lcd.conf:1:1: error: --name needs a value\n"},
    {"table_setting_given_twice",
     kTable,
     "name = a\nencoding = gbk\nname = b\n",
     {},
     2,
     "lcd.conf:3:1: error: 'name' is set more than once, first at line 1\n"},
    {"font_input_given_twice",
     kFont,
     "input = a.txt\ninput = b.txt\n",
     {},
     2,
     "lcd.conf:2:1: error: 'input' is set more than once, first at line 1\n"},
    {"table_config_inside_the_file",
     kTable,
     "config = other.conf\n",
     {},
     2,
     "lcd.conf:1:1: error: --config is no setting: give it on the command line\n"},
    {"font_short_name_of_help",
     kFont,
     "h\n",
     {},
     2,
     "lcd.conf:1:1: error: 'h' is no setting of quelmar-font: it has no --h option\n"},
    {"image_help_inside_the_file",
     kImage,
     "help\n",
     {},
     2,
     "lcd.conf:1:1: error: --help is no setting: give it on the command line\n"},
    {"table_quote_never_closed",
     kTable,
     "name = 'menu\n",
     {},
     2,
     "lcd.conf:1:8: error: the value of name has no closing quote\n"},
    {"image_name_with_dashes",
     kImage,
     "--scan = rows\n",
     {},
     2,
     "lcd.conf:1:1: error: '--scan' is written with its dashes: name the setting 'scan'\n"},
    {"table_config_given_twice",
     kTable,
     "",
     {"--config", "lcd.conf", "-n", "a", "--config", "lcd.conf"},
     2,
     usage("quelmar-table", "--config is given more than once")},
    {"font_config_without_a_file",
     kFont,
     "",
     {"-n", "a", "--config="},
     2,
     usage("quelmar-font", "--config needs a value, and there is none after the '='")},
    {"image_config_from_standard_input",
     kImage,
     "",
     {"--config", "-"},
     2,
     usage("quelmar-image", "--config reads a file, not standard input")},
    {"table_option_twice_on_the_command_line_beside_the_file",
     kTable,
     "name = menu\n",
     {"-n", "a", "-n", "b"},
     2,
     usage("quelmar-table", "--name is given more than once")},
    {"table_files_options_that_do_not_go_together",
     kTable,
     "strings\nname = menu\n",
     {},
     2,
     usage("quelmar-table", "--strings and --name cannot be used together")},
    {"font_files_drawing_options_beside_decode",
     kFont,
     "font = FONT\nsize = 16\n",
     {"--decode", "old.c"},
     2,
     usage("quelmar-font", "--font draws glyphs: --decode reads them back")},
};

class ConfigRefusal : public ConfigFolder, public testing::WithParamInterface<RefusalCase> {};

// There is no skip for a missing font here, unlike in the tests above: the refusals expected are
// about settings and options, so a case does not need the font to exist.
TEST_P(ConfigRefusal, wrongSettingIsRefusedBeforeAnythingIsRead) {
    const RefusalCase &row = GetParam();
    // Written beside the project, in the current folder, so that messages begin with plain
    // "lcd.conf:".
    writeAll(folder / "lcd.conf", replaced(row.file, "FONT", kUnifontPcf.path));
    std::vector<std::string> arguments{"--config", "lcd.conf"};
    // A row that brings its own --config must not get the usual one as well, or it would be
    // refused for giving it twice. Only the exact words "--config" and "--config=" are recognised;
    // a row with "--config=lcd.conf" would keep the usual pair in front.
    if (std::find(row.arguments.begin(), row.arguments.end(), "--config") != row.arguments.end() ||
        std::find(row.arguments.begin(), row.arguments.end(), "--config=") != row.arguments.end()) {
        arguments.clear();
    }
    arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
    const ProgramResult result = run(row.program, arguments);
    EXPECT_EQ(result.status, row.status);
    EXPECT_EQ(result.errors, row.errors);
    // Nothing may reach the output before the refusal.
    EXPECT_EQ(result.output, "");
}

INSTANTIATE_TEST_SUITE_P(Programs, ConfigRefusal, testing::ValuesIn(kRefusals), nameOfRow);

// Takes the programs themselves as its rows, since what it checks must hold alike for the three of
// them.
class ConfigMissing : public ConfigFolder, public testing::WithParamInterface<ProgramRow> {};

TEST_P(ConfigMissing, fileThatCannotBeReadIsSaidByTheProgram) {
    const ProgramResult result = run(GetParam(), {"--config", "absent.conf"});
    EXPECT_EQ(result.status, 1);
    const std::string said = std::string(GetParam().program) + ": absent.conf: cannot read: ";
    // The reason after the last colon is left out of the comparison. Should the message be shorter
    // than the expected start, substr gives all of it and the check fails with both texts shown.
    EXPECT_EQ(result.errors.substr(0, said.size()), said) << result.errors;
    EXPECT_EQ(result.output, "");
}

// The file named is the one that made the test above fail, yet --help after it must still answer
// with status 0 and no complaint.
TEST_P(ConfigMissing, helpAnswersWhateverTheFileIs) {
    const ProgramResult result = run(GetParam(), {"--config", "absent.conf", "--help"});
    EXPECT_EQ(result.status, 0) << result.errors;
    // The help must also name the option that this file tests.
    EXPECT_NE(result.output.find("--config FILE"), std::string::npos);
    EXPECT_EQ(result.errors, "");
}

INSTANTIATE_TEST_SUITE_P(Programs, ConfigMissing, testing::Values(kTable, kFont, kImage),
                         [](const testing::TestParamInfo<ProgramRow> &row) {
                             // Drops the 8 characters of "quelmar-", which leaves "table", "font"
                             // and "image". GoogleTest does not accept a dash in the name of an
                             // instance, so the full program name could not be used, and a new
                             // program would need the same prefix.
                             return std::string(row.param.program).substr(8);
                         });

} // namespace
