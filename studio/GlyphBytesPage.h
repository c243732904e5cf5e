#pragma once

#include "studio/ReadBackPage.h"

// quelmar-font --decode in a window: glyph arrays read back, each glyph
// in a sheet of 16 a line, the patches --decode writes in the C file's tab.
class GlyphBytesPage : public ReadBackPage {
    Q_OBJECT

public:
    GlyphBytesPage(BytesInput &source, StudioServices &services, QWidget *parent = nullptr);

    std::vector<std::string> arguments() const override;
    std::function<RankedLayouts()> rankingWork() const override;

protected:
    LiveRunner::Work work(std::vector<std::string> arguments) const override;
    std::string_view filesSetting() const override;
    int readArguments(const std::vector<std::string> &arguments, Console &console) const override;
    std::string sizeField() const override { return "cell"; }
    std::vector<std::string> layoutFields() const override;
};
