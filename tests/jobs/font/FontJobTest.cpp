// quelmar-font's job without its command line: what the program writes for
// the same settings, every input read through the job's inputs, the fonts a
// window keeps not read again, and the messages as data.

#include "jobs/font/FontJob.h"
#include "programs/font/FontProgram.h"
#include "tests/jobs/CountingInputs.h"
#include "tests/jobs/ProgramsFiles.h"
#include "tests/jobs/SaidMessages.h"
#include "tests/support/InFolder.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScratchFiles.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestFonts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Serves as the argument list's first entry in FontJob and as the prefix said() is given when
// messages are turned into text. FontJobInput and MissingFontInput spell the same name out in
// their own argument lists, so a rename has to reach those too.
constexpr std::string_view kProgram = "quelmar-font";

// Why a row cannot run here, or nothing when every font it reads is there.
std::optional<std::string> absent(const std::vector<const TestFont *> &fonts) {
    // Stops at the first missing font, so a skipped row names one font even when it lacks several.
    for (const TestFont *font : fonts) {
        if (!present(*font)) {
            return missingText(*font);
        }
    }
    return std::nullopt;
}

// Each font's bytes under its path, as a window that read them holds them.
void putFonts(MemoryInputs &inputs, const std::vector<const TestFont *> &fonts) {
    // The key is the font's own path, the same string the rows put in their settings and options,
    // so job and program ask for a font by one name.
    for (const TestFont *font : fonts) {
        inputs.put(font->path, readAll(font->path));
    }
}

// Base for many rows: font and size only, with the other settings at their defaults. The input
// path stays unset, and each test that uses it fills that in.
FontSettings unifont() {
    FontSettings settings;
    settings.font = kUnifontPcf.path;
    settings.size = 16;
    return settings;
}

// A frame, drawn by hand in a patch file under the character it stands for.
std::string framePatch(std::string_view character) {
    // One patch is 17 lines: the character, a full row of 16, 14 rows with just their ends set,
    // and a full row again, which makes 16x16 to match size 16. Rows that give a line number
    // inside a patch file depend on this count.
    std::string patch = std::string(character) + "\n" + std::string(16, '#') + "\n";
    for (int row = 0; row < 14; ++row) {
        patch += "#" + std::string(14, '.') + "#\n";
    }
    return patch + std::string(16, '#') + "\n";
}

// A text, the program's options for it and the job's settings that say the
// same; the fixture adds the files' paths to both. No text: no FILE.
struct SameRow {
    // Rows use designated initialisers, which C++ wants in declaration order, so a field moved
    // here has to move in the rows as well.
    const char *name;
    std::vector<const TestFont *> fonts;
    std::string_view text;
    // Starts after the program's name and leaves out the output paths, which depend on the scratch
    // folder and are appended by the test.
    std::vector<std::string> options;
    // A plain function pointer, so a row can name unifont or give a lambda without captures. It is
    // called inside the test, and each run gets fresh settings it may change.
    FontSettings (*settings)();
    // The program's expected exit status: 0 also covers runs that say notes, 1 a run that ends in
    // an error.
    int status;
    bool header = false;
    bool preview = false;
    bool binary = false;
    std::string patch = {};
};

// gtest finds this by argument-dependent lookup and prints the row's name on a failure instead of
// the struct's raw bytes.
void PrintTo(const SameRow &row, std::ostream *out) {
    *out << row.name;
}

