#include "console/Files.h"

#include "console/FilesNative.h"

#include <cerrno>
#include <vector>

namespace files {

namespace {

// A piece of input: big enough that a read costs little, small enough to stay
// in the processor's cache while it is decoded.
constexpr std::size_t kPiece = 64 * 1024;

std::string cannotRead(const std::string &path, int failure) {
    return path + ": cannot read: " + (failure == EISDIR ? "it is a folder" : reason(failure));
}

// Fills the room but at the end of the file.
int fill(const native::Reading &file, char *into, std::size_t room, std::size_t &count) {
    count = 0;
    // One read may give less than asked, as a pipe does, and only zero bytes mean the end. Looping
    // until the room is full lets readOpen take a short count as the end of the file.
    while (count < room) {
        std::size_t got = 0;
        if (const int failure = native::read(file, into + count, room - count, got); failure != 0) {
            return failure;
        }
        if (got == 0) {
            break;
        }
        count += got;
    }
    return 0;
}

// Reads the open file piece by piece, within the most it takes.
bool readOpen(const std::string &path, native::Reading &file,
              const std::function<void(std::size_t)> &size,
              const std::function<bool(std::string_view)> &take, std::string *error,
              std::size_t largest) {
    const auto fail = [&](std::string message) {
        if (error != nullptr) {
            *error = std::move(message);
        }
        return false;
    };
    // A known size is refused before anything is read. Where there is none, as for a pipe, `size`
    // is not called and only the running total below sets the limit.
    if (file.size && *file.size > largest) {
        return fail(path + ": cannot read: " + tooLarge(largest));
    }
    if (file.size) {
        size(static_cast<std::size_t>(*file.size));
    }
    std::vector<char> buffer(kPiece);
    std::size_t total = 0;
    for (;;) {
        std::size_t count = 0;
        if (const int failure = fill(file, buffer.data(), buffer.size(), count); failure != 0) {
            return fail(cannotRead(path, failure));
        }
        total += count;
        // Checked even when the size was known, since the file may have grown. It comes before
        // `take`, so the piece that passes the limit is not handed on, though earlier ones have
        // been.
        if (total > largest) {
            return fail(path + ": cannot read: " + tooLarge(largest));
        }
        if (count != 0 && !take({buffer.data(), count})) {
            return true;
        }
        // A file of exactly 128 KiB fills the buffer twice, and a third pass with a count of 0
        // ends here without calling `take`.
        if (count < buffer.size()) {
            return true;
        }
    }
}

} // namespace

std::string tooLarge(std::size_t largest) {
    return JobInputs::tooLarge(largest);
}

bool readPieces(const std::string &path, const std::function<void(std::size_t)> &size,
                const std::function<bool(std::string_view)> &take, std::string *error,
                std::size_t largest) {
    native::Reading file;
    if (const int failure = native::open(path, file); failure != 0) {
        if (error != nullptr) {
            *error = cannotRead(path, failure);
        }
        return false;
    }
    const bool read = readOpen(path, file, size, take, error, largest);
    native::close(file);
    return read;
}

// The string is reserved once and filled from a small buffer: faster than
// zeroing it first.
bool readFile(const std::string &path, std::string &bytes, std::string *error,
              std::size_t largest) {
    std::string content;
    const bool read = readPieces(
        path, [&](std::size_t size) { content.reserve(size); },
        [&](std::string_view piece) {
            content.append(piece);
            return true;
        },
        error, largest);
    // On failure the caller's string keeps its old content, even if some pieces had been read.
    if (read) {
        bytes = std::move(content);
    }
    return read;
}

} // namespace files
