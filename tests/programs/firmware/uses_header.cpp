// C++ sees the same tables through the header.
#include "lcd_strings.h"

#include <cstdio>
#include <iterator>

int main() {
    std::printf("%zu %zu %zu %zu %04X\n", std::size(title), std::size(ok), std::size(back),
                std::size(eject), static_cast<unsigned>(eject[0]));
    return 0;
}
