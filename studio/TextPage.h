#pragma once

#include "studio/StringsPage.h"

// quelmar-table in a window: the strings file's code tables.
class TextPage : public StringsPage {
    Q_OBJECT

public:
    explicit TextPage(StudioServices &services, QWidget *parent = nullptr);

protected:
    LiveRunner::Work work(std::vector<std::string> arguments) const override;
    int readArguments(const std::vector<std::string> &arguments, Console &console) const override;
};
