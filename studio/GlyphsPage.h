#pragma once

#include "studio/ProgramPage.h"

#include <memory>

class GlyphEditor;
class LoadedFonts;
class StringsInput;
struct PixelGrid;

// quelmar-font in a window: the glyphs of the strings file's characters. A
// glyph double-clicked in the display opens in the editor; what the editor
// makes is written to the --patch file, and the page runs again from it.
class GlyphsPage : public ProgramPage {
    Q_OBJECT

public:
    explicit GlyphsPage(StudioServices &services, QWidget *parent = nullptr);

    StringsInput *strings() const { return input; }
    void setInputFiles(const std::vector<std::string> &files) override;
    GlyphEditor *glyphEditor() const { return editor; }

protected:
    std::vector<std::string> inputFiles() const override;
    LiveRunner::Work work(std::vector<std::string> arguments) const override;
    std::string_view filesSetting() const override;
    int readArguments(const std::vector<std::string> &arguments, Console &console) const override;
    bool saveInputs() override;
    void showPlace(const JobMessage &message) override;

private:
    void editGlyphAt(std::size_t picture, QPoint pixel);
    // Writes the glyph's patch to the --patch file, or takes it out of the
    // file where there is no picture; false, said to the user, where the
    // file cannot be read or written, leaving it and the page as they were.
    bool savePatch(char16_t character, const PixelGrid *picture);
    QString suggestedPatchFile() const;

    StringsInput *input = nullptr;
    GlyphEditor *editor = nullptr;
    // Read once, used by one run at a time.
    std::shared_ptr<LoadedFonts> fonts;
};
