/* Prints the codes of the tables that quelmar-table made from lcd_strings.txt,
   and their lengths as the header declares them. */
#include "lcd_strings.h"

#include <stdio.h>

static void print(const char *name, const unsigned short *codes, unsigned long elements) {
    printf("%s[%lu]:", name, elements);
    for (; *codes != 0; ++codes) {
        printf(" %04X", (unsigned)*codes);
    }
    printf("\n");
}

#define PRINT(table) print(#table, table, (unsigned long)(sizeof table / sizeof table[0]))

int main(void) {
    PRINT(title);
    PRINT(ok);
    PRINT(back);
    PRINT(eject);
    return 0;
}
