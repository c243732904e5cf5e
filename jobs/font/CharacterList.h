#pragma once

#include <string>
#include <string_view>

// The characters of a list as firmware names them, comma-separated: code
// points (0x4E2D, U+4E2D), characters as they are (中, A), and ranges of
// either (0x20-0x7E, A-Z), both ends included. A comma is given by its code
// point, 0x2C. The characters in the list's order, as UTF-16, or the reason
// the list is wrong.
struct CharacterList {
    std::u16string characters;
    std::string error;
};

CharacterList readCharacterList(std::string_view list);
