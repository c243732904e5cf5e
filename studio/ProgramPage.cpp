/*
 * Builds the window side of a program: a form made from its command line options, the tabs that
 * show its output, and the way settings are kept. A change in the form or inputs leads to refresh,
 * which submits work to the live runner; its finished result comes back to showResult, which all
 * the views are filled from. The last result is kept for the copy and save buttons and for tabs
 * opened later. Long texts are laid out on a thread pool, with a generation number telling which
 * layouts are still wanted.
 */
#include "studio/ProgramPage.h"

#include "console/CommonOptions.h"
#include "console/Messages.h"
#include "console/SettingsFile.h"
#include "jobs/Paths.h"
#include "studio/CommandWords.h"
#include "studio/DisplayView.h"
#include "studio/MemoryConsole.h"
#include "studio/PageRuns.h"
#include "studio/StudioServices.h"
#include "studio/Utf8Strings.h"

#include <CLI/CLI.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Its name is English in every language, and says what it acts on.
QPushButton *button(const QString &text, const QString &name, QWidget *parent) {
    auto *made = new QPushButton(text, parent);
    made->setObjectName(name);
    made->setAccessibleName(name);
    return made;
}

} // namespace

ProgramPage::ProgramPage(std::string program, const std::function<void(CLI::App &)> &describe,
                         const std::vector<OptionGroup> &groups, StudioServices &services,
                         QWidget *parent)
    : QWidget(parent), programName(std::move(program)), desktopServices(services) {
    // The description of the options lives only as long as this constructor; it serves to fill
    // fileOptions and to make the form.
    CLI::App app;
    describe(app);
    for (CLI::Option *option : app.get_options()) {
        if (namesAFile(*option) && !option->get_lnames().empty()) {
            // Kept by the first long name, the name settingsText and openSettings look up to
            // decide whether a value is a path to convert.
            fileOptions.insert(option->get_lnames().front());
        }
    }

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    auto *pageLayout = new QVBoxLayout(this);
    pageLayout->addWidget(splitter);

    auto *left = new QWidget(splitter);
    inputColumn = new QVBoxLayout(left);
    optionForm = new OptionForm(app, groups, left);
    optionForm->setObjectName(QStringLiteral("optionForm"));
    auto *scroll = new QScrollArea(splitter);
    scroll->setObjectName(QStringLiteral("settings"));
    scroll->setAccessibleName(QStringLiteral("settings"));
    scroll->setWidgetResizable(true);
    auto *leftColumn = new QWidget(scroll);
    auto *leftLayout = new QVBoxLayout(leftColumn);
    // Adding both to this layout makes them children of leftColumn, so left leaves the splitter it
    // was made in, and inputs and options scroll together.
    leftLayout->addWidget(left);
    leftLayout->addWidget(optionForm);
    scroll->setWidget(leftColumn);
    splitter->addWidget(scroll);

    auto *right = new QWidget(splitter);
    auto *rightLayout = new QVBoxLayout(right);
    tabs = new QTabWidget(right);
    tabs->setObjectName(QStringLiteral("outputs"));
    tabs->tabBar()->setObjectName(QStringLiteral("output tabs"));
    tabs->tabBar()->setAccessibleName(QStringLiteral("outputs"));

    auto *displayPage = new QWidget(tabs);
    // Remembered so that leaveOutDisplay can find the tab again.
    displayTab = displayPage;
    auto *displayLayout = new QVBoxLayout(displayPage);
    auto *controls = new QHBoxLayout;
    zoom = new QSpinBox(displayPage);
    zoom->setObjectName(QStringLiteral("zoom"));
    zoom->setAccessibleName(QStringLiteral("zoom"));
    zoom->setRange(1, DisplayView::kLargestZoom);
    zoom->setSuffix(QStringLiteral("x"));
    zoom->setValue(4);
    auto *play = button(tr("Play"), QStringLiteral("play"), displayPage);
    play->setCheckable(true);
    auto *back = button(tr("Previous frame"), QStringLiteral("previous frame"), displayPage);
    auto *next = button(tr("Next frame"), QStringLiteral("next frame"), displayPage);
    staleLabel = new QLabel(tr("Not the current settings' result yet"), displayPage);
    staleLabel->setObjectName(QStringLiteral("stale"));
    // Its place is kept while it is hidden: the display does not move, nor is
    // it laid out again, whenever a run starts or ends.
    QSizePolicy keptPlace = staleLabel->sizePolicy();
    keptPlace.setRetainSizeWhenHidden(true);
    staleLabel->setSizePolicy(keptPlace);
    staleLabel->setVisible(false);
    controls->addWidget(new QLabel(tr("Zoom"), displayPage));
    controls->addWidget(zoom);
    controls->addWidget(play);
    controls->addWidget(back);
    controls->addWidget(next);
    controls->addWidget(staleLabel);
    controls->addStretch();
    displayLayout->addLayout(controls);
    auto *displayScroll = new QScrollArea(displayPage);
    displayScroll->setObjectName(QStringLiteral("display area"));
    displayScroll->setAccessibleName(QStringLiteral("display area"));
    view = new DisplayView(displayScroll);
    view->setObjectName(QStringLiteral("display"));
    view->setAccessibleName(QStringLiteral("display"));
    displayScroll->setWidget(view);
    displayLayout->addWidget(displayScroll, 1);
    hoverLabel = new QLabel(displayPage);
    hoverLabel->setObjectName(QStringLiteral("under the mouse"));
    displayLayout->addWidget(hoverLabel);
    tabs->tabBar()->setAccessibleTabName(tabs->addTab(displayPage, tr("Display")),
                                         QStringLiteral("Display"));

    // Makes one text tab. The member pointer says which output of a result it stands for, so the
    // buttons read the last result at the moment of the click, not the one there when the tab was
    // made.
    const auto textTab = [this](const QString &title, const QString &accessible,
                                QPlainTextEdit *&text, std::string PageResult::*file) {
        auto *tab = new QWidget(tabs);
        auto *column = new QVBoxLayout(tab);
        // The editor must stay a direct child of its tab: fillShownText compares its parent with
        // the current tab to see whether it is visible.
        text = new QPlainTextEdit(tab);
        text->setReadOnly(true);
        text->setLineWrapMode(QPlainTextEdit::NoWrap);
        text->setObjectName(accessible);
        text->setAccessibleName(accessible);
        column->addWidget(text, 1);
        auto *row = new QHBoxLayout;
        auto *copy = button(tr("Copy"), QStringLiteral("copy ") + accessible, tab);
        auto *save = button(tr("Save..."), QStringLiteral("save ") + accessible, tab);
        row->addWidget(copy);
        row->addWidget(save);
        row->addStretch();
        column->addLayout(row);
        connect(copy, &QPushButton::clicked, this,
                [this, file] { desktopServices.copy(page_runs::textOf(last.*file, last.gbk)); });
        // Copying decodes the bytes to text, but saving writes them unchanged, so a GBK file stays
        // GBK.
        connect(save, &QPushButton::clicked, this,
                [this, title, file] { saveText(last.*file, title, QString()); });
        tabs->tabBar()->setAccessibleTabName(tabs->addTab(tab, title), accessible);
    };
    textTab(tr("C file"), QStringLiteral("C file"), cFileText, &PageResult::cFile);
    textTab(tr("Header"), QStringLiteral("header"), headerText, &PageResult::header);
    rightLayout->addWidget(tabs, 1);

    auto *commandRow = new QHBoxLayout;
    command = new QLineEdit(right);
    command->setReadOnly(true);
    command->setObjectName(QStringLiteral("command line"));
    command->setAccessibleName(QStringLiteral("command line"));
    auto *copyCommand = button(tr("Copy command"), QStringLiteral("copy command line"), right);
    commandRow->addWidget(command, 1);
    commandRow->addWidget(copyCommand);
    rightLayout->addLayout(commandRow);
    messageList = new QListWidget(right);
    messageList->setObjectName(QStringLiteral("messages"));
    messageList->setAccessibleName(QStringLiteral("messages"));
    messageList->setMaximumHeight(120);
    rightLayout->addWidget(messageList);
    splitter->addWidget(right);
    // Index 1 is the output side, which takes the extra room when the window widens.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({420, 780});

    // Connected once everything is built. QTabWidget reports a change of tab when its first tab is
    // added, and at that time the editors that fillShownText needs were not there yet.
    connect(optionForm, &OptionForm::changed, this, &ProgramPage::refresh);
    connect(&live, &LiveRunner::finished, this, &ProgramPage::showResult);
    connect(&live, &LiveRunner::staleChanged, this, &ProgramPage::showStale);
    connect(tabs, &QTabWidget::currentChanged, this, &ProgramPage::fillShownText);
    connect(zoom, &QSpinBox::valueChanged, view, &DisplayView::setZoom);
    connect(play, &QPushButton::toggled, view, &DisplayView::setPlaying);
    connect(back, &QPushButton::clicked, view, [this] { view->step(-1); });
    connect(next, &QPushButton::clicked, view, [this] { view->step(1); });
    connect(view, &DisplayView::hovered, hoverLabel, &QLabel::setText);
    connect(copyCommand, &QPushButton::clicked, this,
            [this] { desktopServices.copy(command->text()); });
    // A message chosen by the keys, or clicked, even again once the cursor
    // has moved on.
    const auto showPlaceOf = [this](int row) {
        // A usage error takes row 0 and pushes the messages down by one, so row 1 is then message
        // 0. The usage row itself, and the -1 of no row, fall out below.
        const int at = row - (last.usage.isEmpty() ? 0 : 1);
        if (at >= 0 && std::size_t(at) < last.messages.size()) {
            showPlace(last.messages[std::size_t(at)]);
        }
    };
    connect(messageList, &QListWidget::currentRowChanged, this, showPlaceOf);
    connect(messageList, &QListWidget::itemClicked, this,
            [this, showPlaceOf](QListWidgetItem *item) { showPlaceOf(messageList->row(item)); });
}

