/*
 * Takes a program's input through reading, parsing, screening and shaping to a list of named
 * texts. Parse errors and refusals collect in one `StringsFile` and are reported together; `texts`
 * is assigned only on success.
 */
#include "console/StringsReading.h"

#include "console/InputReading.h"
#include "console/Messages.h"

bool readStrings(const StringsReading &reading, std::string_view program, Console &console,
                 std::vector<NamedText> &texts, int *status) {
    std::u16string text;
    if (!readInputText(reading.path, reading.encoding, program, console, text, status)) {
        return false;
    }
    StringsFile file;
    if (reading.stringsFile) {
        file = parseStringsFile(text, reading.nameRule, reading.words);
    } else {
        file.strings.push_back({reading.wholeName, std::move(text), 1, 1});
    }
    if (reading.screening) {
        screenStrings(file, *reading.screening);
    }
    // Shaped once screened, so that every refusal keeps the place it has in
    // the input.
    if (!reading.stringsFile && reading.shapeWhole) {
        // `front` exists here, because the whole-text branch pushed exactly one entry.
        file.strings = reading.shapeWhole(std::move(file.strings.front()));
    }
    // An empty input or the shaping can leave empty texts; they go before the test for nothing
    // left.
    std::erase_if(file.strings, [](const NamedText &named) { return named.text.empty(); });
    if (file.diagnostics.empty() && file.strings.empty()) {
        file.diagnostics.add(
            {0, 0, reading.stringsFile ? reading.nothingInFile : reading.nothingInWhole});
    }
    if (!file.diagnostics.empty()) {
        *status = messages::reportAll(console, program, reading.path, file.diagnostics);
        return false;
    }
    texts = std::move(file.strings);
    return true;
}
