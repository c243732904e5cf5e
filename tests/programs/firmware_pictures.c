/* Prints the pictures of the firmware-like project as the firmware's draw
   program should show them, from the PNGs' own pixels read with libpng:
   for each file its name, its size and its rows as # and ., then its mask.
   Each channel is laid over white, (c a + 255 (255 - a) + 127) / 255; a pixel
   is lit where its luminance (299 R + 587 G + 114 B + 500) / 1000 is under
   128, and its mask where its alpha is 128 or more.

   Usage: firmware_pictures NAME=FILE.png... */
#include <png.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static unsigned over_white(unsigned channel, unsigned alpha) {
    return (channel * alpha + 255 * (255 - alpha) + 127) / 255;
}

static int print(const char *name, const char *path) {
    png_image image;
    png_bytep pixels;
    unsigned x, y;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) {
        fprintf(stderr, "%s: %s\n", path, image.message);
        return 0;
    }
    image.format = PNG_FORMAT_RGBA;
    pixels = malloc(PNG_IMAGE_SIZE(image));
    if (pixels == NULL || !png_image_finish_read(&image, NULL, pixels, 0, NULL)) {
        fprintf(stderr, "%s: %s\n", path, image.message);
        free(pixels);
        return 0;
    }
    printf("%s %ux%u\n", name, (unsigned)image.width, (unsigned)image.height);
    for (y = 0; y < image.height; ++y) {
        for (x = 0; x < image.width; ++x) {
            const png_bytep p = pixels + 4 * (y * image.width + x);
            const unsigned luminance =
                (299 * over_white(p[0], p[3]) + 587 * over_white(p[1], p[3]) +
                 114 * over_white(p[2], p[3]) + 500) /
                1000;
            putchar(luminance < 128 ? '#' : '.');
        }
        putchar('\n');
    }
    printf("%s_mask %ux%u\n", name, (unsigned)image.width, (unsigned)image.height);
    for (y = 0; y < image.height; ++y) {
        for (x = 0; x < image.width; ++x) {
            putchar(pixels[4 * (y * image.width + x) + 3] >= 128 ? '#' : '.');
        }
        putchar('\n');
    }
    free(pixels);
    return 1;
}

int main(int argc, char **argv) {
    int i;
    for (i = 1; i < argc; ++i) {
        char *equals = strchr(argv[i], '=');
        if (equals == NULL) {
            fprintf(stderr, "usage: firmware_pictures NAME=FILE.png...\n");
            return 2;
        }
        *equals = '\0';
        if (!print(argv[i], equals + 1)) {
            return 1;
        }
    }
    return 0;
}
