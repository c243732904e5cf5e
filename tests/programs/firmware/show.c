/* Draws a GBK string from standard input as the LCD would: each character's
   glyph found by binary search in the index quelmar-font made, its code and
   then its rows (16 px, msb first) as # and . */
#include "lcd_font.h"

#include <stdio.h>

static int find(const unsigned short *index, unsigned count, unsigned short code) {
    unsigned low = 0;
    unsigned high = count;
    while (low < high) {
        const unsigned middle = low + (high - low) / 2;
        if (index[middle] < code) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low < count && index[low] == code ? (int)low : -1;
}

static void draw(const unsigned char *rows, unsigned width) {
    const unsigned bytesPerRow = (width + 7) / 8;
    unsigned y;
    for (y = 0; y < 16; ++y) {
        unsigned x;
        for (x = 0; x < width; ++x) {
            putchar((rows[y * bytesPerRow + x / 8] & (0x80 >> (x % 8))) != 0 ? '#' : '.');
        }
        putchar('\n');
    }
}

int main(void) {
    int lead;
    while ((lead = getchar()) != EOF && lead != '\n') {
        /* GBK: bytes up to 0x80 stand alone and have half-width cells of
           their own; a higher byte leads a double-byte code. */
        const int half = lead <= 0x80;
        const int trail = half ? 0 : getchar();
        const unsigned short code =
            (unsigned short)(half ? (unsigned)lead : (unsigned)lead << 8 | (unsigned)trail);
        if (trail == EOF) {
            break;
        }
        const int i = half ? find(font_half_index, font_half_count, code)
                           : find(font_index, font_count, code);
        printf("%04X\n", (unsigned)code);
        if (i < 0) {
            printf("no glyph\n");
        } else if (half) {
            draw(font_half_glyphs[i], 8);
        } else {
            draw(font_glyphs[i], 16);
        }
    }
    return 0;
}
