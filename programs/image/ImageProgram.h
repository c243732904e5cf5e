#pragma once

#include "console/Console.h"

#include <functional>
#include <string>
#include <vector>

struct ImageOptions;

// quelmar-image: pictures (PNG, JPEG, BMP, GIF with every frame, PBM, PGM,
// PPM, XBM) as C arrays in the byte layout and pixel format a display takes.
// Arguments are UTF-8, the program's name first. Returns the exit status: 0
// when everything was written (warnings said), 1 for a picture that could not
// be read or does not fit the limits, a file that could not be read or
// written, or a warning under --werror, 2 for a wrong option.
int runImageProgram(const std::vector<std::string> &arguments, Console &console);

// The arguments read as quelmar-image reads them, --display's words and all,
// and handed to `use` in place of the program's run, so that a window makes
// the same files from them. --help and a wrong option are said on the
// console as the program says them. Returns the exit status.
int withImageOptions(const std::vector<std::string> &arguments, Console &console,
                     const std::function<int(const ImageOptions &)> &use);
