/*
 * Screens a text unit by unit under the window's rule, then gives the window either a notice or
 * the finished table.
 */
#include "conversion/Module1.h"

#include "conversion/InputRules.h"
#include "conversion/TableText.h"

#include <algorithm>

namespace Module1 {

namespace {

bool holdsRefusedCharacter(std::u16string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char16_t unit) { return windowRefusal(unit) != Refusal::none; });
}

} // namespace

std::u16string CodeTableText(std::u16string_view text) {
    return tableText(text, TableFormat{});
}

void WriteCodeTable(std::u16string_view text, CodeTableWindow &window) {
    // Cleared before any check, so a refused or empty text leaves no earlier table on show.
    window.setOutputText({});
    // An empty text holds no refused unit, so it passes here and gets its own notice below.
    if (holdsRefusedCharacter(text)) {
        window.showNotice(
            {std::u16string(kRefusedText), std::u16string(kErrorTitle), NoticeIcon::error});
        return;
    }
    if (text.empty()) {
        window.showNotice(
            {std::u16string(kEmptyText), std::u16string(kErrorTitle), NoticeIcon::error});
    } else {
        window.setOutputText(CodeTableText(text));
    }
    window.focusOutput();
}

} // namespace Module1
