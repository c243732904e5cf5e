// Copies standard input into the file it is given through an OutputFile,
// opened before the first byte is read, so that a test can stop it midway.
#include "console/OutputFile.h"

#include <cstdio>
#include <string>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fputs("usage: output_file_driver FILE < BYTES\n", stderr);
        return 2;
    }
    OutputFile file(argv[1]);
    std::string error;
    bool written = file.open(&error);
    char chunk[64 * 1024];
    for (std::size_t count; written && (count = std::fread(chunk, 1, sizeof chunk, stdin)) > 0;) {
        written = file.write({chunk, count}, &error);
    }
    if (!written || !file.finish(&error) || !file.commit(&error)) {
        std::fprintf(stderr, "output_file_driver: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
