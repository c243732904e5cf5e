// Any bytes as a text or strings file, with any of the options that change
// what is read or written: the program must not crash, exits with 0 or 1,
// and writes a table exactly when it exits with 0. The same bytes as a C
// source read back: --decode writes a strings file exactly when it exits
// with 0, --check writes nothing and exits with 1 exactly when it says
// something.

#include "programs/table/TableProgram.h"
#include "tests/support/ProgramRun.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    std::vector<std::string> arguments{"quelmar-table"};
    const std::uint8_t choice = data[0];
    const std::string_view input(reinterpret_cast<const char *>(data + 1), size - 1);
    if ((choice & 128) != 0) {
        const bool check = (choice & 1) != 0;
        arguments.emplace_back(check ? "--check" : "--decode");
        if ((choice & 2) != 0) {
            arguments.emplace_back("--bytes");
        }
        if ((choice & 64) != 0) {
            arguments.insert(arguments.end(), {"--from", "gbk"});
        }
        if ((choice & 16) != 0 && !check) {
            arguments.insert(arguments.end(), {"--encoding", "gbk"});
        }
        const ProgramResult result = runProgram(runTableProgram, arguments, input);
        require(result.status == 0 || result.status == 1);
        require(check ? result.output.empty() : (result.status == 0) == !result.output.empty());
        require(!check || (result.status == 1) == !result.errors.empty());
        return 0;
    }
    for (const auto &[bit, option] :
         {std::pair{1, "--strings"}, std::pair{2, "--bytes"}, std::pair{4, "--unique"},
          std::pair{8, "--gb2312"}, std::pair{32, "--ascii"}}) {
        if ((choice & bit) != 0) {
            arguments.emplace_back(option);
        }
    }
    if ((choice & 16) != 0) {
        arguments.insert(arguments.end(), {"--encoding", "gbk"});
    }
    if ((choice & 64) != 0) {
        arguments.insert(arguments.end(), {"--from", "gbk"});
    }
    const ProgramResult result = runProgram(runTableProgram, arguments, input);
    require(result.status == 0 || result.status == 1);
    require((result.status == 0) == !result.output.empty());
    require((result.status == 1) == !result.errors.empty());
    return 0;
}
