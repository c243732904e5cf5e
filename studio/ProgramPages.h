#pragma once

#include "studio/OptionForm.h"

#include <vector>

// Each program's options as its page groups them, in the order its manual
// tells them, with the words of those that take few.
namespace program_pages {

std::vector<OptionGroup> tableGroups();
std::vector<OptionGroup> fontGroups();
std::vector<OptionGroup> imageGroups();
// The options --decode takes, for the Bytes page.
std::vector<OptionGroup> fontDecodingGroups();
std::vector<OptionGroup> imageDecodingGroups();

} // namespace program_pages
