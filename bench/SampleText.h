#pragma once

#include <string>
#include <string_view>

// Chinese text of the given length, as users paste it: ideographs and
// full-width punctuation, all of them in the code page.
inline std::u16string chineseText(std::size_t length) {
    constexpr std::u16string_view sample = u"欢迎使用液晶显示模块，中文字码转换工具测试文本";
    std::u16string text;
    text.reserve(length);
    while (text.size() < length) {
        text.push_back(sample[text.size() % sample.size()]);
    }
    return text;
}
