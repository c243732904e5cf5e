#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

// Files by UTF-8 name, in binary; on Windows the name is passed on as UTF-16,
// so any file name works whatever the system's code page. Files are written
// through OutputFile.
namespace files {

// The whole file, read rather than mapped: a file that another program
// shortens meanwhile is read shorter, where a mapping would end the program.
// A failure says "PATH: cannot read: reason".
bool readFile(const std::string &path, std::string &bytes, std::string *error);

// True when both name one existing file, through symbolic and hard links.
bool sameFile(const std::string &a, const std::string &b);

// The system's reason for errno, as UTF-8.
std::string reason(int error);

// The older interface, which leaves errno set on failure.
class FileContent {
public:
    bool read(const std::string &path);
    std::string_view bytes() const { return content; }

private:
    std::string content;
};
// Fails if the file already exists.
std::FILE *createNew(const std::string &path);
// Puts `from` in place of `to` in one step, replacing any file there.
bool replace(const std::string &from, const std::string &to);
void remove(const std::string &path);

} // namespace files
