// Any bytes as a text or strings file, with any of the options that change
// what is read or written: the program must not crash, exits with 0 or 1,
// and writes a table exactly when it exits with 0.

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
    const ProgramResult result =
        runProgram(runTableProgram, arguments,
                   std::string_view(reinterpret_cast<const char *>(data + 1), size - 1));
    require(result.status == 0 || result.status == 1);
    require((result.status == 0) == !result.output.empty());
    require((result.status == 1) == !result.errors.empty());
    return 0;
}
