/*
 * Copies a text without its CR LF pairs, looking one unit ahead at each CR.
 */
#include "conversion/LineBreaks.h"

std::u16string removeLineBreaks(std::u16string_view text) {
    std::u16string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            // The loop's own step then passes the LF.
            ++i;
        } else {
            result.push_back(text[i]);
        }
    }
    return result;
}
