#pragma once

#include "console/Console.h"
#include "jobs/JobInputs.h"

// A job's inputs as a console program reads them: files by UTF-8 name, read
// rather than mapped, and "-" for standard input, held whole as the console
// gives it.
class ConsoleInputs : public JobInputs {
public:
    explicit ConsoleInputs(Console &streams) : console(streams) {}

    std::optional<std::string> readPieces(const std::string &name,
                                          const std::function<void(std::size_t)> &size,
                                          const std::function<bool(std::string_view)> &take,
                                          std::size_t largest = kLargestInput) override;
    // A file read straight into the bytes, with no piece copied.
    std::optional<std::string> read(const std::string &name, std::string &bytes,
                                    std::size_t largest = kLargestInput) override;

private:
    Console &console;
};
