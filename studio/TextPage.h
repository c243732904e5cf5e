#pragma once

#include "studio/ProgramPage.h"

class StringsInput;

// quelmar-table in a window: the strings file's code tables.
class TextPage : public ProgramPage {
    Q_OBJECT

public:
    explicit TextPage(StudioServices &services, QWidget *parent = nullptr);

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
};
