#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

// Files by UTF-8 name, opened in binary mode; on Windows the name is passed
// on as UTF-16, so any file name works whatever the system's code page.
// Failures return nullptr or false and leave errno set.
namespace files {

// The whole content of a file. A regular file is mapped where the system
// can, so a long text is not copied; anything else is read.
class FileContent {
public:
    FileContent() = default;
    ~FileContent();
    FileContent(const FileContent &) = delete;
    FileContent &operator=(const FileContent &) = delete;

    bool read(const std::string &path);
    std::string_view bytes() const { return view; }

private:
    std::string copy;
    void *mapping = nullptr;
    std::size_t mappedSize = 0;
    std::string_view view;
};

// Fails if the file already exists.
std::FILE *createNew(const std::string &path);
// Puts `from` in place of `to` in one step, replacing any file there.
bool replace(const std::string &from, const std::string &to);
void remove(const std::string &path);
// The system's reason for errno, as UTF-8.
std::string reason(int error);

} // namespace files
