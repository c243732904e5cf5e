#pragma once

#include "tests/assets/LittleEndian.h"

#include <vector>

// One resource of a Windows program: its numeric type, language and bytes.
struct Resource {
    unsigned type;
    unsigned language;
    Bytes data;
};

// The resources to check: compiled from the resource script on Linux, read
// out of the built quelmar.exe by Windows' loader on Windows.
std::vector<Resource> loadResources();
