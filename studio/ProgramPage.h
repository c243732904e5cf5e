#pragma once

#include "studio/LiveRunner.h"
#include "studio/OptionForm.h"
#include "studio/PageResult.h"

#include <QThreadPool>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class DisplayView;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QSpinBox;
class QTabWidget;
class QTextDocument;
class QVBoxLayout;
class StudioServices;

namespace CLI {
class App;
} // namespace CLI

// A page of the studio: one console program in a window. Its inputColumn and
// optionForm on the left; on the right the display, the C file and the header
// as the program would write them, the command line that writes exactly
// them, and the messages. Every change runs the program's job again, off
// the window's thread (LiveRunner).
//
// Data flow: inputColumn and fields -> command words -> the program's own
// option parsing -> its job -> PageResult -> display, texts, messages.
class ProgramPage : public QWidget {
    Q_OBJECT

public:
    ProgramPage(std::string program, const std::function<void(CLI::App &)> &describe,
                const std::vector<OptionGroup> &groups, StudioServices &services,
                QWidget *parent = nullptr);
    ~ProgramPage() override;

    const std::string &program() const { return programName; }
    OptionForm *form() const { return optionForm; }
    DisplayView *display() const { return view; }
    LiveRunner &runner() { return live; }
    // The command's words, the program's name first.
    std::vector<std::string> arguments() const;
    QString commandLine() const;
    const PageResult &result() const { return last; }
    // Whether the display shows the newest settings' result.
    bool current() const { return !live.stale(); }

    // Runs the page's job again now.
    void refresh();

Q_SIGNALS:
    void resultShown();

protected:
    // Where a page puts its inputColumn, above the optionForm.
    QVBoxLayout *inputsLayout() const { return inputColumn; }
    // The files the command names after its optionForm.
    virtual std::vector<std::string> inputFiles() const = 0;
    // The job for the command's words, run off the window's thread: it may
    // hold copies only, never the page.
    virtual LiveRunner::Work work(std::vector<std::string> arguments) const = 0;
    // A message clicked in the list: select its place.
    virtual void showPlace(const JobMessage &message);
    StudioServices &desktop() const { return desktopServices; }
    // A change of an input: the job runs again.
    void inputsChanged() { refresh(); }

private:
    void showResult(const PageResult &result);
    void showStale(bool stale);
    // Lays out the C file or the header once its tab is shown: a large file
    // costs the window its time only when it is looked at.
    void fillShownText();
    void takeText(QPlainTextEdit *text, std::uint64_t generation, QTextDocument *document);
    void saveText(const std::string &text, const QString &title, const QString &suggested);

    std::string programName;
    StudioServices &desktopServices;
    LiveRunner live;
    PageResult last;
    OptionForm *optionForm = nullptr;
    QVBoxLayout *inputColumn = nullptr;
    DisplayView *view = nullptr;
    QSpinBox *zoom = nullptr;
    QLabel *staleLabel = nullptr;
    QLabel *hoverLabel = nullptr;
    QTabWidget *tabs = nullptr;
    QPlainTextEdit *cFileText = nullptr;
    QPlainTextEdit *headerText = nullptr;
    bool cFileFilled = false;
    bool headerFilled = false;
    // Counts the results shown: a text laid out for an older one is dropped.
    std::uint64_t shownGeneration = 0;
    QThreadPool textLayout;
    QLineEdit *command = nullptr;
    QListWidget *messageList = nullptr;
};
