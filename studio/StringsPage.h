#pragma once

#include "studio/ProgramPage.h"

class StringsInput;

// A page whose program reads a strings file: the strings editor above the
// options, opened and saved in the encoding --from names, the file named in
// the command line and the settings file as `input`, and a message about the
// strings selecting its place in the editor.
class StringsPage : public ProgramPage {
    Q_OBJECT

public:
    StringsPage(std::string program, const std::function<void(CLI::App &)> &describe,
                const std::vector<OptionGroup> &groups, StudioServices &services,
                QWidget *parent = nullptr);

    StringsInput *strings() const { return input; }
    void setInputFiles(const std::vector<std::string> &files) override;

protected:
    std::vector<std::string> inputFiles() const override;
    std::string_view filesSetting() const override;
    bool saveInputs() override;
    void showPlace(const JobMessage &message) override;
    // Whether the strings are read as GBK.
    bool readsGbk() const;

private:
    StringsInput *input = nullptr;
};