// Each row says one run twice, as options and as settings. An option added to one side needs its
// counterpart on the other, or the comparison in the test sets two different runs against each
// other.
const SameRow kSameRows[] = {
    {.name = "text_in_rows_with_header",
     .fonts = {&kUnifontPcf},
     .text = "中文\n字",
     .options = {"--font", kUnifontPcf.path, "--size", "16"},
     .settings = unifont,
     .status = 0,
     .header = true},
    {.name = "columns_lsb_inverted_with_preview",
     .fonts = {&kUnifontPcf},
     .text = "温度 25℃\n\n湿度",
     .options = {"--font", kUnifontPcf.path, "--size", "16", "--ascii", "--scan", "columns",
                 "--invert"},
     .settings =
         [] {
             FontSettings settings = unifont();
             settings.input.screening.ascii = true;
             // No option in this row names a bit order, so the settings state the one the program
             // is expected to pair with these options. The assignment replaces the whole layout,
             // and members not named go back to their defaults.
             settings.layout = {
                 .scan = Scan::columns, .bitOrder = BitOrder::lsbFirst, .invert = true};
             return settings;
         },
     .status = 0,
     .preview = true},
    {.name = "strings_as_records_without_pictures_in_gbk",
     .fonts = {&kUnifontPcf},
     .text = "menu=菜单\nback=返回\n",
     .options = {"--font", kUnifontPcf.path, "--size", "16", "--strings", "--name", "menu",
                 "--form", "records", "--no-pictures", "--encoding", "gbk", "--scan", "pages"},
     .settings =
         [] {
             FontSettings settings = unifont();
             settings.input.stringsFile = true;
             settings.cFile.name = "menu";
             settings.cFile.encoding = OutputEncoding::gbk;
             settings.form = GlyphForm::records;
             settings.outputs.pictures = false;
             // As with columns, lsbFirst has no option beside it here: the row expects it of the
             // program from --scan pages.
             settings.layout = {.scan = Scan::pages, .bitOrder = BitOrder::lsbFirst};
             return settings;
         },
     .status = 0,
     .header = true},
    {.name = "cut_to_smaller_cells_with_notes",
     .fonts = {&kUnifontPcf},
     .text = "中文",
     .options = {"--font", kUnifontPcf.path, "--size", "16", "--cell", "12x12", "--crop"},
     .settings =
         [] {
             FontSettings settings = unifont();
             // The 16x16 glyphs do not fit 12x12 cells, so crop goes with the cell to allow the
             // cut; the run still ends with status 0.
             settings.cell = {12, 12};
             settings.crop = true;
             return settings;
         },
     .status = 0},
    {.name = "outlines_with_their_note",
     .fonts = {&kUnifontOtf},
     .text = "中文",
     .options = {"--font", kUnifontOtf.path, "--size", "16"},
     .settings =
         [] {
             FontSettings settings;
             settings.font = kUnifontOtf.path;
             settings.size = 16;
             return settings;
         },
     .status = 0},
    {.name = "half_font_for_single_bytes_with_preview",
     .fonts = {&kGuoBiao16, &kUnifontPcf},
     .text = "温度 25℃",
     .options = {"--font", kGuoBiao16.path, "--half-font", kUnifontPcf.path, "--ascii", "--size",
                 "16"},
     .settings =
         [] {
             FontSettings settings;
             settings.font = kGuoBiao16.path;
             settings.halfFont = kUnifontPcf.path;
             settings.size = 16;
             settings.input.screening.ascii = true;
             return settings;
         },
     .status = 0,
     .preview = true},
    {.name = "patched_glyph_with_the_unused_patchs_note",
     .fonts = {&kUnifontPcf},
     .text = "中文",
     .options = {"--font", kUnifontPcf.path, "--size", "16"},
     .settings = unifont,
     .status = 0,
     .patch = framePatch("中") + "\n" + framePatch("字")},
    {.name = "whole_gb2312_as_a_font_image",
     .fonts = {&kGuoBiao16},
     .text = "",
     .options = {"--font", kGuoBiao16.path, "--size", "16", "--all-gb2312", "--missing", "blank"},
     .settings =
         [] {
             FontSettings settings;
             settings.font = kGuoBiao16.path;
             settings.size = 16;
             // This row has no text, so input.path keeps its default and the program gets no FILE
             // argument.
             settings.allGb2312 = true;
             settings.missing = MissingGlyph::blank;
             return settings;
         },
     .status = 0,
     .header = true,
     .binary = true},
    {.name = "refused_character",
     .fonts = {&kUnifontPcf},
     .text = "中\n文A",
     .options = {"--font", kUnifontPcf.path, "--size", "16"},
     .settings = unifont,
     .status = 1},
    {.name = "glyph_the_font_lacks",
     .fonts = {&kGuoBiao16},
     .text = "中丂\n丂",
     .options = {"--font", kGuoBiao16.path, "--size", "16"},
     .settings =
         [] {
             FontSettings settings;
             settings.font = kGuoBiao16.path;
             settings.size = 16;
             return settings;
         },
     .status = 1},
    {.name = "string_wider_than_the_display",
     .fonts = {&kUnifontPcf},
     .text = "中\n中文",
     .options = {"--font", kUnifontPcf.path, "--size", "16", "--max-width", "20"},
     .settings =
         [] {
             FontSettings settings = unifont();
             // The first line, one character 16 wide, fits in 20; the second, two characters and
             // 32 wide, does not, and fails the run.
             settings.outputs.maxWidth = 20;
             return settings;
         },
     .status = 1},
    {.name = "glyph_data_past_max_bytes",
     .fonts = {&kUnifontPcf},
     .text = "中文",
     .options = {"--font", kUnifontPcf.path, "--size", "16", "--max-bytes", "63"},
     .settings =
         [] {
             FontSettings settings = unifont();
             // Two 16x16 glyphs at one bit a pixel take 2 x 32 = 64 bytes, so 63 is the largest
             // limit that still refuses them.
             settings.outputs.maxBytes = 63;
             return settings;
         },
     .status = 1},
    {.name = "size_the_bitmap_font_lacks",
     .fonts = {&kUnifontPcf},
     .text = "中文",
     .options = {"--font", kUnifontPcf.path, "--size", "24"},
     .settings =
         [] {
             FontSettings settings = unifont();
             // A bitmap font has fixed sizes, so 24 fails here, while the outline font in
             // kAgainRows is expected to give 24.
             settings.size = 24;
             return settings;
         },
     .status = 1},
};

