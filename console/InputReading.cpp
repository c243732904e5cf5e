#include "console/InputReading.h"

#include "console/Messages.h"

#include <variant>

namespace {

using Decoded = std::variant<std::u16string, Diagnostic>;

// Standard input, held whole as the console gives it.
bool readStandardInput(Console &console, InputEncoding encoding, std::size_t largest,
                       Decoded &decoded, std::string &error) {
    std::string bytes;
    if (!console.readInput(bytes, &error)) {
        error = "-: cannot read: " + error;
        return false;
    }
    if (bytes.size() > largest) {
        error = "-: cannot read: " + files::tooLarge(largest);
        return false;
    }
    decoded = decodeText(bytes, encoding);
    return true;
}

// A file, decoded as it is read so that its bytes are never held whole.
bool readFileText(const std::string &path, InputEncoding encoding, std::size_t largest,
                  Decoded &decoded, std::string &error) {
    std::u16string text;
    TextDecoding decoding(encoding, text);
    // No unit takes more than a byte, so the text fits in the file's size;
    // what it leaves of that room is never touched.
    if (!files::readPieces(
            path, [&](std::size_t size) { text.reserve(size); },
            [&](std::string_view piece) { return decoding.add(piece); }, &error, largest)) {
        return false;
    }
    if (decoding.finish()) {
        decoded = std::move(text);
    } else {
        decoded = decoding.failure();
    }
    return true;
}

} // namespace

bool readInputText(const std::string &path, InputEncoding encoding, std::string_view program,
                   Console &console, std::u16string &text, int *status, std::size_t largest) {
    Decoded decoded;
    std::string error;
    if (path == "-" ? !readStandardInput(console, encoding, largest, decoded, error)
                    : !readFileText(path, encoding, largest, decoded, error)) {
        *status = messages::reportFailure(console, program, error);
        return false;
    }
    if (const auto *failure = std::get_if<Diagnostic>(&decoded)) {
        DiagnosticList one;
        one.add(*failure);
        *status = messages::reportAll(console, program, path, one);
        return false;
    }
    text = std::get<std::u16string>(std::move(decoded));
    return true;
}
