#pragma once

#include "bitmap/PixelGrid.h"
#include "jobs/font/FontJob.h"
#include "jobs/font/GlyphPatches.h"

#include <string>

// The Glyphs page's --patch file: read as quelmar-font reads it, with the
// cells and the encoding of the page's settings, and written in the form it
// reads, so that the build draws the glyphs the page shows.
class PatchFile {
public:
    explicit PatchFile(const FontSettings &settings);

    // The file's patches; a file not there yet holds none. False, with the
    // program's words for each fault, when it cannot be read or holds a
    // fault.
    bool read(const std::string &path, std::string &why);
    bool has(char16_t character) const { return patches.contains(character); }
    // A patch in place of the one before, where the file holds one; false,
    // with why, when the picture is not the size of its character's cell.
    bool put(char16_t character, const PixelGrid &picture, std::string &why);
    void remove(char16_t character) { patches.erase(character); }
    // The file as it is written: in the strings' encoding, with the C
    // file's line ends.
    std::string bytes() const;

private:
    CellSize cellOfCode(std::uint16_t code) const;

    FontSettings settings;
    GlyphPatches patches;
};