std::vector<std::string> ProgramPage::arguments() const {
    return commandWords(programName, optionForm->values(), inputFiles());
}

QString ProgramPage::commandLine() const {
    return qtString(shellCommand(arguments()));
}

void ProgramPage::refresh() {
    command->setText(commandLine());
    // The same options give the command shown and the run. Both calls go to virtual methods that a
    // derived page overrides, so refresh must not be called from this constructor.
    live.submit(work(arguments()));
}

void ProgramPage::reset() {
    {
        // The form stays quiet while it is emptied. Otherwise its change would submit a run with
        // the new options and the old inputs.
        const QSignalBlocker quiet(optionForm);
        optionForm->setValues({});
    }
    setInputFiles({});
    refresh();
}

void ProgramPage::remember(QSettings &settings) const {
    settings.beginGroup(settingsGroup());
    QStringList given;
    for (const OptionValue &option : optionForm->values()) {
        // An entry is name=value, and a flag is its name with nothing after the sign. Whether it
        // is a flag is not stored; recall asks the form.
        given.push_back(qtString(option.name) + QLatin1Char('=') +
                        (option.flag ? QString() : qtString(option.value)));
    }
    settings.setValue(QStringLiteral("options"), given);
    QStringList files;
    // Only files there are: unsaved strings are not a file yet.
    for (const std::string &file : inputFiles()) {
        if (QFileInfo::exists(qtString(file))) {
            files.push_back(qtString(file));
        }
    }
    settings.setValue(QStringLiteral("inputs"), files);
    settings.endGroup();
}