class FontJob : public ScratchFolder, public testing::WithParamInterface<SameRow> {
protected:
    // Both sides get their paths from here as the same string, so messages that quote a path can
    // be compared letter for letter.
    std::string path(const char *name) const { return u8(folder / name); }
};

// The program runs on real files and the job on the same bytes held in memory. The steps below
// build both in parallel, so a file given to one side has to be given to the other.
TEST_P(FontJob, givesTheProgramsBytesAndMessagesWithoutACommandLine) {
    const SameRow &row = GetParam();
    if (const auto why = absent(row.fonts)) {
        GTEST_SKIP() << *why;
    }
    FontSettings settings = row.settings();
    MemoryInputs inputs;
    putFonts(inputs, row.fonts);
    std::vector<std::string> arguments{std::string(kProgram)};
    arguments.insert(arguments.end(), row.options.begin(), row.options.end());
    arguments.insert(arguments.end(), {"-o", path("lcd.c")});
    if (row.header) {
        arguments.insert(arguments.end(), {"--header", path("lcd.h")});
        // The job has no separate switch for the header: naming it is what asks for one. The
        // preview below takes both a switch and a name, and the binary a switch alone.
        settings.cFile.header = path("lcd.h");
    }
    if (row.preview) {
        arguments.insert(arguments.end(), {"--preview", path("lcd.png")});
        settings.outputs.preview = true;
        settings.outputs.previewName = path("lcd.png");
    }
    if (row.binary) {
        arguments.insert(arguments.end(), {"--binary", path("lcd.bin")});
        settings.outputs.binary = true;
    }
    // Written to disk for the program and put in memory for the job, under one path. The same
    // holds for the text below.
    if (!row.patch.empty()) {
        writeAll(folder / "patch.txt", row.patch);
        arguments.insert(arguments.end(), {"--patch", path("patch.txt")});
        settings.patch = path("patch.txt");
        inputs.put(settings.patch, row.patch);
    }
    if (!row.text.empty()) {
        writeAll(folder / "lcd.txt", row.text);
        arguments.push_back(path("lcd.txt"));
        settings.input.path = path("lcd.txt");
        inputs.put(settings.input.path, std::string(row.text));
    }
    const ProgramResult program = runProgram(runFontProgram, arguments);
    // Checked against the row before the two are compared: otherwise a run that both sides wrongly
    // refuse in the same way would pass. The program's errors are printed because they say why the
    // status differs.
    ASSERT_EQ(program.status, row.status) << program.errors;

    const FontResult job = makeGlyphs(settings, inputs);
    // Compares all the text the program wrote to its error stream, so notes on a successful run
    // must match as well as errors.
    EXPECT_EQ(said(kProgram, job.messages), program.errors);
    EXPECT_EQ(job.messages.failed(), program.status != 0);
    // The last argument is the stem shared by lcd.c, lcd.h, lcd.png and lcd.bin above; it has to
    // change together with those names.
    expectTheProgramsFiles(job, program.status, {row.header, row.preview, row.binary},
                           folder / "lcd");
}

