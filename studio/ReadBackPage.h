#pragma once

#include "bitmap/Layout.h"
#include "studio/ProgramPage.h"

#include <string>
#include <vector>

class BytesInput;

// One console program's --decode in a window: the bytes of the Bytes page's
// input read back under the layout and size its fields give, the command
// line `PROGRAM --decode FILE ...`.
class ReadBackPage : public ProgramPage {
    Q_OBJECT

public:
    ReadBackPage(std::string program, const std::function<void(CLI::App &)> &describe,
                 const std::vector<OptionGroup> &groups, BytesInput &source,
                 StudioServices &services, QWidget *parent = nullptr);

    // Puts the bytes' editor at the top of this page, the one shown.
    void showSource();
    void setInputFiles(const std::vector<std::string> &files) override;

    // The layout and the size of a glyph's cell or a picture set on the
    // fields, the rest as they are; the page reads the bytes again once.
    void applyLayout(const Layout &layout, int width, int height);
    // The fields of the layout chosen set on another program's page, which
    // makes its bytes so.
    void takeLayoutTo(ProgramPage &page) const;

Q_SIGNALS:
    void takeAsked();

protected:
    BytesInput &bytes() const { return input; }
    std::vector<std::string> inputFiles() const override;
    void showPlace(const JobMessage &message) override;
    QString settingsGroup() const override;
    // Where the file goes among the words: after --decode.
    std::vector<std::string> decodeWords(bool decodeTakesFile) const;
    // The field that gives the cell or the picture's size.
    virtual std::string sizeField() const = 0;
    // The fields another page takes, beside the size.
    virtual std::vector<std::string> layoutFields() const = 0;
    void addTakeButton(const QString &text, const QString &name);

private:
    BytesInput &input;
};
