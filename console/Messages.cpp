#include "console/Messages.h"

#include "jobs/Wording.h"

namespace messages {

std::string located(std::string_view program, std::string_view file, const Diagnostic &diagnostic) {
    if (diagnostic.line == 0) {
        return std::string(program) + ": " + wording::shown(file) + ": " +
               wording::shown(diagnostic.message) + "\n";
    }
    return wording::shown(file) + ":" + std::to_string(diagnostic.line) + ":" +
           std::to_string(diagnostic.column) + ": error: " + wording::shown(diagnostic.message) +
           "\n";
}

int reportAll(Console &console, std::string_view program, std::string_view file,
              const DiagnosticList &diagnostics) {
    for (const Diagnostic &diagnostic : diagnostics.first()) {
        console.writeError(located(program, file, diagnostic));
    }
    if (const std::size_t unshown = diagnostics.total() - diagnostics.first().size(); unshown > 0) {
        console.writeError(
            located(program, file, {0, 0, wording::counted(unshown, "more error") + " not shown"}));
    }
    return 1;
}

int reportFailure(Console &console, std::string_view program, std::string_view message) {
    console.writeError(std::string(program) + ": " + wording::shown(message) + "\n");
    return 1;
}

int reportUsage(Console &console, std::string_view program, std::string_view message) {
    console.writeError(std::string(program) + ": " + wording::shown(message) + "\nRun '" +
                       std::string(program) + " --help' for more information.\n");
    return 2;
}

int reportOutOfMemory(Console &console, std::string_view program) {
    console.writeError(program);
    console.writeError(": out of memory\n");
    return 1;
}

} // namespace messages
