/*
 * Strips line breaks from UTF-16 text and judges code points by the GBK code they map to.
 * consoleRefusal runs its tests in a fixed order and returns the first reason that applies.
 */
#include "conversion/InputRules.h"

#include "conversion/Gb2312.h"
#include "conversion/TextEncoding.h"

#include <algorithm>

std::u16string removeLineBreaks(std::u16string_view text) {
    std::u16string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            ++i;
        } else {
            result.push_back(text[i]);
        }
    }
    return result;
}

std::u16string removeEveryLineBreak(std::u16string_view text) {
    std::u16string result;
    result.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(result),
                 [](char16_t unit) { return unit != u'\r' && unit != u'\n'; });
    return result;
}

Refusal consoleRefusal(char32_t codePoint, const ScreeningRules &rules) {
    // Must precede the IsRefused test, which turns down codes 49 to 121, 'A' (65) among them.
    if (rules.ascii && codePoint >= 0x20 && codePoint <= 0x7E) {
        return Refusal::none;
    }
    if (codePoint == 0) {
        return Refusal::nul;
    }
    if (text_encoding::isSurrogate(codePoint)) {
        return Refusal::loneSurrogate;
    }
    // Must precede the cast, which would cut U+14E00 to U+4E00 and judge the wrong character.
    if (codePoint > 0xFFFF) {
        return Refusal::notInCodePage;
    }
    const auto unit = static_cast<char16_t>(codePoint);
    const auto code = static_cast<CodeValue>(gbkCodeOf(unit));
    // A '?' that came from another character means the code page lacks it; a real '?' goes on to
    // IsRefused.
    if (code == u'?' && unit != u'?') {
        return Refusal::notInCodePage;
    }
    if (IsRefused(code)) {
        return Refusal::showsWrongly;
    }
    if (rules.gb2312Only && !isShownByGb2312Font(code)) {
        return Refusal::notInGb2312;
    }
    return Refusal::none;
}
