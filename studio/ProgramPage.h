#pragma once

#include "studio/LiveRunner.h"
#include "studio/OptionForm.h"
#include "studio/PageResult.h"

#include <QThreadPool>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

class DisplayView;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QSettings;
class Console;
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
    // The command's words, the program's name first: its options, then its
    // input files, unless the page puts them elsewhere.
    virtual std::vector<std::string> arguments() const;
    QString commandLine() const;
    const PageResult &result() const { return last; }
    // Whether the display shows the newest settings' result.
    bool current() const { return !live.stale(); }

    // Runs the page's job again now.
    void refresh();

    // The files the command names after its options, set anew; a file that
    // cannot be read is told, and left out.
    virtual void setInputFiles(const std::vector<std::string> &files) = 0;
    // Every setting at the program's default, and no inputs: "New".
    void reset();
    // The page's settings and inputs kept for the next start, and read back.
    void remember(QSettings &settings) const;
    void recall(QSettings &settings);

    // The page as a settings file that the program reads with --config: its
    // first line names the program, then every setting not at its default
    // and the inputs, paths relative to the file's folder. False, with the
    // failure told, when it cannot be written.
    bool saveSettings(const QString &path);
    // The same read back: every setting and input from the file, or, when
    // the program refuses the file, the refusal told and the page as it was.
    bool openSettings(const QString &path);
    // The settings file's text for a file at path.
    std::string settingsText(const QString &path) const;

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
    // The setting that names the command's files: input, or image.
    virtual std::string_view filesSetting() const = 0;
    // Reads the words as the program does, and runs nothing: its exit status,
    // what it says on the console.
    virtual int readArguments(const std::vector<std::string> &arguments,
                              Console &console) const = 0;
    // Before the settings are saved: inputs held only in the window saved
    // to files, or false when the user would not.
    virtual bool saveInputs() { return true; }
    // A message clicked in the list: select its place.
    virtual void showPlace(const JobMessage &message);
    StudioServices &desktop() const { return desktopServices; }
    // Where remember() keeps the page's state: the program's name, unless
    // two pages run one program.
    virtual QString settingsGroup() const;
    // For a program that makes no pictures: the C file comes first.
    void leaveOutDisplay();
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
    // The options whose values are files.
    std::set<std::string> fileOptions;
    StudioServices &desktopServices;
    LiveRunner live;
    PageResult last;
    OptionForm *optionForm = nullptr;
    QVBoxLayout *inputColumn = nullptr;
    QWidget *displayTab = nullptr;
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
