#pragma once

#include "studio/StringsPage.h"

#include <memory>

class GlyphEditor;
class LoadedFonts;
struct PixelGrid;

// quelmar-font in a window: the glyphs of the strings file's characters. A
// glyph double-clicked in the display opens in the editor; what the editor
// makes is written to the --patch file, and the page runs again from it.
class GlyphsPage : public StringsPage {
    Q_OBJECT

public:
    explicit GlyphsPage(StudioServices &services, QWidget *parent = nullptr);

    GlyphEditor *glyphEditor() const { return editor; }

protected:
    std::vector<std::string> inputFiles() const override;
    LiveRunner::Work work(std::vector<std::string> arguments) const override;
    int readArguments(const std::vector<std::string> &arguments, Console &console) const override;

private:
    void editGlyphAt(std::size_t picture, QPoint pixel);
    // Writes the glyph's patch to the --patch file, or takes it out of the
    // file where there is no picture; false, said to the user, where the
    // file cannot be read or written, leaving it and the page as they were.
    bool savePatch(char16_t character, const PixelGrid *picture);
    QString suggestedPatchFile() const;

    GlyphEditor *editor = nullptr;
    // Read once, used by one run at a time.
    std::shared_ptr<LoadedFonts> fonts;
};
