# Every library the project takes from outside, found once for every folder.
# CLI11 and stb are header only: a cross build takes the host's copies, each
# from a folder of its own so that no other host header is seen.

if(CMAKE_CROSSCOMPILING)
    find_path(QUELMAR_CLI11_HEADERS CLI/CLI.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    file(COPY ${QUELMAR_CLI11_HEADERS}/CLI DESTINATION ${CMAKE_BINARY_DIR}/third-party/cli11)
    add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)
    target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/third-party/cli11)
else()
    find_package(CLI11 2.1 REQUIRED CONFIG GLOBAL)
endif()

# stb_image_write writes the PNGs: one header with its own deflate.
if(CMAKE_CROSSCOMPILING)
    find_path(QUELMAR_STB_HEADERS stb_image_write.h
        PATHS /usr/include/stb NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    file(COPY ${QUELMAR_STB_HEADERS}/stb_image_write.h
        DESTINATION ${CMAKE_BINARY_DIR}/third-party/stb)
    set(QUELMAR_STB_INCLUDE ${CMAKE_BINARY_DIR}/third-party/stb)
else()
    find_path(QUELMAR_STB_HEADERS stb_image_write.h PATH_SUFFIXES stb REQUIRED)
    set(QUELMAR_STB_INCLUDE ${QUELMAR_STB_HEADERS})
endif()
add_library(stb::image_write INTERFACE IMPORTED GLOBAL)
target_include_directories(stb::image_write SYSTEM INTERFACE ${QUELMAR_STB_INCLUDE})

# libpng and libjpeg-turbo read PNG and JPEG: made and fuzzed for files from
# anywhere. The Windows build finds the copies scripts/windows-libpng.sh
# (with its zlib) and scripts/windows-libjpeg.sh make.
find_package(PNG 1.6 REQUIRED GLOBAL)
find_package(JPEG REQUIRED GLOBAL)

# giflib reads GIFs: it hands over each frame's rectangle with its control
# block, and the picture core composes them (stb_image composes them its
# own way). The Windows build finds the copy scripts/windows-giflib.sh makes.
find_package(GIF 5 REQUIRED GLOBAL)

find_package(Freetype 2.10 REQUIRED GLOBAL)
find_package(Threads REQUIRED GLOBAL)
