#pragma once

#include "conversion/CodeTableWindow.h"
#include "conversion/Notice.h"

#include <string>
#include <string_view>

// The code-table run: screens a text and writes the C array of its codes.
namespace Module1 {

inline constexpr std::u16string_view kErrorTitle = u"错误";
inline constexpr std::u16string_view kRefusedText =
    u"请不要输入英文字符！该软件仅为了查看Quelmar！英文这样放进去在LCD上显示是不对的！";
inline constexpr std::u16string_view kEmptyText = u"不要空着啊，不然转个6啊";

// The array declaration for the text, ten entries to a line, each full line
// and the last partial one followed by a comment with its characters. A
// comment whose last character's code ends in the byte 0x5C ends in an
// ideographic space, so a GBK-saved source keeps its next line.
// No screening: every character gets its entry.
std::u16string CodeTableText(std::u16string_view text);

// Empties the output, then refuses the text with a notice at its first
// refused character, or reports it empty, or writes its table; on anything
// but a refusal the output box takes the focus.
void WriteCodeTable(std::u16string_view text, CodeTableWindow &window);

} // namespace Module1