// gtest requires the names nameOfRow returns to be unique within a suite.
INSTANTIATE_TEST_SUITE_P(Rows, FontJob, testing::ValuesIn(kSameRows), nameOfRow);

// The text and the font a window holds, under names: standard input, names
// no file has, or the name of a file whose bytes are something else.
struct HeldRow {
    const char *name;
    // The name the text is held under, not the text itself, which is the same for all rows. "-" is
    // put into the inputs as a name like the others.
    const char *text;
    // May have any folder in front, but must end in the same file name as kUnifontPcf.path, since
    // that name is written into the C file being compared.
    const char *font;
    // Makes the test put a file that is no font at this name, so a job that opened the disk
    // instead of asking its inputs would get the wrong bytes.
    bool fontNameOnDisk = false;
};

void PrintTo(const HeldRow &row, std::ostream *out) {
    *out << row.name;
}

const HeldRow kHeldRows[] = {
    {"text_on_standard_input", "-", "unifont.pcf.gz"},
    {"text_and_font_under_names_no_file_has", "lcd.txt", "fonts/unifont.pcf.gz"},
    {"font_under_the_name_of_a_file_that_is_no_font", "lcd.txt", "unifont.pcf.gz", true},
};

class FontJobInput : public InFolder, public testing::WithParamInterface<HeldRow> {};

TEST_P(FontJobInput, takesTheHeldBytesNotTheFilesOfThoseNames) {
    const HeldRow &row = GetParam();
    if (const auto why = absent({&kUnifontPcf})) {
        GTEST_SKIP() << *why;
    }
    if (row.fontNameOnDisk) {
        writeAll(folder / row.font, "not a font");
    }
    // These two checks keep the row honest: if a real file lay under one of the names, the test
    // could not tell held bytes from bytes read off the disk.
    ASSERT_FALSE(fs::exists(folder / row.text));
    ASSERT_EQ(fs::exists(folder / row.font), row.fontNameOnDisk);
    constexpr std::string_view kHeld = "中文\n字";
    FontSettings settings;
    settings.input.path = row.text;
    settings.font = row.font;
    settings.size = 16;
    MemoryInputs inputs;
    inputs.put(row.text, std::string(kHeld));
    inputs.put(row.font, readAll(kUnifontPcf.path));
    // The settings carry names alone; the bytes can come from nowhere but the inputs, as the
    // checks above made sure.
    const FontResult job = makeGlyphs(settings, inputs);
    ASSERT_FALSE(job.messages.failed()) << said(kProgram, job.messages);
    // The C file names the font by its file's name alone, the same here.
    const ProgramResult program = runProgram(
        runFontProgram, {"quelmar-font", "--font", kUnifontPcf.path, "--size", "16"}, kHeld);
    ASSERT_EQ(program.status, 0) << program.errors;
    // The program reads the text on standard input and, without -o, writes the C file to its
    // output. Rows that hold the text as lcd.txt must give the same bytes, so the text's name may
    // not show in the C file.
    EXPECT_EQ(job.cFile.bytes(), program.output);
    EXPECT_EQ(said(kProgram, job.messages), "");
}

INSTANTIATE_TEST_SUITE_P(Names, FontJobInput, testing::ValuesIn(kHeldRows), nameOfRow);

// An input the job asks for and the inputs do not hold: the run stops with
// the one message, as the console's reads say it of a missing file.
struct MissingRow {
    const char *name;
    // Must match a name in the test's list exactly; any other value would leave nothing out.
    const char *missing; // which of the files below
};

void PrintTo(const MissingRow &row, std::ostream *out) {
    *out << row.name;
}

const MissingRow kMissingRows[] = {
    {"text", "lcd.txt"},
    {"font", "font.pcf.gz"},
    {"half_font", "half.pcf.gz"},
    {"patch", "patch.txt"},
};

class MissingFontInput : public ScratchFolder, public testing::WithParamInterface<MissingRow> {
protected:
    std::string path(const char *name) const { return u8(folder / name); }
};

