/*
 * Reads standard input to its end within a byte limit, and writes, flushes and closes standard
 * output, turning stream failures into messages. `finishOutput` closes stdout, so it must come
 * after the last write.
 */
#include "console/StandardConsole.h"

#include "console/Files.h"

#include <cerrno>
#include <cstdio>

bool StandardConsole::readInput(std::string &bytes, std::string *error) {
    char chunk[64 * 1024];
    std::size_t count;
    while ((count = std::fread(chunk, 1, sizeof chunk, stdin)) > 0) {
        // Subtracting avoids an overflowing sum, but needs `bytes` to start no longer than
        // `largest`.
        if (count > largest - bytes.size()) {
            *error = files::tooLarge(largest);
            return false;
        }
        bytes.append(chunk, count);
    }
    if (std::ferror(stdin) != 0) {
        *error = files::reason(errno);
        return false;
    }
    return true;
}

bool StandardConsole::writeOutput(std::string_view bytes, std::string *error) {
    // Set before writing, so a failed write counts too.
    wroteOutput = wroteOutput || !bytes.empty();
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
        std::fflush(stdout) != 0) {
        *error = files::reason(errno);
        return false;
    }
    return true;
}

bool StandardConsole::finishOutput(std::string *error) {
    const bool failedBefore = std::ferror(stdout) != 0;
    // If errno is still 0 after a failure, only the earlier stream error is known, and EIO stands
    // in for its reason.
    errno = 0;
    if (std::fclose(stdout) != 0 || failedBefore) {
        // A standard output closed by the caller is no error when nothing was
        // meant for it, as with coreutils' close_stdout.
        if (errno == EBADF && !wroteOutput) {
            return true;
        }
        *error = files::reason(errno == 0 ? EIO : errno);
        return false;
    }
    return true;
}
