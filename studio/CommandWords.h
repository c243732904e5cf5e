#pragma once

#include "studio/OptionForm.h"

#include <string>
#include <vector>

// The words of a command: the program's name, each option as "--name value"
// ("--name=value" where the value starts with a dash, so that it is not read
// as an option), the files last, after "--" where one starts with a dash.
std::vector<std::string> commandWords(const std::string &program,
                                      const std::vector<OptionValue> &options,
                                      const std::vector<std::string> &files);

// The command as a shell takes it: each word that needs it in single quotes.
std::string shellCommand(const std::vector<std::string> &words);
