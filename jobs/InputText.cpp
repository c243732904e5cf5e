#include "jobs/InputText.h"

std::optional<std::u16string> readInputText(JobInputs &inputs, const std::string &name,
                                            InputEncoding encoding, JobMessages &messages,
                                            std::size_t largest) {
    std::u16string text;
    TextDecoding decoding(encoding, text);
    // No unit takes more than a byte, so the text fits in the input's size;
    // what it leaves of that room is never touched.
    if (const std::optional<std::string> failure = inputs.readPieces(
            name, [&](std::size_t size) { text.reserve(size); },
            [&](std::string_view piece) { return decoding.add(piece); }, largest)) {
        messages.fail(*failure);
        return std::nullopt;
    }
    if (!decoding.finish()) {
        messages.add({name, decoding.failure()});
        return std::nullopt;
    }
    return text;
}
