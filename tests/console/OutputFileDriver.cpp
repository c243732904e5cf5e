// Copies standard input into the file it is given through an OutputFile,
// opened before the first byte is read, so that a test can stop it midway.
//
// With --pause-at N, writes a pair of files through OutputFiles instead and
// stops before commit number N (0: before the first rename, 1: between the
// two): it writes "p" to standard output and waits for a byte or the end of
// standard input, so that a test can send a signal at exactly that point.
#include "console/OutputFile.h"
#include "console/OutputFiles.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <unistd.h>

namespace {

constexpr std::string_view kNewTable = "new table\n";
constexpr std::string_view kNewHeader = "new header\n";

std::size_t pauseAt = 0;

void pause(std::size_t number) {
    if (number != pauseAt) {
        return;
    }
    char byte = 'p';
    if (::write(STDOUT_FILENO, &byte, 1) != 1 || ::read(STDIN_FILENO, &byte, 1) < 0) {
        std::fputs("output_file_driver: the test is gone\n", stderr);
    }
}

int writePair(const char *table, const char *header) {
    OutputFile::beforeCommit = pause;
    OutputFiles files;
    files.add(table, std::string(kNewTable));
    files.add(header, std::string(kNewHeader));
    if (std::string error; !files.write(&error)) {
        std::fprintf(stderr, "output_file_driver: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 5 && std::string_view(argv[1]) == "--pause-at") {
        pauseAt = static_cast<std::size_t>(std::strtoul(argv[2], nullptr, 10));
        return writePair(argv[3], argv[4]);
    }
    if (argc != 2) {
        std::fputs("usage: output_file_driver FILE < BYTES\n"
                   "       output_file_driver --pause-at N TABLE HEADER\n",
                   stderr);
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
