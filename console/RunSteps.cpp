#include "console/RunSteps.h"

#include "console/Messages.h"
#include "console/OptionChecks.h"

bool checkRunOptions(std::string_view program, Console &console, const std::string &usageError,
                     const std::vector<std::string> &reads, const std::vector<std::string> &outputs,
                     int *status) {
    if (!usageError.empty()) {
        *status = messages::reportUsage(console, program, usageError);
        return false;
    }
    for (const std::string &read : reads) {
        if (const std::string error = option_checks::sameFiles(read, outputs); !error.empty()) {
            *status = messages::reportFailure(console, program, error);
            return false;
        }
    }
    return true;
}

int writeRunFiles(OutputFiles &files, std::string_view program, Console &console) {
    if (std::string error; !files.write(&error)) {
        return messages::reportFailure(console, program, error);
    }
    return 0;
}
