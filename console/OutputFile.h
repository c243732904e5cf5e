#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

// One owner for every file a console program writes, by UTF-8 name.
//
// A regular file, or a name where nothing is yet, is replaced whole: the
// bytes go to a temporary file in the same folder, which commit() renames
// over it, so a reader sees the old file or the new one and never a part.
// The replacement keeps the old file's permissions (and its owner and group
// where the system lets it); a new file gets what the umask allows. A
// symbolic link is followed and stays a link. A device or a pipe is written
// in place, as a shell's redirection would. The temporary file is removed on
// every way out: a failure, destruction before commit() (an exception passing
// through among them), and the signals that stop a program, a closed pipe's
// SIGPIPE among them (Ctrl+C and console close on Windows).
//
// Several files are written all or none by opening, writing and finishing
// all before committing any (commit() only renames), and committing them
// with commitAll(); OutputFiles does the whole round.
//
// Each failing call returns false and sets *error to a whole message that
// starts with the name that refused, such as
// "out/lcd.c: cannot write: the folder out does not exist".
class OutputFile {
public:
    explicit OutputFile(std::string name);
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // Decides between writing in place and replacing, and opens the file or
    // makes the temporary.
    bool open(std::string *error);
    // Hands the bytes straight to the system: write pieces of some size.
    bool write(std::string_view bytes, std::string *error);
    // Everything written and the file closed; nothing is replaced yet.
    bool finish(std::string *error);
    // Puts a replacement in place; nothing to do for a file written in place.
    bool commit(std::string *error);

    // Commits each in turn with the signals that stop the program held off
    // from the first rename to the last: one that comes in between is taken
    // once every file is in place, so it never leaves a new file beside an
    // old one. Stops at the first failure.
    static bool commitAll(std::span<const std::unique_ptr<OutputFile>> files, std::string *error);
    // For the tests alone: called before each commit of commitAll with its
    // number, the first (0) before the signals are held, the others inside.
    static inline void (*beforeCommit)(std::size_t number) = nullptr;

    // True when both names lead to one place to write, whether a file is
    // there yet or not: the folder by its real name and the last name there,
    // links followed as open() follows them.
    static bool samePlace(const std::string &a, const std::string &b);

private:
    enum class State { unopened, open, finished, committed, failed };

    // The system's part, in OutputFilePosix.cpp and OutputFileWindows.cpp.
    bool openNative(std::string *error);
    bool writeNative(std::string_view bytes, std::string *error);
    bool closeNative(std::string *error);
    bool renameNative(std::string *error);
    // Closes what is open and removes the temporary file, if any.
    void releaseNative();

    bool fail(std::string *error, std::string message);
    std::string cannotWrite(std::string_view reason) const;
    // The folder's name for a message: the current folder by its full name.
    static std::string folderName(const std::string &folder);
    // A short name, like mkstemp's, that fits any file system that takes the target.
    static std::string temporaryName();

    std::string path;      // as given: messages name it
    std::string target;    // the name a replacement is renamed to
    std::string temporary; // the replacement while it is written; empty in place
    // The file being written: a descriptor, or a Windows HANDLE; -1 for none on both.
    std::intptr_t handle = -1;
    int folder = -1; // POSIX: the target's folder, which both names are in
    int slot = -1;   // the temporary's place among the names removed on a signal
    State state = State::unopened;
};