void ProgramPage::recall(QSettings &settings) {
    settings.beginGroup(settingsGroup());
    std::vector<OptionValue> given;
    for (const QString &entry : settings.value(QStringLiteral("options")).toStringList()) {
        const qsizetype split = entry.indexOf(QLatin1Char('='));
        // The first sign splits the entry, so a value may hold further ones: "name=a=b" gives
        // "a=b". Entries without a sign or without a name are skipped.
        if (split <= 0) {
            continue;
        }
        const QByteArray key = entry.left(split).toUtf8();
        const QByteArray value = entry.mid(split + 1).toUtf8();
        given.push_back({key.toStdString(), value.toStdString(), false});
    }
    std::vector<std::string> files;
    for (const QString &file : settings.value(QStringLiteral("inputs")).toStringList()) {
        files.push_back(file.toUtf8().toStdString());
    }
    settings.endGroup();
    // A flag comes back as one with no value; an option no field takes any
    // more (a newer program's) is dropped.
    std::vector<OptionValue> known;
    for (OptionValue &option : given) {
        if (optionForm->hasField(option.name)) {
            option.flag = optionForm->isFlag(option.name);
            known.push_back(std::move(option));
        }
    }
    {
        // Quiet for the same reason as in reset: options and inputs are both in place before the
        // one run at the end.
        const QSignalBlocker quiet(optionForm);
        optionForm->setValues(known);
    }
    setInputFiles(files);
    refresh();
}

void ProgramPage::showStale(bool stale) {
    staleLabel->setVisible(stale);
}

