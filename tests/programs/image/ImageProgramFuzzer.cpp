// Any bytes as a picture file, its first bytes one of the formats' own so
// that every decoder sees them, with options that change the work: the
// program must not crash, exits with 0 or 1, writes the C file exactly
// when it exits with 0, and says an error exactly when it exits with 1 (a
// run that exits with 0 may say notes and warnings).

#include "programs/image/ImageProgram.h"
#include "tests/support/ProgramRun.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

constexpr std::array<std::string_view, 9> kMagics = {"\x89PNG\r\n\x1a\n",
                                                     "\xFF\xD8\xFF",
                                                     "BM",
                                                     "GIF89a",
                                                     "GIF87a",
                                                     "P5\n",
                                                     "P6\n",
                                                     "#define i_width ",
                                                     ""};

std::string pictureFile() {
    static const std::string path =
        "/tmp/quelmar-image-fuzz-" + std::to_string(static_cast<long>(getpid())) + ".pic";
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t choice = data[0];
    std::string bytes(kMagics[choice % kMagics.size()]);
    bytes.append(reinterpret_cast<const char *>(data + 1), size - 1);
    {
        std::ofstream file(pictureFile(), std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<std::string> arguments{"quelmar-image", "--max-pixels", "65536"};
    if ((choice & 8) != 0) {
        arguments.insert(arguments.end(), {"--size", "7x5"});
    }
    if ((choice & 32) != 0) {
        arguments.insert(arguments.end(), {"--format", "rgb565"});
    } else {
        if ((choice & 16) != 0) {
            arguments.insert(arguments.end(), {"--dither", "floyd-steinberg"});
        }
        if ((choice & 64) != 0) {
            arguments.insert(arguments.end(), {"--threshold", "auto", "--scan", "pages"});
        }
    }
    // A mask in a layout of its own beside rgb565; mono in rows as XBM.
    if ((choice & 128) != 0) {
        arguments.push_back("--mask");
        if ((choice & 32) != 0) {
            arguments.insert(arguments.end(), {"--mask-scan", "columns"});
        } else if ((choice & 64) == 0) {
            arguments.insert(arguments.end(), {"--form", "xbm"});
        }
    }
    arguments.push_back(pictureFile());
    const ProgramResult result = runProgram(runImageProgram, arguments);
    require(result.status == 0 || result.status == 1);
    require((result.status == 0) == !result.output.empty());
    require((result.status == 1) == (result.errors.find(": error: ") != std::string::npos ||
                                     result.errors.starts_with("quelmar-image: ")));
    return 0;
}
