/*
 * Screens a text and gives a CodeTableWindow either its table or a notice. The output is cleared
 * before the screening, so a refused or empty text leaves no earlier table showing.
 */
#include "conversion/Module1.h"

#include "conversion/CodeValue.h"
#include "conversion/TableText.h"

namespace Module1 {

namespace {

bool holdsRefusedCharacter(std::u16string_view text) {
    for (std::size_t position = 1; position <= text.size(); ++position) {
        if (IsRefused(CodeOf(text, position))) {
            return true;
        }
    }
    return false;
}

} // namespace

std::u16string CodeTableText(std::u16string_view text) {
    return tableText(text, TableFormat{});
}

void WriteCodeTable(std::u16string_view text, CodeTableWindow &window) {
    window.setOutputText({});
    if (holdsRefusedCharacter(text)) {
        window.showNotice(
            {std::u16string(kRefusedText), std::u16string(kErrorTitle), NoticeIcon::error});
        return;
    }
    // An empty text gets this far because the screening loop has nothing to refuse.
    if (text.empty()) {
        window.showNotice(
            {std::u16string(kEmptyText), std::u16string(kErrorTitle), NoticeIcon::error});
    } else {
        window.setOutputText(CodeTableText(text));
    }
    // An empty text comes here too, once its notice is dismissed.
    window.focusOutput();
}

} // namespace Module1
