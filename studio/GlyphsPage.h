#pragma once

#include "studio/ProgramPage.h"

#include <memory>

class LoadedFonts;
class StringsInput;

// quelmar-font in a window: the glyphs of the strings file's characters.
class GlyphsPage : public ProgramPage {
    Q_OBJECT

public:
    explicit GlyphsPage(StudioServices &services, QWidget *parent = nullptr);

    StringsInput *strings() const { return input; }
    void setInputFiles(const std::vector<std::string> &files) override;

protected:
    std::vector<std::string> inputFiles() const override;
    LiveRunner::Work work(std::vector<std::string> arguments) const override;
    std::string_view filesSetting() const override;
    int readArguments(const std::vector<std::string> &arguments, Console &console) const override;
    bool saveInputs() override;
    void showPlace(const JobMessage &message) override;

private:
    StringsInput *input = nullptr;
    // Read once, used by one run at a time.
    std::shared_ptr<LoadedFonts> fonts;
};
