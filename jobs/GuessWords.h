#pragma once

#include "bitmap/LayoutGuess.h"
#include "jobs/EncodedTableSink.h"

#include <string>
#include <string_view>

// --guess-layout's answer, a reading a line, best first: the options that
// would write those bytes (the program's own words, so that the line can be
// pasted), then after a shell comment mark how likely it is. A first line
// "not sure" says even the best does not look like glyphs or pictures.
std::string guessedOptions(const LayoutReading &reading, std::string_view sizeOption);

LaidOutText guessLines(const LayoutGuess &guess, std::string_view sizeOption, LineEnds lineEnds);
