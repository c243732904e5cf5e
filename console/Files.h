#pragma once

#include "jobs/JobInputs.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Files by UTF-8 name, in binary; on Windows the name is passed on as UTF-16,
// so any file name works whatever the system's code page. Files are written
// through OutputFile.
namespace files {

// The most read of one input, a text or a font: a larger file, or a pipe that
// never ends, is refused before it fills the memory.
inline constexpr std::size_t kLargestInput = JobInputs::kLargestInput;

// Why a read stopped at the most it takes: "it is larger than 1 GiB, the
// most that is read".
std::string tooLarge(std::size_t largest);

// The whole file, read rather than mapped: a file that another program
// shortens meanwhile is read shorter, where a mapping would end the program.
// A failure says "PATH: cannot read: reason".
bool readFile(const std::string &path, std::string &bytes, std::string *error,
              std::size_t largest = kLargestInput);

// The file in order, a buffer at a time, for a reader that works as it goes
// and never holds the bytes whole: first `size` with the size of a regular
// file, then `take` with each piece, which fills the buffer but for the last.
// `take` gives false to stop early (its own failure), and readPieces true.
// A failure to read says "PATH: cannot read: reason".
bool readPieces(const std::string &path, const std::function<void(std::size_t)> &size,
                const std::function<bool(std::string_view)> &take, std::string *error,
                std::size_t largest = kLargestInput);

// True when both name one existing file, through symbolic and hard links.
bool sameFile(const std::string &a, const std::string &b);

// The system's reason for errno, as UTF-8.
std::string reason(int error);

} // namespace files
