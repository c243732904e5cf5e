/*
 * Checks how an output file is replaced: the tests lay out a small scratch folder, take a name
 * through open, write, finish and commit, and compare the texts and the listing afterwards. Most
 * go through writeThrough, which gives "" or the first message, so success and the exact wording
 * of a failure are checked the same way. Tables of rows cover names, links, refusals, early stops,
 * modes and umasks; others cover files::readFile and files::sameFile. The POSIX part adds pipes,
 * devices, sockets and descriptors, and uses a forked child where the user, the current folder or
 * a limit must change. The Windows part covers files held open and file attributes.
 */
#include "console/OutputFile.h"
#include "console/Files.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScratchFiles.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
// A constant rather than #ifdef around the rows: they compile on both systems, and those that do
// not apply are reported as skipped.
constexpr bool kPosix = false;
#else
constexpr bool kPosix = true;
#endif

constexpr std::string_view kOld = "old text\n";
// Has \r\n and a character outside ASCII, so a newline translation or a change of encoding on the
// way would show.
constexpr std::string_view kNew = "unsigned short table[] = {\r\n0xD6D0,0};    //中\r\n";

// Binary, so the bytes arrive unchanged on Windows too. An existing file is emptied first.
void put(const fs::path &path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The whole round a program makes; the first message, or "" when all went well.
std::string writeThrough(const std::string &path, std::string_view bytes) {
    // Declared inside the function, so the file object is gone, with whatever its destructor does,
    // before the caller looks at the folder.
    OutputFile file(path);
    std::string error;
    // The steps must run in this order. || stops at the first that fails, so `error` holds that
    // step's message and no later step replaces it.
    if (!file.open(&error) || !file.write(bytes, &error) || !file.finish(&error) ||
        !file.commit(&error)) {
        // A failure that set no message must not come back as "", which callers take for success.
        return error.empty() ? "failed without a message" : error;
    }
    return {};
}

// A name in the scratch folder as a program would be given it.
class OutputFolder : public ScratchFolder {
protected:
    // Joined as text, not as a path, so that the spelling is the one expected in messages and a
    // slash at the end, as in "sub/", is kept.
    std::string name(std::string_view relative) const {
        return u8(folder) + "/" + std::string(relative);
    }
};

using OutputFiles = OutputFolder;

// A link whose text starts with / points below the scratch folder by its full name.
struct Link {
    // Where the link is made, relative to the scratch folder; `text` is what it holds.
    std::string name;
    std::string text;
};

// Rows fill the members in this order: {{"sub"}, {"sub/target.c"}, {{"lcd.c", "sub/target.c"}}} is
// a folder, a file in it and a link to that file.
struct Layout {
    std::vector<std::string> folders;
    std::vector<std::string> files; // each holds kOld
    std::vector<Link> links;
};

// Builds a row's layout and works out from the same data what must still be there afterwards.
class LaidOut : public OutputFolder {
protected:
    // Folders come first because files and links are placed in them. Links may point at nothing:
    // creating one does not need its target.
    void lay(const Layout &layout) {
        for (const std::string &made : layout.folders) {
            fs::create_directories(folder / made);
        }
        for (const std::string &file : layout.files) {
            put(folder / file, kOld);
        }
        for (const Link &link : layout.links) {
            // "/target.c" becomes the scratch folder's full name followed by /target.c, which
            // makes the link absolute without touching the real root.
            const std::string text =
                link.text.starts_with('/') ? u8(folder) + link.text : link.text;
            fs::create_symlink(text, folder / link.name);
        }
    }

    // The listing the layout alone makes.
    static std::set<std::string> listingOf(const Layout &layout) {
        // Uses the marks that listing() gives: a slash after a folder, @ after a link, nothing
        // after a plain file.
        std::set<std::string> names;
        for (const std::string &made : layout.folders) {
            // create_directories makes the parents as well, so they are listed too: "a/b" adds
            // "a/b/" and "a/", and the empty parent of "a" ends the loop.
            for (fs::path part = made; !part.empty(); part = part.parent_path()) {
                names.insert(part.generic_string() + "/");
            }
        }
        for (const std::string &file : layout.files) {
            names.insert(file);
        }
        for (const Link &link : layout.links) {
            names.insert(link.name + "@");
        }
        return names;
    }

    // A link replaced by a plain file, or rewritten to another text, fails here even if reading
    // through its name gives the right bytes.
    void expectLinksKept(const Layout &layout) {
        for (const Link &link : layout.links) {
            const std::string text =
                link.text.starts_with('/') ? u8(folder) + link.text : link.text;
            // Fatal, because read_symlink throws for something that is not a link.
            ASSERT_TRUE(fs::is_symlink(folder / link.name)) << link.name;
            EXPECT_EQ(fs::read_symlink(folder / link.name).string(), text) << link.name;
        }
    }
};

// `open` and `written` differ where a link lies on the way: the first is the name given, the
// second the real file that must change.
struct ReplaceCase {
    const char *name;
    Layout layout;
    std::string open;    // the name given
    std::string written; // the file that must hold the new text
    bool posixOnly;
};

void PrintTo(const ReplaceCase &row, std::ostream *out) {
    *out << row.name;
}

// In the long name, 253 letters and ".c" make 255 bytes. In the chain row lcd.c leads to
// sub/step.c, whose text ../other/target.c counts from sub and gives other/target.c; counted from
// the scratch folder it would lead out of it. The dangling rows have no file at the end of the
// link, so the write must create it there and leave the link alone.
const ReplaceCase kReplacements[] = {
    {"new_file", {}, "lcd.c", "lcd.c", false},
    {"existing_file", {{}, {"lcd.c"}, {}}, "lcd.c", "lcd.c", false},
    {"new_file_in_a_subfolder", {{"out"}, {}, {}}, "out/lcd.c", "out/lcd.c", false},
    // The longest name most file systems take: the temporary's name is no longer.
    {"name_of_255_bytes",
     {{}, {std::string(253, 'n') + ".c"}, {}},
     std::string(253, 'n') + ".c",
     std::string(253, 'n') + ".c",
     true},
    {"relative_link", {{}, {"target.c"}, {{"lcd.c", "target.c"}}}, "lcd.c", "target.c", true},
    {"absolute_link", {{}, {"target.c"}, {{"lcd.c", "/target.c"}}}, "lcd.c", "target.c", true},
    {"link_into_a_subfolder",
     {{"sub"}, {"sub/target.c"}, {{"lcd.c", "sub/target.c"}}},
     "lcd.c",
     "sub/target.c",
     true},
    {"chain_each_link_relative_to_its_own_folder",
     {{"sub", "other"},
      {"other/target.c"},
      {{"lcd.c", "sub/step.c"}, {"sub/step.c", "../other/target.c"}}},
     "lcd.c",
     "other/target.c",
     true},
    {"chain_of_absolute_then_relative_links",
     {{"sub"}, {"sub/c.c"}, {{"a.c", "/sub/b.c"}, {"sub/b.c", "c.c"}}},
     "a.c",
     "sub/c.c",
     true},
    {"dangling_link_creates_its_target",
     {{}, {}, {{"lcd.c", "missing.c"}}},
     "lcd.c",
     "missing.c",
     true},
    {"dangling_link_into_a_subfolder",
     {{"sub"}, {}, {{"lcd.c", "sub/new.c"}}},
     "lcd.c",
     "sub/new.c",
     true},
    {"file_in_a_linked_folder",
     {{"real"}, {"real/lcd.c"}, {{"dir", "real"}}},
     "dir/lcd.c",
     "real/lcd.c",
     true},
    {"link_in_a_linked_folder_relative_to_that_folder",
     {{"real"}, {"real/target.c"}, {{"dir", "real"}, {"real/lcd.c", "target.c"}}},
     "dir/lcd.c",
     "real/target.c",
     true},
};

class ReplacedFile : public LaidOut, public testing::WithParamInterface<ReplaceCase> {};

// Compares the whole listing and not just the target, so a leftover temporary or a file created
// beside the link fails as well.
TEST_P(ReplacedFile, putsTheNewTextInTheFileTheNameLeadsToAndKeepsEveryLink) {
    const ReplaceCase &row = GetParam();
    if (row.posixOnly && !kPosix) {
        GTEST_SKIP() << "symbolic links and long names are not tested on Windows";
    }
    lay(row.layout);
    ASSERT_EQ(writeThrough(name(row.open), kNew), "");

    std::set<std::string> expected = listingOf(row.layout);
    // Changes nothing when the layout already had the file; for a new file or a dangling link it
    // adds the one name that may appear.
    expected.insert(row.written);
    EXPECT_EQ(listing(), expected);
    EXPECT_EQ(readAll(folder / row.written), kNew);
    for (const std::string &file : row.layout.files) {
        if (file != row.written) {
            EXPECT_EQ(readAll(folder / file), kOld) << file;
        }
    }
    // Done after the write: renaming over the name given would have replaced the link itself.
    expectLinksKept(row.layout);
}

INSTANTIATE_TEST_SUITE_P(Names, ReplacedFile, testing::ValuesIn(kReplacements), nameOfRow);

// `message` is the complete text expected, compared exactly.
struct ErrorCase {
    const char *name;
    Layout layout;
    std::string open;
    std::string message; // {F} stands for the scratch folder
    bool posixOnly;
};

void PrintTo(const ErrorCase &row, std::ostream *out) {
    *out << row.name;
}

// A message begins with the name as given, while the reason names the folder after links are
// followed: lcd.c, linked to gone/lcd.c, complains of {F}/gone. For a/b/lcd.c the folder named is
// a/b, although a is missing too. The text for the loop is the system's own for ELOOP.
const ErrorCase kErrors[] = {
    {"missing_folder",
     {},
     "missing/lcd.c",
     "{F}/missing/lcd.c: cannot write: the folder {F}/missing does not exist",
     false},
    {"missing_folders",
     {},
     "a/b/lcd.c",
     "{F}/a/b/lcd.c: cannot write: the folder {F}/a/b does not exist",
     false},
    {"a_folder", {{"sub"}, {}, {}}, "sub", "{F}/sub: cannot write: it is a folder", false},
    {"a_folder_with_a_slash",
     {{"sub"}, {}, {}},
     "sub/",
     "{F}/sub/: cannot write: it is a folder",
     false},
    {"a_file_as_a_folder",
     {{}, {"notes.txt"}, {}},
     "notes.txt/lcd.c",
     "{F}/notes.txt/lcd.c: cannot write: {F}/notes.txt is not a folder",
     false},
    {"links_in_a_loop",
     {{}, {}, {{"a.c", "b.c"}, {"b.c", "a.c"}}},
     "a.c",
     "{F}/a.c: cannot write: Too many levels of symbolic links",
     true},
    {"dangling_link_into_a_missing_folder",
     {{}, {}, {{"lcd.c", "gone/lcd.c"}}},
     "lcd.c",
     "{F}/lcd.c: cannot write: the folder {F}/gone does not exist",
     true},
    {"link_to_a_folder",
     {{"sub"}, {}, {{"lcd.c", "sub"}}},
     "lcd.c",
     "{F}/lcd.c: cannot write: it is a folder",
     true},
};

class RefusedOutput : public LaidOut, public testing::WithParamInterface<ErrorCase> {};

// A refusal must have no side effects: no missing folder created, no temporary left, and files and
// links as they were laid.
TEST_P(RefusedOutput, namesWhatRefusedAndLeavesTheFolderAsItWas) {
    const ErrorCase &row = GetParam();
    if (row.posixOnly && !kPosix) {
        GTEST_SKIP() << "symbolic links are not tested on Windows";
    }
    lay(row.layout);
    std::string message = row.message;
    // Replaces the three characters {F} wherever they stand; the row missing_folder has them
    // twice.
    for (std::size_t at; (at = message.find("{F}")) != std::string::npos;) {
        message.replace(at, 3, u8(folder));
    }
    EXPECT_EQ(writeThrough(name(row.open), kNew), message);
    // Compared with what the layout alone makes, not with a listing taken before the write.
    EXPECT_EQ(listing(), listingOf(row.layout));
    for (const std::string &file : row.layout.files) {
        EXPECT_EQ(readAll(folder / file), kOld) << file;
    }
    expectLinksKept(row.layout);
}

INSTANTIATE_TEST_SUITE_P(Names, RefusedOutput, testing::ValuesIn(kErrors), nameOfRow);

// Where a program may stop before it commits.
enum class StopAfter { open, write, finish };

// `stop` is the last step taken, so a row with finish goes through open and write as well.
struct StopCase {
    const char *name;
    StopAfter stop;
    bool existing;
};

void PrintTo(const StopCase &row, std::ostream *out) {
    *out << row.name;
}

const StopCase kStops[] = {
    {"after_open_of_a_new_file", StopAfter::open, false},
    {"after_write_of_a_new_file", StopAfter::write, false},
    {"after_finish_of_a_new_file", StopAfter::finish, false},
    {"after_open_of_an_existing_file", StopAfter::open, true},
    {"after_write_of_an_existing_file", StopAfter::write, true},
    {"after_finish_of_an_existing_file", StopAfter::finish, true},
};

class UncommittedFile : public OutputFolder, public testing::WithParamInterface<StopCase> {};

// Leaves the file object without a commit, as a program does that fails halfway. Its destructor
// alone has to remove the temporary, whichever step came last.
TEST_P(UncommittedFile, fileGoneLeavesTheFolderAsItWas) {
    const StopCase &row = GetParam();
    if (row.existing) {
        put(folder / "lcd.c", kOld);
    }
    const std::set<std::string> before = listing();
    {
        // The inner block ends the object's life before the folder is listed.
        OutputFile file(name("lcd.c"));
        std::string error;
        ASSERT_TRUE(file.open(&error)) << error;
        // The enum value picks how far to go: write and finish rows both write, and finish rows
        // also finish.
        if (row.stop != StopAfter::open) {
            ASSERT_TRUE(file.write(kNew, &error)) << error;
        }
        if (row.stop == StopAfter::finish) {
            ASSERT_TRUE(file.finish(&error)) << error;
        }
    }
    EXPECT_EQ(listing(), before);
    if (row.existing) {
        EXPECT_EQ(readAll(folder / "lcd.c"), kOld);
    }
}

INSTANTIATE_TEST_SUITE_P(Stops, UncommittedFile, testing::ValuesIn(kStops), nameOfRow);

// Looks into the folder between finish and commit: the old file is untouched and the whole new
// text lies under a second name.
TEST_F(OutputFiles, replacementStaysBesideTheOldFileUntilCommitted) {
    put(folder / "lcd.c", kOld);
    OutputFile file(name("lcd.c"));
    std::string error;
    ASSERT_TRUE(file.open(&error) && file.write(kNew, &error) && file.finish(&error)) << error;

    EXPECT_EQ(readAll(folder / "lcd.c"), kOld);
    const std::set<std::string> during = listing();
    ASSERT_EQ(during.size(), 2u);
    // The set holds two names in sorted order, so if the first is lcd.c the temporary is the last,
    // and otherwise it is the first.
    const std::string temporary = *during.begin() == "lcd.c" ? *during.rbegin() : *during.begin();
    // The leading dot hides it from a plain ls on POSIX systems.
    EXPECT_TRUE(temporary.starts_with(".quelmar-")) << temporary;
    // All bytes must be readable here already, while the file is finished but not committed, so
    // none may still wait in a buffer.
    EXPECT_EQ(readAll(folder / temporary), kNew);

    ASSERT_TRUE(file.commit(&error)) << error;
    // The temporary's name is gone: it became lcd.c and was not copied to it.
    EXPECT_EQ(listing(), std::set<std::string>{"lcd.c"});
    EXPECT_EQ(readAll(folder / "lcd.c"), kNew);
}

// Both replacements exist in the same folder at once, so their temporaries need different names.
// One target is old and the other new.
TEST_F(OutputFiles, twoFilesOpenAtOnceEachGetTheirOwnText) {
    put(folder / "lcd.c", kOld);
    OutputFile table(name("lcd.c"));
    OutputFile header(name("lcd.h"));
    std::string error;
    ASSERT_TRUE(table.open(&error) && header.open(&error)) << error;
    ASSERT_TRUE(table.write("table", &error) && header.write("header", &error)) << error;
    ASSERT_TRUE(table.finish(&error) && header.finish(&error)) << error;
    // Finishing both files must not replace anything yet.
    EXPECT_EQ(readAll(folder / "lcd.c"), kOld);
    ASSERT_TRUE(table.commit(&error) && header.commit(&error)) << error;
    EXPECT_EQ(listing(), (std::set<std::string>{"lcd.c", "lcd.h"}));
    EXPECT_EQ(readAll(folder / "lcd.c"), "table");
    EXPECT_EQ(readAll(folder / "lcd.h"), "header");
}

struct ReadCase {
    const char *name;
    // A std::string and not a C string, so that a row can hold NUL bytes.
    std::string bytes;
};

void PrintTo(const ReadCase &row, std::ostream *out) {
    *out << row.name;
}

// The bytes repeat every 251, a prime, so a lost or doubled block shows: 4096 bytes are 16 rounds
// and 80 bytes over, and what follows would be out of step. Byte 35 is 245, and byte 36 is 252 %
// 251 = 1.
std::string pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(i * 7 % 251);
    }
    return bytes;
}

