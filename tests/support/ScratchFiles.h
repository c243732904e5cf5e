#pragma once

#include "console/Files.h"
#include "console/OutputFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

// Files of the tests, by UTF-8 name through the programs' own file layer: on
// Windows, libstdc++'s streams open a path in the system's code page, which
// may lack its Chinese characters.
inline std::string u8(const std::filesystem::path &path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

inline std::string readAll(const std::filesystem::path &path) {
    std::string bytes;
    return files::readFile(u8(path), bytes, nullptr) ? bytes : std::string();
}

inline void writeAll(const std::filesystem::path &path, std::string_view bytes) {
    ::OutputFile file(u8(path));
    std::string error;
    ASSERT_TRUE(file.open(&error) && file.write(bytes, &error) && file.finish(&error) &&
                file.commit(&error))
        << error;
}