void ProgramPage::showResult(const PageResult &result) {
    // Set before anything else, since fillShownText and the message rows read the last result and
    // not the argument.
    last = result;
    optionForm->clearErrors();
    if (!result.usageOption.empty()) {
        optionForm->showError(result.usageOption, result.usage);
    }
    view->showPictures(result.pictures);
    view->setEdge(result.edgeWidth, result.edgeHeight);
    // From here on, layouts begun for earlier results are out of date. This must come before
    // fillShownText, which hands the new number to the layouts it starts.
    ++shownGeneration;
    // Both texts need filling again, but only the tab in view is filled now; the other waits until
    // it is opened.
    cFileFilled = false;
    headerFilled = false;
    fillShownText();
    messageList->clear();
    if (!result.usage.isEmpty()) {
        // The usage line has to come first, as the choice of a message counts on it being row 0.
        messageList->addItem(result.usage);
    }
    for (const JobMessage &message : result.messages) {
        messageList->addItem(qtString(messages::located(programName, message)).trimmed());
    }
    Q_EMIT resultShown();
}

ProgramPage::~ProgramPage() {
    // A text still being laid out is for no result now: it is dropped.
    ++shownGeneration;
    // The pool's work uses this page and its editors, so none of it may still be running when they
    // are destroyed.
    textLayout.waitForDone();
    // The finished layouts may have calls to takeText waiting in the queue. They are delivered
    // now, find their generation out of date and delete their documents; simply discarding the
    // calls would leak them.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void ProgramPage::fillShownText() {
    QWidget *shown = tabs->currentWidget();
    const auto fill = [this, shown](QPlainTextEdit *text, bool &filled, const std::string &bytes) {
        // A hidden tab costs nothing until it is opened, and a filled one is not laid out again
        // when the user comes back to it.
        if (filled || shown != text->parentWidget()) {
            return;
        }
        // Set when the layout starts, not when it ends, so that switching tabs back and forth
        // meanwhile does not start a second one.
        filled = true;
        // The text is laid out in a document of its own off the window's
        // thread: a C file of every GB2312 glyph held the window 200 ms.
        textLayout.start([this, text, generation = shownGeneration, bytes, gbk = last.gbk,
                          font = text->font(), window = thread()] {
            // Made without a parent, as its future parent lives in another thread. It belongs to
            // the queued call until takeText hands it to the editor or deletes it.
            auto *document = new QTextDocument;
            document->setDefaultFont(font);
            // As the editor lays it out, so that it is not laid out again.
            QTextOption unwrapped = document->defaultTextOption();
            unwrapped.setWrapMode(QTextOption::NoWrap);
            document->setDefaultTextOption(unwrapped);
            document->setDocumentLayout(new QPlainTextDocumentLayout(document));
            document->setPlainText(page_runs::textOf(bytes, gbk));
            // Makes each line's layout here, which the editor only clears.
            for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
                block.layout();
            }
            // Qt lets an object be pushed only from the thread it lives in, so the worker gives
            // the document over itself, as its last use of it.
            document->moveToThread(window);
            // Queued, because the editor may only be touched in the window's thread.
            QMetaObject::invokeMethod(
                this, [this, text, generation, document] { takeText(text, generation, document); },
                Qt::QueuedConnection);
        });
    };
    fill(cFileText, cFileFilled, last.cFile);
    fill(headerText, headerFilled, last.header);
}

void ProgramPage::takeText(QPlainTextEdit *text, std::uint64_t generation,
                           QTextDocument *document) {
    // A newer result has been shown since this layout began. Deleting the document here is in
    // order, as it has been moved to this thread.
    if (generation != shownGeneration) {
        delete document;
        return;
    }
    // The editor deletes the document it made itself; one given earlier is
    // the page's to delete.
    QTextDocument *given = text->document()->parent() == text ? text->document() : nullptr;
    // The parent does two things: it frees the document with the editor, and it marks it as one
    // given by the page, which the next call looks for.
    document->setParent(text);
    text->setDocument(document);
    if (given != nullptr) {
        // Deleting it takes as long as laying it out did.
        given->setParent(nullptr);
        // An object with a parent cannot be moved, hence the step before. Tied to no thread, the
        // document can then be deleted by a worker.
        given->moveToThread(nullptr);
        textLayout.start([given] { delete given; });
    }
}

void ProgramPage::showPlace(const JobMessage &) {}

QString ProgramPage::settingsGroup() const {
    // Both remember and recall open this group, so what one writes the other finds.
    return QString::fromStdString(programName);
}

