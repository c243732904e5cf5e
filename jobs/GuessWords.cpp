/*
 * Turns layout readings into lines of command-line options, each with its likelihood as a
 * percentage behind a comment mark. The lines are made at once, but are written to a sink only
 * when the returned layout is run.
 */
#include "jobs/GuessWords.h"

#include "jobs/Wording.h"

#include <cmath>

std::string guessedOptions(const LayoutReading &reading, std::string_view sizeOption) {
    return wording::joined({"--scan ", scanName(reading.layout.scan), " --bit-order ",
                            reading.layout.bitOrder == BitOrder::msbFirst ? "msb" : "lsb", " ",
                            sizeOption, " ",
                            wording::sizeText(reading.size.width, reading.size.height),
                            reading.layout.invert ? " --invert" : ""});
}

LaidOutText guessLines(const LayoutGuess &guess, std::string_view sizeOption, LineEnds lineEnds) {
    std::vector<std::string> lines;
    if (!guess.sure) {
        lines.emplace_back("not sure");
    }
    for (const LayoutReading &reading : guess.readings) {
        // Rounded to the nearest whole percent: a likelihood of 0.876 prints as 88%.
        const auto percent = static_cast<int>(std::lround(100 * reading.likelihood));
        lines.push_back(wording::joined(
            {guessedOptions(reading, sizeOption), "  # ", std::to_string(percent), "%"}));
    }
    // The lines are captured by copy, because the layout runs after this function has returned.
    return {OutputEncoding::utf8, lineEnds, [lines](EncodedTableSink &sink) {
                for (const std::string &line : lines) {
                    sink.ascii(line);
                    sink.lineBreak();
                }
            }};
}
