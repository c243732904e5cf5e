/*
 * Gives a code's hexadecimal text, sized by hexLength so that writeHex fills it exactly.
 */
#include "conversion/CodeValue.h"

std::u16string HexText(CodeValue value) {
    std::u16string hex(hexLength(value), u'0');
    writeHex(hex.data(), value);
    return hex;
}