void ProgramPage::leaveOutDisplay() {
    // removeTab takes the page out of the tabs without deleting it, so the view and labels on it
    // can still be used by showResult.
    tabs->removeTab(tabs->indexOf(displayTab));
}

void ProgramPage::saveText(const std::string &text, const QString &title,
                           const QString &suggested) {
    const QString path = desktopServices.fileToSave(title, suggested, QString());
    // No name was chosen, so nothing is written.
    if (path.isEmpty()) {
        return;
    }
    writeWhole(desktopServices, path, text);
}

namespace {

// A file's path as the settings file in `folder` names it.
std::string relativePath(const QDir &folder, const std::string &path) {
    // Neither an empty value nor "-" is a file's path, so they are left as they are.
    if (path.empty() || path == "-") {
        return path;
    }
    // In the folder /work/font, the file /work/pics/a.png becomes ../pics/a.png. Forward slashes
    // are written on every platform.
    const QString relative = QDir::fromNativeSeparators(
        folder.relativeFilePath(QFileInfo(qtString(path)).absoluteFilePath()));
    // On another drive there is no way from the folder: the path as given.
    return paths::isAbsolute(utf8String(relative)) ? path : utf8String(relative);
}

} // namespace

// Paths are written relative to the folder of the settings file, so that it can be moved together
// with the files it names. The inputs follow the options, each under the name given by
// filesSetting.
std::string ProgramPage::settingsText(const QString &path) const {
    const QDir folder = QFileInfo(path).absoluteDir();
    std::vector<Setting> settings;
    for (const OptionValue &option : optionForm->values()) {
        settings.push_back({option.name, fileOptions.contains(option.name)
                                             ? relativePath(folder, option.value)
                                             : option.value});
    }
    for (const std::string &file : inputFiles()) {
        settings.push_back({std::string(filesSetting()), relativePath(folder, file)});
    }
    return settingsFileText(programName, settings);
}

bool ProgramPage::saveSettings(const QString &path) {
    // The inputs are saved first, because the settings name them by path; if that fails, no
    // settings file is written.
    if (!saveInputs()) {
        return false;
    }
    return writeWhole(desktopServices, path, settingsText(path));
}

bool ProgramPage::openSettings(const QString &path) {
    // The program itself judges the file first, in its own words.
    MemoryConsole console;
    // Nothing on the page changes until the whole file has been accepted, so each early return
    // below leaves the options and inputs as they were.
    if (readArguments({programName, "--config", utf8String(path)}, console) != 0) {
        desktopServices.tell(qtString(console.errors).trimmed());
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        desktopServices.tell(tr("%1: cannot read: %2").arg(path, file.errorString()));
        return false;
    }
    const QByteArray bytes = file.readAll();
    const SettingsRead read =
        readSettings(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    // As the program reads it: from the settings file's folder.
    const std::string settingsPath = utf8String(path);
    // The reverse of relativePath: beside /work/font/a.cfg, the value ../pics/a.png becomes
    // /work/pics/a.png, with the dots cleaned away.
    const auto fromFolder = [&settingsPath](const std::string &value) {
        if (value.empty() || value == "-" || paths::isAbsolute(value)) {
            return value;
        }
        return utf8String(QDir::cleanPath(qtString(paths::besideFile(settingsPath, value))));
    };
    std::vector<OptionValue> given;
    std::vector<std::string> files;
    for (const ReadSetting &entry : read.settings) {
        const Setting &setting = entry.setting;
        // Looked for before the form's fields, since inputs are not an option of the form. The
        // name may come many times, and the order of the files is kept.
        if (setting.name == filesSetting()) {
            files.push_back(fromFolder(setting.value));
            continue;
        }
        // The program may know an option that the page has no field for. Opening stops here,
        // unlike recall, which drops the option: otherwise the page would run with other settings
        // than the file's.
        if (!optionForm->hasField(setting.name)) {
            desktopServices.tell(tr("%1:%2: the page has no field for '%3'")
                                     .arg(path)
                                     .arg(entry.line)
                                     .arg(qtString(setting.name)));
            return false;
        }
        const bool flag = optionForm->isFlag(setting.name);
        given.push_back(
            {setting.name,
             fileOptions.contains(setting.name) ? fromFolder(setting.value) : setting.value, flag});
    }
    {
        // The form is kept quiet until the inputs are set too, so that no run mixes the file's
        // options with the earlier inputs.
        const QSignalBlocker quiet(optionForm);
        optionForm->setValues(given);
    }
    setInputFiles(files);
    refresh();
    return true;
}
