// Any UTF-16 text: the run must not crash and shows at most one notice; the
// table of the text, written by the run or built without screening (random
// text is nearly always refused), reads back into exactly its codes and
// characters.

#include "conversion/CodeValue.h"
#include "conversion/Module1.h"
#include "tests/conversion/CodeTableParser.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

class CheckingWindow : public CodeTableWindow {
public:
    std::u16string output;
    int notices = 0;

    void setOutputText(std::u16string_view text) override { output = text; }
    void focusOutput() override {}
    void showNotice(const Notice &) override { ++notices; }
};

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void requireTableOf(std::u16string_view text, std::u16string_view table) {
    const std::optional<ParsedCodeTable> parsed = parseCodeTable(table);
    require(parsed.has_value());
    require(parsed->characters == text);
    require(parsed->codes.size() == text.size());
    for (std::size_t position = 1; position <= text.size(); ++position) {
        require(parsed->codes[position - 1] == CodeOf(text, position));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::u16string text;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    }
    CheckingWindow window;
    Module1::WriteCodeTable(text, window);
    require(window.notices <= 1);
    require(window.output.empty() == (window.notices == 1));
    if (!window.output.empty()) {
        requireTableOf(text, window.output);
        for (std::size_t position = 1; position <= text.size(); ++position) {
            require(!IsRefused(CodeOf(text, position)));
        }
    }
    if (!text.empty()) {
        requireTableOf(text, Module1::CodeTableText(text));
    }
    return 0;
}
