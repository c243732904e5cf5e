#pragma once

#include "console/Console.h"

#include <functional>
#include <string>
#include <vector>

struct FontOptions;

// quelmar-font: the glyphs of a text's or strings file's characters from a
// font, indexed by their code page 936 codes, as a C file for firmware that
// draws its own Chinese. Arguments are UTF-8, the program's name first.
// Returns the exit status: 0 when everything was written, 1 for refused
// input, a missing or oversized glyph, a limit passed or a file that could
// not be read or written, 2 for a wrong option.
int runFontProgram(const std::vector<std::string> &arguments, Console &console);

// The arguments read as quelmar-font reads them, --display's words and all,
// and handed to `use` in place of the program's run, so that a window makes
// the same files from them. --help and a wrong option are said on the
// console as the program says them. Returns the exit status.
int withFontOptions(const std::vector<std::string> &arguments, Console &console,
                    const std::function<int(const FontOptions &)> &use);
