#pragma once

#include "studio/ReadBackPage.h"

// quelmar-image --decode in a window: picture arrays read back, shown as
// the preview draws them, on the display's edge where --display sets it.
class PictureBytesPage : public ReadBackPage {
    Q_OBJECT

public:
    PictureBytesPage(BytesInput &source, StudioServices &services, QWidget *parent = nullptr);

    std::vector<std::string> arguments() const override;
    std::function<RankedLayouts()> rankingWork() const override;

protected:
    LiveRunner::Work work(std::vector<std::string> arguments) const override;
    std::string_view filesSetting() const override;
    int readArguments(const std::vector<std::string> &arguments, Console &console) const override;
    std::string sizeField() const override { return "size"; }
    std::vector<std::string> layoutFields() const override;
};
