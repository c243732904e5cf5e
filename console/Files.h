#pragma once

#include <cstdio>
#include <string>

// Files by UTF-8 name, opened in binary mode; on Windows the name is passed
// on as UTF-16, so any file name works whatever the system's code page.
// Failures return nullptr or false and leave errno set.
namespace files {

std::FILE *openForReading(const std::string &path);
// Fails if the file already exists.
std::FILE *createNew(const std::string &path);
// Puts `from` in place of `to` in one step, replacing any file there.
bool replace(const std::string &from, const std::string &to);
void remove(const std::string &path);
// The system's reason for errno, as UTF-8.
std::string reason(int error);

} // namespace files
