// quelmar-table -o on a long UTF-8 file beside iconv -f UTF-8 -t CP936 on the
// same file, in one run: the best wall time of several runs of each, their
// ratio, and the peak resident memory of each process. Then both again with
// their output to /dev/null, which leaves out the file system's work for
// the table's five times larger output. Last, the table read back: --decode
// to a strings file and --check, on the table each length gave.
//
// Usage: table_program_bench QUELMAR_TABLE [CHARACTERS...]

#include "bench/ChildProcess.h"
#include "bench/SampleText.h"
#include "conversion/TextEncoding.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Measure {
    double seconds;
    long peakKiB;
};

// Runs the command with its standard output to the file; exits on failure.
Measure runOnce(const std::vector<std::string> &command, const std::string &output) {
    const ChildRun run = runChild(command, output, "/dev/null");
    if (!run.succeeded) {
        std::fprintf(stderr, "%s failed\n", command[0].c_str());
        std::exit(1);
    }
    return {run.seconds, run.peakKiB};
}

// The best of several runs of each command, taken in turn so that a busy
// machine slows all of them alike.
std::vector<Measure>
bestInTurn(const std::vector<std::pair<std::vector<std::string>, std::string>> &runs, int rounds) {
    std::vector<Measure> best(runs.size(), Measure{1e9, 0});
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const Measure once = runOnce(runs[i].first, runs[i].second);
            best[i].seconds = std::min(best[i].seconds, once.seconds);
            best[i].peakKiB = std::max(best[i].peakKiB, once.peakKiB);
        }
    }
    return best;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fputs("usage: table_program_bench QUELMAR_TABLE [CHARACTERS...]\n", stderr);
        return 2;
    }
    std::vector<std::size_t> lengths;
    for (int i = 2; i < argc; ++i) {
        lengths.push_back(std::stoul(argv[i]));
    }
    if (lengths.empty()) {
        lengths = {2'000'000, 1'000'000, 10'000'000};
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("table-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string input = (folder / "in.txt").string();
    const std::string table = (folder / "table.c").string();
    const std::string gbk = (folder / "iconv.out").string();
    std::printf("%12s %14s %14s %8s %16s %16s %14s %14s %14s %8s\n", "characters", "quelmar-table",
                "iconv", "ratio", "table peak RSS", "iconv peak RSS", "table bytes",
                "table to null", "iconv to null", "ratio");
    for (const std::size_t length : lengths) {
        std::ofstream(input, std::ios::binary) << text_encoding::toUtf8(chineseText(length));
        const int rounds = length > 5'000'000 ? 3 : 11;
        const std::vector<std::string> iconv{"iconv", "-f", "UTF-8", "-t", "CP936", input};
        const std::vector<Measure> best = bestInTurn({{{argv[1], "-o", table, input}, "/dev/null"},
                                                      {iconv, gbk},
                                                      {{argv[1], input}, "/dev/null"},
                                                      {iconv, "/dev/null"}},
                                                     rounds);
        const Measure &ours = best[0];
        const Measure &theirs = best[1];
        const Measure &oursToNull = best[2];
        const Measure &theirsToNull = best[3];
        std::printf("%12zu %11.1f ms %11.1f ms %8.2f %12ld MiB %12ld MiB %14ju %11.1f ms %11.1f ms "
                    "%8.2f\n",
                    length, ours.seconds * 1e3, theirs.seconds * 1e3, ours.seconds / theirs.seconds,
                    ours.peakKiB / 1024, theirs.peakKiB / 1024,
                    static_cast<std::uintmax_t>(std::filesystem::file_size(table)),
                    oursToNull.seconds * 1e3, theirsToNull.seconds * 1e3,
                    oursToNull.seconds / theirsToNull.seconds);
    }
    const std::string strings = (folder / "strings.txt").string();
    std::printf("\n%12s %14s %14s %16s %14s %16s\n", "characters", "table bytes", "--decode",
                "decode peak RSS", "--check", "check peak RSS");
    for (const std::size_t length : lengths) {
        std::ofstream(input, std::ios::binary) << text_encoding::toUtf8(chineseText(length));
        runOnce({argv[1], "-o", table, input}, "/dev/null");
        const int rounds = length > 5'000'000 ? 3 : 11;
        const std::vector<Measure> best =
            bestInTurn({{{argv[1], "--decode", "-o", strings, table}, "/dev/null"},
                        {{argv[1], "--check", table}, "/dev/null"}},
                       rounds);
        // table= and the text's three bytes a character, and the line's end.
        if (std::filesystem::file_size(strings) != 6 + 3 * length + 1) {
            std::fprintf(stderr, "--decode gave %ju bytes for %zu characters\n",
                         static_cast<std::uintmax_t>(std::filesystem::file_size(strings)), length);
            return 1;
        }
        std::printf("%12zu %14ju %11.1f ms %12ld MiB %11.1f ms %12ld MiB\n", length,
                    static_cast<std::uintmax_t>(std::filesystem::file_size(table)),
                    best[0].seconds * 1e3, best[0].peakKiB / 1024, best[1].seconds * 1e3,
                    best[1].peakKiB / 1024);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