TEST_P(MissingFontInput, failsTheRunAsTheConsoleSaysAFileItCannotRead) {
    const MissingRow &row = GetParam();
    if (const auto why = absent({&kUnifontPcf})) {
        GTEST_SKIP() << *why;
    }
    // One font's bytes serve as both the font and the half font, so the test needs a single font
    // present.
    const std::string font = readAll(kUnifontPcf.path);
    const std::vector<std::pair<const char *, std::string>> files{{"lcd.txt", "中文"},
                                                                  {"font.pcf.gz", font},
                                                                  {"half.pcf.gz", font},
                                                                  {"patch.txt", framePatch("中")}};
    MemoryInputs inputs;
    for (const auto &[name, bytes] : files) {
        // Made a string_view so that the characters are compared; two const char pointers would
        // compare by address. The file left out is missing both from the disk, for the program,
        // and from the inputs, for the job.
        if (std::string_view(name) != row.missing) {
            writeAll(folder / name, bytes);
            inputs.put(path(name), bytes);
        }
    }
    FontSettings settings;
    // All four paths are set in every row, including the one left out, so the job asks for an
    // input that is not there.
    settings.input.path = path("lcd.txt");
    settings.font = path("font.pcf.gz");
    settings.halfFont = path("half.pcf.gz");
    settings.patch = path("patch.txt");
    settings.size = 16;
    const FontResult job = makeGlyphs(settings, inputs);
    // An assertion that stops the test, because front() on an empty list is undefined. It also
    // proves that one missing input does not set off further messages.
    ASSERT_EQ(job.messages.all().size(), 1u) << said(kProgram, job.messages);
    const JobMessage &message = job.messages.all().front();
    EXPECT_EQ(message.file, "");
    EXPECT_EQ(message.diagnostic.severity, Severity::error);
    EXPECT_EQ(message.diagnostic.line, 0u);
    EXPECT_TRUE(job.messages.failed());
    EXPECT_EQ(job.cFile.bytes(), "");

    // Ends before the reason, so what follows "cannot read: " may differ between a file on disk
    // and an input in memory.
    const std::string shape = "quelmar-font: " + path(row.missing) + ": cannot read: ";
    const ProgramResult program = runProgram(
        runFontProgram, {"quelmar-font", "--font", settings.font, "--half-font", settings.halfFont,
                         "--patch", settings.patch, "--size", "16", settings.input.path});
    EXPECT_EQ(program.status, 1);
    EXPECT_TRUE(program.errors.starts_with(shape)) << program.errors;
    EXPECT_TRUE(said(kProgram, job.messages).starts_with(shape)) << said(kProgram, job.messages);
}

INSTANTIATE_TEST_SUITE_P(Inputs, MissingFontInput, testing::ValuesIn(kMissingRows), nameOfRow);

// Two runs on the fonts a window keeps, the second with one setting
// changed; the font file's reads in the second run. The text is the
// window's to edit between runs, and is read each time.
struct AgainRow {
    const char *name;
    // The one font the test holds and counts reads of; both settings functions have to use it.
    const TestFont *font;
    // This run must succeed, and its output must differ from the second's, or the test fails.
    FontSettings (*first)();
    FontSettings (*second)();
    // 0 when the kept font serves the second run, 1 when the change calls for reading it again.
    int secondReads;
};

void PrintTo(const AgainRow &row, std::ostream *out) {
    *out << row.name;
}

FontSettings unifontOutlines() {
    FontSettings settings;
    settings.font = kUnifontOtf.path;
    settings.size = 16;
    return settings;
}

// Changes to layout, cell or preview are made from the font already kept, so they cost no read.
const AgainRow kAgainRows[] = {
    {"scan_changed", &kUnifontPcf, unifont,
     [] {
         FontSettings settings = unifont();
         settings.layout = {.scan = Scan::columns, .bitOrder = BitOrder::msbFirst};
         return settings;
     },
     0},
    {"cells_cut_smaller", &kUnifontPcf, unifont,
     [] {
         FontSettings settings = unifont();
         settings.cell = {12, 12};
         settings.crop = true;
         return settings;
     },
     0},
    {"preview_added", &kUnifontPcf, unifont,
     [] {
         FontSettings settings = unifont();
         settings.outputs.preview = true;
         settings.outputs.previewName = "lcd.png";
         return settings;
     },
     0},
    {"same_font_as_the_half_font", &kUnifontPcf, unifont,
     [] {
         FontSettings settings = unifont();
         // The half font is the very file already kept as the font, so naming it a second time is
         // expected to read nothing.
         settings.halfFont = kUnifontPcf.path;
         settings.input.screening.ascii = true;
         return settings;
     },
     0},
    {"outlines_kept_scan_changed", &kUnifontOtf, unifontOutlines,
     [] {
         FontSettings settings = unifontOutlines();
         settings.layout = {.scan = Scan::columns, .bitOrder = BitOrder::msbFirst};
         return settings;
     },
     0},
    {"size_changed_is_another_font", &kUnifontOtf, unifontOutlines,
     [] {
         FontSettings settings = unifontOutlines();
         // Outlines are kept for the size they were loaded at: going from 16 to 24 reads the file
         // once more, although its path is the same.
         settings.size = 24;
         return settings;
     },
     1},
};

