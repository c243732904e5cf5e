/*
 * Reads a whole input into bytes, decodes it to UTF-16 and reports what goes wrong, setting
 * *status on failure.
 */
#include "console/InputText.h"

#include "console/Files.h"
#include "console/Messages.h"

#include <variant>

bool readInputText(const std::string &path, InputEncoding encoding, std::string_view program,
                   Console &console, std::u16string &text, int *status) {
    std::string bytes;
    std::string error;
    // The console's error lacks a name, so "-: cannot read: " is put before it; readFile's error
    // is reported as it comes.
    if (path == "-" ? !console.readInput(bytes, &error) : !files::readFile(path, bytes, &error)) {
        *status = messages::reportFailure(console, program,
                                          path == "-" ? "-: cannot read: " + error : error);
        return false;
    }
    std::variant<std::u16string, Diagnostic> decoded = decodeText(bytes, encoding);
    // A long text's peak memory is its text, not its bytes as well.
    std::string().swap(bytes);
    // A decoding failure is a single diagnostic, wrapped in a list so that reportAll can write it.
    if (const auto *failure = std::get_if<Diagnostic>(&decoded)) {
        DiagnosticList one;
        one.add(*failure);
        *status = messages::reportAll(console, program, path, one);
        return false;
    }
    // The caller's text changes only here, after every failure has returned.
    text = std::get<std::u16string>(std::move(decoded));
    return true;
}
