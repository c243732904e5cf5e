/*
 * Takes named texts from raw input to a result: the input settings are carried into a reading,
 * which is then decoded, split into lines if asked, screened and shaped, in that order. Problems
 * with lines and characters gather in one list and are reported together under the input's path; a
 * single one leaves the caller with nothing.
 */
#include "jobs/StringsReading.h"

#include "jobs/InputText.h"

StringsReading readingOf(const TextInputSettings &input, std::string wholeName) {
    StringsReading reading;
    reading.path = input.path;
    reading.encoding = input.encoding;
    reading.stringsFile = input.stringsFile;
    reading.wholeName = std::move(wholeName);
    reading.screening = input.screening;
    return reading;
}

std::optional<std::vector<NamedText>> readStrings(const StringsReading &reading, JobInputs &inputs,
                                                  JobMessages &messages) {
    std::optional<std::u16string> read =
        readInputText(inputs, reading.path, reading.encoding, messages);
    if (!read) {
        return std::nullopt;
    }
    std::u16string &text = *read;
    StringsFile file;
    if (reading.stringsFile) {
        file = parseStringsFile(text, reading.nameRule, reading.words);
    } else {
        file.strings.push_back({reading.wholeName, std::move(text), 1, 1});
    }
    if (reading.screening) {
        screenStrings(file, *reading.screening, reading.screenedFor);
    }
    // Shaped once screened, so that every refusal keeps the place it has in
    // the input.
    if (!reading.stringsFile && reading.shapeWhole) {
        file.strings = reading.shapeWhole(std::move(file.strings.front()));
    }
    // An empty whole text and empty pieces made by shaping both go here, so the test below counts
    // only what is left.
    std::erase_if(file.strings, [](const NamedText &named) { return named.text.empty(); });
    if (file.diagnostics.empty() && file.strings.empty()) {
        file.diagnostics.add(
            {0, 0, reading.stringsFile ? reading.nothingInFile : reading.nothingInWhole});
    }
    if (!file.diagnostics.empty()) {
        messages.addAll(reading.path, file.diagnostics);
        return std::nullopt;
    }
    // A member of a local is not moved implicitly: without std::move every text would be copied.
    return std::move(file.strings);
}
