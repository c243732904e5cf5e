// Any bytes as a text or strings file, with any of the options that change
// what is read or written: the program must not crash, exits with 0 or 1,
// and writes a table exactly when it exits with 0.

#include "programs/table/TableProgram.h"
#include "tests/support/MemoryConsole.h"

#include <cstdint>
#include <cstdlib>
#include <string>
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
    MemoryConsole console(std::string(reinterpret_cast<const char *>(data + 1), size - 1));
    const int status = runTableProgram(arguments, console);
    require(status == 0 || status == 1);
    require((status == 0) == !console.output.empty());
    require((status == 1) == !console.errors.empty());
    return 0;
}
