#pragma once

#include "jobs/Diagnostic.h"
#include "jobs/JobInputs.h"
#include "jobs/TextDecoding.h"

#include <cstddef>
#include <string>

// A job's input text, read and decoded as it is read, so its bytes are never
// held whole. The text, or nothing with the failure said: the input unread
// (about the run) or its bytes refused (at their place in it).
std::optional<std::u16string> readInputText(JobInputs &inputs, const std::string &name,
                                            InputEncoding encoding, JobMessages &messages,
                                            std::size_t largest = JobInputs::kLargestInput);
