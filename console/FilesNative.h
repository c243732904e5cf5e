#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The platform half of Files, in FilesPosix.cpp and FilesWindows.cpp: a file
// opened for reading and read in pieces. Each gives 0 or the errno of the
// failure.
namespace files::native {

struct Reading {
    std::intptr_t handle = -1;         // a descriptor, or a FILE * on Windows
    std::optional<std::uint64_t> size; // of a regular file
};

// EISDIR for a folder, which is not left open.
int open(const std::string &path, Reading &file);
// Up to `room` bytes; none at the end of the file.
int read(const Reading &file, char *into, std::size_t room, std::size_t &count);
void close(Reading &file);

} // namespace files::native
