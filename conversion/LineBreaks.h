#pragma once

#include <string>
#include <string_view>

// Drops every CR LF pair in one pass from the start; the result is not scanned
// again, so CR CR LF LF leaves CR LF, and lone CRs and LFs stay.
std::u16string removeLineBreaks(std::u16string_view text);