// The row with NUL bytes gives its length of 4, as the constructor would otherwise stop at the
// first one. The last row is 3,145,745 bytes, 17 past a round size, so it ends with a partial read
// for a reader that uses blocks of a power of two.
const ReadCase kReads[] = {
    {"empty", ""},
    {"one_line", "中文\r\n"},
    {"with_nul_bytes", std::string("a\0b\0", 4)},
    {"three_mebibytes_and_a_bit", pattern(3 * 1024 * 1024 + 17)},
};

class ReadFile : public OutputFolder, public testing::WithParamInterface<ReadCase> {};

TEST_P(ReadFile, givesEveryByteOfTheFile) {
    put(folder / "input.txt", GetParam().bytes);
    // readFile must replace what the string held. With the empty file this is the one thing that
    // can go wrong unseen.
    std::string bytes = "left over";
    std::string error;
    ASSERT_TRUE(files::readFile(name("input.txt"), bytes, &error)) << error;
    EXPECT_EQ(bytes, GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReadFile, testing::ValuesIn(kReads), nameOfRow);

struct ReadErrorCase {
    const char *name;
    std::string open;
    // The test puts the scratch folder's name and a slash before it.
    std::string message; // after "{F}/"
};

void PrintTo(const ReadErrorCase &row, std::ostream *out) {
    *out << row.name;
}

const ReadErrorCase kReadErrors[] = {
    {"missing_file", "missing.txt", "missing.txt: cannot read: No such file or directory"},
    {"a_folder", "sub", "sub: cannot read: it is a folder"},
};

class RefusedRead : public OutputFolder, public testing::WithParamInterface<ReadErrorCase> {};

TEST_P(RefusedRead, namesTheFileAndTheReason) {
    // Made for both rows, though one alone opens it.
    fs::create_directory(folder / "sub");
    std::string bytes = "kept";
    std::string error;
    EXPECT_FALSE(files::readFile(name(GetParam().open), bytes, &error));
    EXPECT_EQ(error, u8(folder) + "/" + GetParam().message);
    // A refused read leaves the caller's string as it was.
    EXPECT_EQ(bytes, "kept");
}

INSTANTIATE_TEST_SUITE_P(Errors, RefusedRead, testing::ValuesIn(kReadErrors), nameOfRow);

struct SameFileCase {
    const char *name;
    std::string a;
    std::string b;
    // The answer expected from files::sameFile for `a` and `b`, names relative to the scratch
    // folder.
    bool same;
    bool posixOnly;
};

void PrintTo(const SameFileCase &row, std::ostream *out) {
    *out << row.name;
}

// The scratch folder holds a.txt, b.txt (the same text), hard.txt (a hard
// link to a.txt), link.txt (a symbolic link to a.txt) and the folder sub.
const SameFileCase kSameFiles[] = {
    {"one_name_twice", "a.txt", "a.txt", true, false},
    {"a_name_and_its_hard_link", "a.txt", "hard.txt", true, false},
    {"a_name_and_its_symbolic_link", "link.txt", "a.txt", true, true},
    {"a_longer_way_to_the_same_name", "sub/../a.txt", "a.txt", true, false},
    {"two_files_with_the_same_text", "a.txt", "b.txt", false, false},
    {"a_file_and_a_missing_one", "a.txt", "missing.txt", false, false},
    {"two_missing_files", "missing.txt", "missing.txt", false, false},
    {"a_file_and_its_folder", "a.txt", ".", false, false},
};

class SameFile : public OutputFolder, public testing::WithParamInterface<SameFileCase> {};

// The answer must rest on the file and not on its name or content: two names of one file are the
// same, two files of equal text are not, and one missing name given twice is not.
TEST_P(SameFile, isTrueOnlyForOneExistingFile) {
    const SameFileCase &row = GetParam();
    if (row.posixOnly && !kPosix) {
        GTEST_SKIP() << "symbolic links are not tested on Windows";
    }
    put(folder / "a.txt", kOld);
    put(folder / "b.txt", kOld);
    fs::create_directory(folder / "sub");
    // A second name for the file itself, with no link to follow, so comparing resolved paths would
    // miss it.
    fs::create_hard_link(folder / "a.txt", folder / "hard.txt");
    if (kPosix) {
        fs::create_symlink("a.txt", folder / "link.txt");
    }
    EXPECT_EQ(files::sameFile(name(row.a), name(row.b)), row.same);
}

INSTANTIATE_TEST_SUITE_P(Pairs, SameFile, testing::ValuesIn(kSameFiles), nameOfRow);

#ifndef _WIN32

// The effective user decides what the system permits, so that is the one asked for.
bool isRoot() {
    return ::geteuid() == 0;
}

// Uses lstat, so a link gives its own mode and not its target's. The result includes the file
// type; callers that want the permissions mask it with 07777.
mode_t modeOf(const fs::path &path) {
    struct stat status {};
    ::lstat(path.c_str(), &status);
    return status.st_mode;
}

struct ModeCase {
    const char *name;
    mode_t mode;
};

void PrintTo(const ModeCase &row, std::ostream *out) {
    *out << row.name;
}

// The row 0444 works because replacing by rename needs write permission on the folder, not on the
// old file. The row 04750 has a bit outside 0777, so copying just the nine ordinary bits would
// fail it.
const ModeCase kModes[] = {
    {"owner_and_group_read", 0640},
    {"owner_only", 0600},
    {"program", 0755},
    {"read_only", 0444},
    {"everyone", 0666},
    {"others_but_not_group", 0604},
    {"set_user_id", 04750},
};

class KeptMode : public OutputFolder, public testing::WithParamInterface<ModeCase> {};

TEST_P(KeptMode, replacementHasTheOldFilesPermissions) {
    put(folder / "lcd.c", kOld);
    // chmod is not reduced by the umask, so the old file has precisely the row's mode.
    ASSERT_EQ(::chmod((folder / "lcd.c").c_str(), GetParam().mode), 0);
    ASSERT_EQ(writeThrough(name("lcd.c"), kNew), "");
    EXPECT_EQ(readAll(folder / "lcd.c"), kNew);
    // 07777 keeps the set-user-ID, set-group-ID and sticky bits in the comparison and drops the
    // file type.
    EXPECT_EQ(modeOf(folder / "lcd.c") & 07777, GetParam().mode);
}

INSTANTIATE_TEST_SUITE_P(Modes, KeptMode, testing::ValuesIn(kModes), nameOfRow);

// `mode` is worked out by hand: 0666 without the bits of 027 is 0640.
struct UmaskCase {
    const char *name;
    mode_t umask;
    mode_t mode;
};

void PrintTo(const UmaskCase &row, std::ostream *out) {
    *out << row.name;
}

// What a shell's > makes: 0666 less the umask.
const UmaskCase kUmasks[] = {
    {"usual", 022, 0644},
    {"group_writes", 002, 0664},
    {"others_kept_out", 027, 0640},
    {"private", 077, 0600},
};

class NewFileMode : public OutputFolder, public testing::WithParamInterface<UmaskCase> {};

TEST_P(NewFileMode, isWhatTheUmaskAllows) {
    // The umask belongs to the whole process. It is put back before the first ASSERT, since a
    // failing one returns at once and would leave it set for later tests.
    const mode_t before = ::umask(GetParam().umask);
    const std::string error = writeThrough(name("lcd.c"), kNew);
    ::umask(before);
    ASSERT_EQ(error, "");
    EXPECT_EQ(modeOf(folder / "lcd.c") & 07777, GetParam().mode);
}

INSTANTIATE_TEST_SUITE_P(Umasks, NewFileMode, testing::ValuesIn(kUmasks), nameOfRow);

// The replacement is a new file, which would belong to root if the old owner and group were not
// carried over.
TEST_F(OutputFiles, replacementKeepsTheOwnerAndGroupWhenRoot) {
    if (!isRoot()) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    put(folder / "lcd.c", kOld);
    // The numbers need no account behind them. The owner is changed before the mode, as a change
    // of owner can clear mode bits.
    ASSERT_EQ(::chown((folder / "lcd.c").c_str(), 4242, 4343), 0);
    ASSERT_EQ(::chmod((folder / "lcd.c").c_str(), 0640), 0);
    ASSERT_EQ(writeThrough(name("lcd.c"), kNew), "");
    struct stat status {};
    ASSERT_EQ(::stat((folder / "lcd.c").c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 4242u);
    EXPECT_EQ(status.st_gid, 4343u);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// Runs `body` in a child process, as the user and group nobody when asked
// (root cannot be kept out of a folder any other way), and gives back what
// it returned.
std::string inChild(const std::function<std::string()> &body, bool asNobody) {
    // Carries the result from the child to the test as bytes; the child's memory is a copy, so
    // what the body changes there is not seen here.
    int pipe[2];
    if (::pipe(pipe) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        // The group goes first: after setuid the process is no longer root and may not change its
        // group.
        const bool dropped = !asNobody || (::setgid(65534) == 0 && ::setuid(65534) == 0);
        const std::string result = dropped ? body() : "no setuid";
        // The child leaves by _exit, so the exit handlers and buffered streams it copied from the
        // test process do not run a second time.
        const ssize_t written = ::write(pipe[1], result.data(), result.size());
        ::_exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
    }
    ::close(pipe[1]);
    std::string result;
    char chunk[4096];
    // The test has closed its own write end, so the loop ends when the child is gone. Reading
    // comes before waitpid, as a child with more to say than the pipe holds would otherwise block
    // while the test waits for it.
    for (ssize_t count; (count = ::read(pipe[0], chunk, sizeof chunk)) > 0;) {
        result.append(chunk, static_cast<std::size_t>(count));
    }
    ::close(pipe[0]);
    // Collected so that no zombie remains; the result travels through the pipe alone.
    int status = 0;
    ::waitpid(child, &status, 0);
    return result;
}

TEST_F(OutputFiles, folderWithoutWritePermissionIsNamedAndKeepsItsFile) {
    fs::create_directory(folder / "sub");
    put(folder / "sub" / "lcd.c", kOld);
    // Others must be able to pass through the scratch folder, or the attempts as nobody would fail
    // there instead of in sub.
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    // 0555 lets anyone enter and list the folder but create nothing in it.
    ASSERT_EQ(::chmod((folder / "sub").c_str(), 0555), 0);
    const std::string path = name("sub/lcd.c");
    const std::string inside = u8(folder / "sub");
    // By its name, then from inside it: the current folder by its full name.
    const auto attempt = [&] {
        std::string messages;
        // The second round changes into the folder and gives the bare name. The message must still
        // have the full name, as "." would tell the user little.
        for (const std::string &given : {path, std::string("lcd.c")}) {
            if (given == "lcd.c" && ::chdir(inside.c_str()) != 0) {
                return std::string("no chdir");
            }
            OutputFile file(given);
            std::string error;
            // Opening is enough: the temporary is created there, so the refusal comes before any
            // bytes are written.
            messages += (file.open(&error) ? std::string("opened") : error) + "\n";
        }
        return messages;
    };
    // Root may write anywhere, so the attempts are made as nobody, in a
    // child process that may also change its folder.
    const std::string messages = inChild(attempt, isRoot());
    const std::string expected =
        inside + ": cannot create a temporary file in this folder: Permission denied\n";
    // Both ways of naming the file must give the same line.
    EXPECT_EQ(messages, expected + expected);
    EXPECT_EQ(listing(), (std::set<std::string>{"sub/", "sub/lcd.c"}));
    EXPECT_EQ(readAll(folder / "sub" / "lcd.c"), kOld);
}

// A process that is not root cannot give its new file back to root. That must not fail the write:
// the file changes owner and keeps its permissions.
TEST_F(OutputFiles, ownerThatCannotBeKeptStillLetsTheFileBeReplaced) {
    if (!isRoot()) {
        GTEST_SKIP() << "needs a file of another user in a folder anyone may write";
    }
    // Anyone may create and rename here, so the owner is the only thing that cannot be kept.
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    put(folder / "lcd.c", kOld);
    ASSERT_EQ(::chmod((folder / "lcd.c").c_str(), 0640), 0);
    const std::string path = name("lcd.c");
    EXPECT_EQ(inChild([&] { return writeThrough(path, kNew); }, true), "");
    struct stat status {};
    ASSERT_EQ(::stat((folder / "lcd.c").c_str(), &status), 0);
    // The file now belongs to the user who wrote it, nobody.
    EXPECT_EQ(status.st_uid, 65534u);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(readAll(folder / "lcd.c"), kNew);
}

TEST_F(OutputFiles, failedWriteRemovesTheTemporaryAndKeepsTheFile) {
    put(folder / "lcd.c", kOld);
    const std::string path = name("lcd.c");
    // A file size limit of 100 bytes, and SIGXFSZ ignored so that the write
    // fails instead of ending the process.
    const std::string message = inChild(
        [&] {
            ::signal(SIGXFSZ, SIG_IGN);
            // Soft and hard limit alike, set in the child because the test process could not raise
            // the hard one again without privileges. It applies to files and not to pipes, so the
            // message still gets back.
            const struct rlimit limit { 100, 100 };
            ::setrlimit(RLIMIT_FSIZE, &limit);
            // 4096 bytes exceed the limit of 100, so the write cannot complete.
            return writeThrough(path, std::string(4096, 'x'));
        },
        false);
    // The reason is the system's text for EFBIG.
    EXPECT_EQ(message, path + ": cannot write: File too large");
    EXPECT_EQ(listing(), std::set<std::string>{"lcd.c"});
    EXPECT_EQ(readAll(folder / "lcd.c"), kOld);
}

// A rename puts a new file under the name, while a descriptor opened earlier stays with the old
// one. Writing in place would have changed the text under the reader.
TEST_F(OutputFiles, readerOfTheOldFileKeepsReadingItWhole) {
    put(folder / "lcd.c", kOld);
    std::ifstream reader(folder / "lcd.c", std::ios::binary);
    ASSERT_EQ(writeThrough(name("lcd.c"), kNew), "");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reader), std::istreambuf_iterator<char>()),
              kOld);
    EXPECT_EQ(readAll(folder / "lcd.c"), kNew);
}

