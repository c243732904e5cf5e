#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// Where a job reads its inputs by name: the console serves files and
// standard input ("-"), a window what it holds in memory (the strings being
// edited, a picture dropped on it). A failure is the whole message, such as
// "lcd.txt: cannot read: No such file or directory".
class JobInputs {
public:
    // The most read of one input, a text or a font: a larger file, or a pipe
    // that never ends, is refused before it fills the memory.
    static constexpr std::size_t kLargestInput = std::size_t{1} << 30;

    virtual ~JobInputs() = default;

    // Why a read stopped at the most it takes: "it is larger than 1 GiB, the
    // most that is read".
    static std::string tooLarge(std::size_t largest);

    // The input in order, a piece at a time: first `size` with its size where
    // it is known beforehand, then `take` with each piece; `take` gives false
    // to stop early (its own failure). Nothing when the reading went well.
    virtual std::optional<std::string> readPieces(const std::string &name,
                                                  const std::function<void(std::size_t)> &size,
                                                  const std::function<bool(std::string_view)> &take,
                                                  std::size_t largest = kLargestInput) = 0;

    // The whole input; by default gathered from its pieces.
    virtual std::optional<std::string> read(const std::string &name, std::string &bytes,
                                            std::size_t largest = kLargestInput);
};

// Inputs held in memory, each under its name.
class MemoryInputs : public JobInputs {
public:
    void put(const std::string &name, std::string bytes) { held[name] = std::move(bytes); }

    std::optional<std::string> readPieces(const std::string &name,
                                          const std::function<void(std::size_t)> &size,
                                          const std::function<bool(std::string_view)> &take,
                                          std::size_t largest = kLargestInput) override;

private:
    std::map<std::string, std::string> held;
};
