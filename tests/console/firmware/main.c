/* Prints the codes of the tables that quelmar-table made from lcd_strings.txt. */
#include <stdio.h>

extern const unsigned short title[];
extern const unsigned short ok[];
extern const unsigned short back[];

static void print(const char *name, const unsigned short *codes) {
    printf("%s:", name);
    for (; *codes != 0; ++codes) {
        printf(" %04X", (unsigned)*codes);
    }
    printf("\n");
}

int main(void) {
    print("title", title);
    print("ok", ok);
    print("back", back);
    return 0;
}
