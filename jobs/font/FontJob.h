#pragma once

#include "glyphs/CellSize.h"
#include "glyphs/Font.h"
#include "jobs/BitmapOutputs.h"
#include "jobs/Diagnostic.h"
#include "jobs/JobInputs.h"
#include "jobs/JobSettings.h"
#include "jobs/StringsFile.h"
#include "jobs/font/GlyphCFile.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>

// What a GB2312 character the font lacks gives in a whole font image.
enum class MissingGlyph { error, blank };

// quelmar-font's work: the glyphs of a text's characters, or of GB2312's.
struct FontSettings {
    TextInputSettings input;
    // GB2312's 7,445 characters instead of a text's.
    bool allGb2312 = false;
    // Characters to draw besides the text's, or in its place where the
    // input's path is empty (jobs/font/CharacterList.h reads them).
    std::u16string characters;
    CFileSettings cFile = named("font");
    std::string font;
    long face = 0;
    int size = 0;
    // The single-byte characters' own font, at the half cell's height.
    std::string halfFont;
    long halfFace = 0;
    // The half font's strike; 0: the half cell's height.
    int halfSize = 0;
    CellSize cell;     // {0, 0}: size x size
    CellSize halfCell; // {0, 0}: size / 2 x size
    Layout layout;
    // Cut a glyph that does not fit its cell, not refuse it.
    bool crop = false;
    MissingGlyph missing = MissingGlyph::error;
    // Glyphs drawn by hand, in place of the font's or for characters it lacks.
    std::string patch;
    GlyphForm form = GlyphForm::index;
    // The records' types; empty: NAME_record and NAME_half_record.
    std::string recordType;
    std::string halfRecordType;
    bool typedefs = true;
    // With allGb2312, `binary` is the font image in GB2312's cell order.
    BitmapOutputs outputs;

    std::string recordTypeOrDefault() const;
    std::string halfRecordTypeOrDefault() const;
};

// What a window keeps between runs of the job: each font read and loaded
// once for its face and size.
class LoadedFonts {
public:
    const Font *find(const std::string &path, long face, int size) const;
    const Font &keep(const std::string &path, long face, int size, Font font);
    void clear() { kept.clear(); }

private:
    std::map<std::tuple<std::string, long, int>, Font> kept;
};

// The glyphs as drawn, double-byte characters' first, each picture unpacked
// from its bytes as it is shown, and the strings they were drawn for: what a
// window shows.
struct DrawnGlyphs {
    std::vector<GlyphArray> arrays;
    std::vector<NamedText> strings;
    // The characters whose glyphs --patch drew, in the arrays' order.
    std::u16string patched;
};

struct FontResult {
    JobMessages messages;
    // Encoded as cFile's settings say, as they are written.
    LaidOutText cFile;
    LaidOutText header;
    std::string binary;
    std::string previewPng;
    // Once the glyphs are drawn.
    std::shared_ptr<const DrawnGlyphs> glyphs;
};

// Stops at the first phase that fails, with every message of that phase.
// Without `fonts`, the fonts are read for this run alone.
FontResult makeGlyphs(const FontSettings &settings, JobInputs &inputs,
                      LoadedFonts *fonts = nullptr);
