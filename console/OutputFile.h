#pragma once

#include <cstdint>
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
// every way out: a failure, destruction before commit(), and the signals
// that stop a program (Ctrl+C and console close on Windows).
//
// Two files are written both or neither by opening, writing and finishing
// both before committing either: commit() only renames.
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

private:
    enum class State { New, Open, Finished, Committed, Failed };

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
    State state = State::New;
};