class FontJobAgain : public testing::TestWithParam<AgainRow> {};

TEST_P(FontJobAgain, readsNoFontItKeepsAndGivesWhatAFreshRunGives) {
    const AgainRow &row = GetParam();
    if (const auto why = absent({row.font})) {
        GTEST_SKIP() << *why;
    }
    MemoryInputs held;
    putFonts(held, {row.font});
    held.put("lcd.txt", "中文\n字 A");
    // Wraps held and counts what is read through it. Reads made on held directly, as the fresh run
    // does below, stay out of the count.
    CountingInputs inputs(held);
    // Outlives both runs and is passed to both by pointer; this is what carries the fonts from the
    // first to the second.
    LoadedFonts fonts;
    FontSettings first = row.first();
    first.input.path = "lcd.txt";
    // The text holds an "A", which would be refused without this setting and fail the run.
    first.input.screening.ascii = true;
    const FontResult before = makeGlyphs(first, inputs, &fonts);
    ASSERT_FALSE(before.messages.failed()) << said(kProgram, before.messages);
    // Shows that the counter sees this path. Without it, a zero for the second run could just mean
    // that reads were counted under another name.
    ASSERT_EQ(inputs.readsOf(row.font->path), 1);

    // Clears the first run's read, so that secondReads counts the second run alone.
    inputs.forget();
    FontSettings second = row.second();
    second.input.path = "lcd.txt";
    second.input.screening.ascii = true;
    const FontResult again = makeGlyphs(second, inputs, &fonts);
    EXPECT_EQ(inputs.readsOf(row.font->path), row.secondReads);
    // The yardstick: the second settings with no kept fonts, reading the font anew.
    const FontResult fresh = makeGlyphs(second, held);
    ASSERT_FALSE(fresh.messages.failed()) << said(kProgram, fresh.messages);
    // Guards the comparisons below. If the changed setting left the output as it was, a job that
    // simply handed back its first result would pass them. All four outputs are compared because a
    // change may show in just one, as an added preview does.
    EXPECT_NE(
        std::make_tuple(fresh.cFile.bytes(), fresh.header.bytes(), fresh.previewPng, fresh.binary),
        std::make_tuple(before.cFile.bytes(), before.header.bytes(), before.previewPng,
                        before.binary))
        << "the change changes nothing";
    EXPECT_EQ(again.cFile.bytes(), fresh.cFile.bytes());
    EXPECT_EQ(again.header.bytes(), fresh.header.bytes());
    EXPECT_EQ(again.previewPng, fresh.previewPng);
    EXPECT_EQ(again.binary, fresh.binary);
    // Messages must not depend on reading the font: the outline font's note is due again when its
    // outlines come from the kept fonts.
    EXPECT_EQ(said(kProgram, again.messages), said(kProgram, fresh.messages));
}

INSTANTIATE_TEST_SUITE_P(Changes, FontJobAgain, testing::ValuesIn(kAgainRows), nameOfRow);

// What a message is about, as data: its file (none: the run), its place (0
// for a whole file or the run) and its severity.
struct Said {
    std::string file;
    std::size_t line;
    std::size_t column;
    Severity severity;

    // Lets the whole list of messages be compared at once, in order and in number.
    bool operator==(const Said &) const = default;
};

void PrintTo(const Said &said, std::ostream *out) {
    *out << (said.file.empty() ? "(run)" : said.file) << ":" << said.line << ":" << said.column
         << (said.severity == Severity::error ? " error" : " not an error");
}

