#include "console/RunSteps.h"

#include "console/Messages.h"
#include "console/OptionChecks.h"

std::optional<int> checkRunOptions(std::string_view program, Console &console,
                                   const std::string &usageError,
                                   const std::vector<std::string> &reads,
                                   const std::vector<std::string> &outputs) {
    if (!usageError.empty()) {
        return messages::reportUsage(console, program, usageError);
    }
    for (const std::string &read : reads) {
        if (const std::string error = option_checks::sameFiles(read, outputs); !error.empty()) {
            return messages::reportFailure(console, program, error);
        }
    }
    return std::nullopt;
}

int writeRunFiles(OutputFiles &files, std::string_view program, Console &console) {
    if (std::string error; !files.write(&error)) {
        return messages::reportFailure(console, program, error);
    }
    return 0;
}
