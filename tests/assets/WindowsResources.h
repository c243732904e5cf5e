#pragma once

#include "LittleEndian.h"

#include <vector>

// One resource of a Windows program: its numeric type, language and bytes.
struct Resource {
    unsigned type;
    unsigned language;
    Bytes data;
};

// The resources to check, from wherever this build takes them: the compiled
// resource script on Linux, the built quelmar.exe itself on Windows.
std::vector<Resource> loadResources();
