#include "console/Messages.h"

namespace messages {

std::string counted(std::size_t count, std::string_view noun) {
    return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

std::string located(std::string_view program, std::string_view file, const Diagnostic &diagnostic) {
    if (diagnostic.line == 0) {
        return std::string(program) + ": " + std::string(file) + ": " + diagnostic.message + "\n";
    }
    return std::string(file) + ":" + std::to_string(diagnostic.line) + ":" +
           std::to_string(diagnostic.column) + ": error: " + diagnostic.message + "\n";
}

int reportAll(Console &console, std::string_view program, std::string_view file,
              const DiagnosticList &diagnostics) {
    for (const Diagnostic &diagnostic : diagnostics.first()) {
        console.writeError(located(program, file, diagnostic));
    }
    if (const std::size_t unshown = diagnostics.total() - diagnostics.first().size(); unshown > 0) {
        console.writeError(
            located(program, file, {0, 0, counted(unshown, "more error") + " not shown"}));
    }
    return 1;
}

int reportFailure(Console &console, std::string_view program, std::string_view message) {
    console.writeError(std::string(program) + ": " + std::string(message) + "\n");
    return 1;
}

int reportUsage(Console &console, std::string_view program, std::string_view message) {
    console.writeError(std::string(program) + ": " + std::string(message) + "\nRun '" +
                       std::string(program) + " --help' for more information.\n");
    return 2;
}

} // namespace messages
