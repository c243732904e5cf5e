#pragma once

#include "bitmap/Layout.h"
#include "bitmap/LayoutGuess.h"
#include "studio/ProgramPage.h"

#include <QImage>
#include <QStringList>

#include <string>
#include <vector>

class BytesInput;

// The likeliest layouts of the bytes, best first, as --guess-layout ranks
// them: each as the options that would write it, the first few drawn, or the
// program's words where none fits.
struct RankedLayouts {
    std::vector<LayoutReading> readings;
    QStringList lines;
    QImage sheet;
    QStringList messages;
};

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
    // The program's --guess-layout on the bytes, at the size the fields give
    // where they give one: the work, run off the window's thread, holding
    // copies only.
    virtual std::function<RankedLayouts()> rankingWork() const = 0;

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
    // PROGRAM --guess-layout FILE and those of the fields that are given.
    std::vector<std::string> guessWords(const std::vector<std::string> &fields) const;
    // What a guess said, as the page shows it.
    static void takeGuess(RankedLayouts &ranked, std::string_view program,
                          const std::vector<LayoutReading> &readings, const std::string &lines,
                          const std::string &sheet, const std::vector<JobMessage> &messages,
                          const std::string &usage);

private:
    BytesInput &input;
};
