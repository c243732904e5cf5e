/*
 * Routes a job's input by its name: "-" to the console's standard input, any other name to the
 * files functions. Nothing comes back on success, the message on failure. A file's message already
 * carries its path, so only those for standard input get their "-: cannot read: " here.
 */
#include "console/ConsoleInputs.h"

#include "console/Files.h"

std::optional<std::string>
ConsoleInputs::readPieces(const std::string &name, const std::function<void(std::size_t)> &size,
                          const std::function<bool(std::string_view)> &take, std::size_t largest) {
    std::string error;
    if (name != "-") {
        if (!files::readPieces(name, size, take, &error, largest)) {
            return error;
        }
        return std::nullopt;
    }
    std::string bytes;
    if (!console.readInput(bytes, &error)) {
        return "-: cannot read: " + error;
    }
    if (bytes.size() > largest) {
        return "-: cannot read: " + files::tooLarge(largest);
    }
    size(bytes.size());
    // The one piece is also the last, so take's answer changes nothing; empty input gives size 0
    // and no piece.
    if (!bytes.empty()) {
        take(bytes);
    }
    return std::nullopt;
}

std::optional<std::string> ConsoleInputs::read(const std::string &name, std::string &bytes,
                                               std::size_t largest) {
    if (name == "-") {
        return JobInputs::read(name, bytes, largest);
    }
    if (std::string error; !files::readFile(name, bytes, &error, largest)) {
        return error;
    }
    return std::nullopt;
}