struct MessageRow {
    const char *name;
    const TestFont *font;
    std::string_view text;
    FontSettings (*settings)();
    // The full list in the order the job says them; an extra message fails the row as much as a
    // missing one.
    std::vector<Said> messages;
    bool failed;
    std::string patch = {};
};

void PrintTo(const MessageRow &row, std::ostream *out) {
    *out << row.name;
}

FontSettings gb2312Font() {
    FontSettings settings;
    settings.font = kGuoBiao16.path;
    settings.size = 16;
    return settings;
}

const MessageRow kMessageRows[] = {
    {"outline_note_is_about_the_run",
     &kUnifontOtf,
     "中文",
     unifontOutlines,
     {{"", 0, 0, Severity::note}},
     false},
    {"crop_notes_at_each_cut_character",
     &kUnifontPcf,
     "中\n字中文",
     [] {
         FontSettings settings = unifont();
         // Four characters are cut but three notes are expected: the one at 2:2 repeats the
         // character at 1:1, which already has its note.
         settings.cell = {12, 12};
         settings.crop = true;
         return settings;
     },
     {{"lcd.txt", 1, 1, Severity::note},
      {"lcd.txt", 2, 1, Severity::note},
      {"lcd.txt", 2, 3, Severity::note}},
     false},
    {"unused_patch_note_at_its_character",
     &kUnifontPcf,
     "中文",
     unifont,
     {{"patch.txt", 20, 1, Severity::note}},
     false,
     framePatch("中") + "\n\n" + framePatch("字")},
    {"refused_character_at_its_place",
     &kUnifontPcf,
     "中\n文A",
     unifont,
     {{"lcd.txt", 2, 2, Severity::error}},
     true},
    {"glyph_the_font_lacks_at_its_first_place",
     &kGuoBiao16,
     "中\n文丂\n丂",
     gb2312Font,
     {{"lcd.txt", 2, 2, Severity::error}},
     true},
    {"string_too_wide_at_its_first_character_past_the_edge",
     &kUnifontPcf,
     "中文字",
     [] {
         FontSettings settings = unifont();
         // Cells are 16 wide, so two characters end at 32 and fit in 40, while the third would end
         // at 48; the error is therefore at column 3.
         settings.outputs.maxWidth = 40;
         return settings;
     },
     {{"lcd.txt", 1, 3, Severity::error}},
     true},
    {"outline_note_then_the_run_past_max_bytes",
     &kUnifontOtf,
     "中文",
     [] {
         FontSettings settings = unifontOutlines();
         // The two glyphs take 64 bytes, one over the limit. The note said before the error stays
         // in the list.
         settings.outputs.maxBytes = 63;
         return settings;
     },
     {{"", 0, 0, Severity::note}, {"", 0, 0, Severity::error}},
     true},
};

class FontJobMessages : public testing::TestWithParam<MessageRow> {};

TEST_P(FontJobMessages, sayWhereAndHowGraveAndFailOnlyOnAnError) {
    const MessageRow &row = GetParam();
    if (const auto why = absent({row.font})) {
        GTEST_SKIP() << *why;
    }
    FontSettings settings = row.settings();
    settings.input.path = "lcd.txt";
    MemoryInputs inputs;
    putFonts(inputs, {row.font});
    inputs.put("lcd.txt", std::string(row.text));
    if (!row.patch.empty()) {
        settings.patch = "patch.txt";
        inputs.put("patch.txt", row.patch);
    }
    const FontResult job = makeGlyphs(settings, inputs);
    std::vector<Said> messages;
    // Drops the wording, which FontJob compares with the program's, and keeps the place and
    // severity.
    for (const JobMessage &message : job.messages.all()) {
        messages.push_back({message.file, message.diagnostic.line, message.diagnostic.column,
                            message.diagnostic.severity});
    }
    EXPECT_EQ(messages, row.messages) << said(kProgram, job.messages);
    // Notes alone must leave failed() false, even several of them.
    EXPECT_EQ(job.messages.failed(), row.failed);
    // Checks both directions: a failed run gives no C file, and a run with nothing graver than
    // notes gives one.
    EXPECT_EQ(job.cFile.bytes().empty(), row.failed);
}

INSTANTIATE_TEST_SUITE_P(Runs, FontJobMessages, testing::ValuesIn(kMessageRows), nameOfRow);

} // namespace
