/* Draws the pictures quelmar-image made, from their bytes as an SSD1306
   takes them: pages of 8 rows top down, one byte a column, the top row in
   the lowest bit. Each picture is its name, its size and its rows as # and
   ., then its mask. */
#include "pictures.h"

#include <stdio.h>

static void draw(const char *name, const unsigned char *pages, unsigned width, unsigned height) {
    unsigned y;
    printf("%s %ux%u\n", name, width, height);
    for (y = 0; y < height; ++y) {
        unsigned x;
        for (x = 0; x < width; ++x) {
            putchar((pages[y / 8 * width + x] >> (y % 8) & 1) != 0 ? '#' : '.');
        }
        putchar('\n');
    }
}

int main(void) {
    draw("logo", logo, logo_width, logo_height);
    draw("logo_mask", logo_mask, logo_width, logo_height);
    draw("battery", battery, battery_width, battery_height);
    draw("battery_mask", battery_mask, battery_width, battery_height);
    return 0;
}
