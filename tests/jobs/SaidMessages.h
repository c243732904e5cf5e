#pragma once

#include "console/Messages.h"
#include "jobs/Diagnostic.h"

#include <string>
#include <string_view>

// A job's messages as its console program puts them on standard error, a
// line each in the order the job said them.
inline std::string said(std::string_view program, const JobMessages &messages) {
    std::string lines;
    for (const JobMessage &message : messages.all()) {
        lines += messages::located(program, message);
    }
    return lines;
}