// A pipe cannot be replaced by rename, since its reader would wait at the old one. The name must
// still be a FIFO afterwards.
TEST_F(OutputFiles, pipeIsWrittenInPlaceForItsReader) {
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    // The reader is there first, so opening to write does not wait; it reads
    // once the writer is there, so an end of file means the writer is done.
    const int descriptor = ::open((folder / "pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(descriptor, 0);
    OutputFile file(name("pipe"));
    std::string error;
    ASSERT_TRUE(file.open(&error)) << error;
    std::string received;
    // A megabyte is more than the pipe holds, so a reader has to run beside the write or the write
    // would block for ever. It first clears O_NONBLOCK so that its reads wait for bytes.
    std::thread reader([&] {
        ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
        char chunk[4096];
        for (ssize_t count; (count = ::read(descriptor, chunk, sizeof chunk)) > 0;) {
            received.append(chunk, static_cast<std::size_t>(count));
        }
    });
    const std::string big = pattern(1024 * 1024);
    EXPECT_TRUE(file.write(big, &error) && file.finish(&error) && file.commit(&error)) << error;
    // The loop ends at the end of file, although `file` is still alive here: its descriptor must
    // have been closed by finish or commit.
    reader.join();
    ::close(descriptor);
    EXPECT_EQ(received, big);
    // listing() marks a FIFO with |. A plain "pipe" would mean that it had been replaced.
    EXPECT_EQ(listing(), std::set<std::string>{"pipe|"});
}

// Run as root, a replacement by rename would succeed and turn the device into a plain file, so the
// type and the device number are checked afterwards.
TEST_F(OutputFiles, characterDeviceIsWrittenInPlace) {
    if (!isRoot()) {
        GTEST_SKIP() << "only root can make a device node";
    }
    // Linux's null device (1, 3), in the scratch folder.
    ASSERT_EQ(::mknod((folder / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    EXPECT_EQ(writeThrough(name("null"), pattern(1024 * 1024)), "");
    struct stat status {};
    // lstat looks at the name itself, so a link put in its place would be noticed.
    ASSERT_EQ(::lstat((folder / "null").c_str(), &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
    EXPECT_EQ(status.st_rdev, makedev(1, 3));
    EXPECT_EQ(listing(), std::set<std::string>{"null%"});
}

// The error must reach the message whichever step meets it, and the device must stay.
TEST_F(OutputFiles, deviceThatRefusesTheBytesGivesTheSystemsReason) {
    if (!isRoot()) {
        GTEST_SKIP() << "only root can make a device node";
    }
    // Linux's full device (1, 7): every write fails with ENOSPC.
    ASSERT_EQ(::mknod((folder / "full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    EXPECT_EQ(writeThrough(name("full"), kNew),
              name("full") + ": cannot write: No space left on device");
    EXPECT_EQ(listing(), std::set<std::string>{"full%"});
}

// A socket cannot be opened for writing, so the message should say what it is instead of giving a
// system error.
TEST_F(OutputFiles, socketIsRefusedByName) {
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = name("socket");
    // The address has a fixed array for the path. One that is strictly shorter leaves room for the
    // closing NUL, which copy does not write but the zeroed structure already holds.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    EXPECT_EQ(writeThrough(path, kNew), path + ": cannot write: it is a socket");
    ::close(listener);
    // Closing the socket does not remove its name, so it is still listed, marked with =.
    EXPECT_EQ(listing(), std::set<std::string>{"socket="});
}

// `flags` are those a shell would open the file with, and `after` is the whole text expected in
// it.
struct DescriptorCase {
    const char *name;
    int flags;
    std::string_view after;
};

void PrintTo(const DescriptorCase &row, std::ostream *out) {
    *out << row.name;
}

// /proc/self/fd/N, which /dev/stdout leads to: the program's own descriptor
// is written where it stands, as after > and >>.
const DescriptorCase kDescriptors[] = {
    {"opened_as_by_a_truncating_redirection", O_WRONLY | O_TRUNC, kNew},
    {"opened_as_by_an_appending_redirection", O_WRONLY | O_APPEND,
     "old text\nunsigned short table[] = {\r\n0xD6D0,0};    //中\r\n"},
};

class DescriptorName : public OutputFolder, public testing::WithParamInterface<DescriptorCase> {};

// The name stands for a descriptor that is already open, so a rename would leave that descriptor
// on the old file. The unchanged inode shows that the same file was written.
TEST_P(DescriptorName, writesThroughTheDescriptorInPlace) {
    if (!fs::exists("/proc/self/fd")) {
        GTEST_SKIP() << "no /proc";
    }
    put(folder / "log.txt", kOld);
    struct stat before {};
    ASSERT_EQ(::stat((folder / "log.txt").c_str(), &before), 0);
    // In the truncating row the old text goes here. In the appending row it must survive the
    // write, which adds kNew after it.
    const int descriptor = ::open((folder / "log.txt").c_str(), GetParam().flags);
    ASSERT_GE(descriptor, 0);
    EXPECT_EQ(writeThrough("/proc/self/fd/" + std::to_string(descriptor), kNew), "");
    ::close(descriptor);

    struct stat after {};
    ASSERT_EQ(::stat((folder / "log.txt").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(readAll(folder / "log.txt"), GetParam().after);
    EXPECT_EQ(listing(), std::set<std::string>{"log.txt"});
}

INSTANTIATE_TEST_SUITE_P(Redirections, DescriptorName, testing::ValuesIn(kDescriptors), nameOfRow);

// Here the descriptor has no file name behind it at all, so there is no folder in which a
// temporary could be made.
TEST(DescriptorOfAPipe, isWrittenAsThePipe) {
    if (!fs::exists("/proc/self/fd")) {
        GTEST_SKIP() << "no /proc";
    }
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // Seven bytes fit into the pipe, so no reader has to run beside the write.
    EXPECT_EQ(writeThrough("/proc/self/fd/" + std::to_string(ends[1]), "through"), "");
    ::close(ends[1]);
    // Zeroed and longer than the text, so it can be read as a C string below.
    char received[16] = {};
    EXPECT_EQ(::read(ends[0], received, sizeof received), 7);
    EXPECT_EQ(std::string(received), "through");
    ::close(ends[0]);
}

// A pipe has no size to ask for beforehand, so readFile has to read until the end.
TEST_F(OutputFiles, readingAPipeGivesAllItsWriterSent) {
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    const std::string sent = pattern(300 * 1024);
    // Opening a FIFO to write waits for a reader, so it has to happen in another thread than
    // readFile.
    std::thread writer([&] {
        const int descriptor = ::open((folder / "pipe").c_str(), O_WRONLY);
        // Pieces of at most 1000 bytes make it likely that reads come back short: 307,200 bytes
        // are 307 full pieces and one of 200.
        for (std::string_view rest = sent; !rest.empty();) {
            const ssize_t count =
                ::write(descriptor, rest.data(), std::min<std::size_t>(rest.size(), 1000));
            if (count <= 0) {
                break;
            }
            rest.remove_prefix(static_cast<std::size_t>(count));
        }
        ::close(descriptor);
    });
    std::string bytes;
    std::string error;
    EXPECT_TRUE(files::readFile(name("pipe"), bytes, &error)) << error;
    // The writer uses `sent` and has to be done before the test leaves.
    writer.join();
    EXPECT_EQ(bytes, sent);
}

#else

// Held open by "another program": this test, with no sharing at all, as an
// editor or a spreadsheet holds its file.
class HeldOpen {
public:
    // The sharing mode 0 makes other attempts to open the file fail until the handle is closed.
    explicit HeldOpen(const fs::path &path)
        : handle(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {}
    ~HeldOpen() { CloseHandle(handle); }
    // A copy would close the same handle twice.
    HeldOpen(const HeldOpen &) = delete;
    HeldOpen &operator=(const HeldOpen &) = delete;
    // To be checked first: if the file could not be opened, nothing is held and the test would
    // prove nothing.
    bool held() const { return handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle;
};

// The file is held before the program starts, and writeThrough must return the reason in words.
TEST_F(OutputFiles, fileHeldOpenBeforeOpenIsNamedInPlainWords) {
    put(folder / "lcd.c", kOld);
    std::string message;
    {
        // Released at the end of the block, as readAll could not open the file while it is held
        // without sharing.
        const HeldOpen editor(folder / "lcd.c");
        ASSERT_TRUE(editor.held());
        message = writeThrough(name("lcd.c"), kNew);
    }
    EXPECT_EQ(message, name("lcd.c") + ": cannot write: the file is open in another program");
    EXPECT_EQ(readAll(folder / "lcd.c"), kOld);
    EXPECT_EQ(listing(), std::set<std::string>{"lcd.c"});
}

// Here the file becomes busy after all bytes are written, so commit is the step that fails. The
// temporary must be gone once the object is.
TEST_F(OutputFiles, fileHeldOpenBeforeCommitIsNamedInPlainWords) {
    put(folder / "lcd.c", kOld);
    std::string error;
    {
        OutputFile file(name("lcd.c"));
        ASSERT_TRUE(file.open(&error) && file.write(kNew, &error) && file.finish(&error)) << error;
        // Declared after `file`, so it is destroyed first and the old file is free again when the
        // output file cleans up.
        const HeldOpen editor(folder / "lcd.c");
        ASSERT_TRUE(editor.held());
        EXPECT_FALSE(file.commit(&error));
    }
    EXPECT_EQ(error, name("lcd.c") + ": cannot write: the file is open in another program");
    EXPECT_EQ(readAll(folder / "lcd.c"), kOld);
    EXPECT_EQ(listing(), std::set<std::string>{"lcd.c"});
}

TEST_F(OutputFiles, readOnlyFileIsRefusedInPlainWords) {
    put(folder / "lcd.c", kOld);
    // On Windows the attribute of the file itself forbids replacing it, unlike the POSIX row 0444
    // above.
    ASSERT_NE(SetFileAttributesW((folder / "lcd.c").c_str(), FILE_ATTRIBUTE_READONLY), 0);
    EXPECT_EQ(writeThrough(name("lcd.c"), kNew),
              name("lcd.c") + ": cannot write: the file is read-only");
    // Cleared again because Windows does not delete a read-only file, and the scratch folder has
    // to be removed.
    SetFileAttributesW((folder / "lcd.c").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(readAll(folder / "lcd.c"), kOld);
    EXPECT_EQ(listing(), std::set<std::string>{"lcd.c"});
}

// The attribute belongs to the old file, so it has to be carried over to the one that takes its
// place.
TEST_F(OutputFiles, hiddenFileStaysHidden) {
    put(folder / "lcd.c", kOld);
    ASSERT_NE(SetFileAttributesW((folder / "lcd.c").c_str(), FILE_ATTRIBUTE_HIDDEN), 0);
    ASSERT_EQ(writeThrough(name("lcd.c"), kNew), "");
    EXPECT_NE(GetFileAttributesW((folder / "lcd.c").c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(readAll(folder / "lcd.c"), kNew);
}

// NUL is a device name in whatever folder it is used, so there is no file to replace and no
// listing to compare.
TEST(NulDevice, isWrittenInPlace) {
    EXPECT_EQ(writeThrough("NUL", kNew), "");
}

#endif

} // namespace
