#include "studio/ProgramPage.h"

#include "console/CommonOptions.h"
#include "console/Messages.h"
#include "console/SettingsFile.h"
#include "studio/CommandWords.h"
#include "studio/DisplayView.h"
#include "studio/MemoryConsole.h"
#include "studio/PageRuns.h"
#include "studio/StudioServices.h"

#include <CLI/CLI.hpp>

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString fromUtf8(const std::string &text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QPushButton *button(const QString &text, QWidget *parent) {
    auto *made = new QPushButton(text, parent);
    made->setObjectName(text);
    made->setAccessibleName(text);
    return made;
}

} // namespace

ProgramPage::ProgramPage(std::string program, const std::function<void(CLI::App &)> &describe,
                         const std::vector<OptionGroup> &groups, StudioServices &services,
                         QWidget *parent)
    : QWidget(parent), programName(std::move(program)), desktopServices(services) {
    CLI::App app;
    describe(app);
    for (CLI::Option *option : app.get_options()) {
        if (namesAFile(*option) && !option->get_lnames().empty()) {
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
    scroll->setWidgetResizable(true);
    auto *leftColumn = new QWidget(scroll);
    auto *leftLayout = new QVBoxLayout(leftColumn);
    leftLayout->addWidget(left);
    leftLayout->addWidget(optionForm);
    scroll->setWidget(leftColumn);
    splitter->addWidget(scroll);

    auto *right = new QWidget(splitter);
    auto *rightLayout = new QVBoxLayout(right);
    tabs = new QTabWidget(right);
    tabs->setObjectName(QStringLiteral("outputs"));

    auto *displayPage = new QWidget(tabs);
    displayTab = displayPage;
    auto *displayLayout = new QVBoxLayout(displayPage);
    auto *controls = new QHBoxLayout;
    zoom = new QSpinBox(displayPage);
    zoom->setObjectName(QStringLiteral("zoom"));
    zoom->setAccessibleName(QStringLiteral("zoom"));
    zoom->setRange(1, DisplayView::kLargestZoom);
    zoom->setSuffix(QStringLiteral("x"));
    zoom->setValue(4);
    auto *play = button(tr("Play"), displayPage);
    play->setCheckable(true);
    auto *back = button(tr("Previous frame"), displayPage);
    auto *next = button(tr("Next frame"), displayPage);
    staleLabel = new QLabel(tr("Not the current settings' result yet"), displayPage);
    staleLabel->setObjectName(QStringLiteral("stale"));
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
    view = new DisplayView(displayScroll);
    view->setObjectName(QStringLiteral("display"));
    view->setAccessibleName(QStringLiteral("display"));
    displayScroll->setWidget(view);
    displayLayout->addWidget(displayScroll, 1);
    hoverLabel = new QLabel(displayPage);
    hoverLabel->setObjectName(QStringLiteral("under the mouse"));
    displayLayout->addWidget(hoverLabel);
    tabs->addTab(displayPage, tr("Display"));

    const auto textTab = [this](const QString &title, const QString &accessible,
                                QPlainTextEdit *&text, std::string PageResult::*file) {
        auto *tab = new QWidget(tabs);
        auto *column = new QVBoxLayout(tab);
        text = new QPlainTextEdit(tab);
        text->setReadOnly(true);
        text->setLineWrapMode(QPlainTextEdit::NoWrap);
        text->setObjectName(accessible);
        text->setAccessibleName(accessible);
        column->addWidget(text, 1);
        auto *row = new QHBoxLayout;
        auto *copy = button(tr("Copy"), tab);
        auto *save = button(tr("Save..."), tab);
        row->addWidget(copy);
        row->addWidget(save);
        row->addStretch();
        column->addLayout(row);
        connect(copy, &QPushButton::clicked, this,
                [this, text] { desktopServices.copy(text->toPlainText()); });
        connect(save, &QPushButton::clicked, this,
                [this, title, file] { saveText(last.*file, title, QString()); });
        tabs->addTab(tab, title);
    };
    textTab(tr("C file"), QStringLiteral("C file"), cFileText, &PageResult::cFile);
    textTab(tr("Header"), QStringLiteral("header"), headerText, &PageResult::header);
    rightLayout->addWidget(tabs, 1);

    auto *commandRow = new QHBoxLayout;
    command = new QLineEdit(right);
    command->setReadOnly(true);
    command->setObjectName(QStringLiteral("command line"));
    command->setAccessibleName(QStringLiteral("command line"));
    auto *copyCommand = button(tr("Copy command"), right);
    commandRow->addWidget(command, 1);
    commandRow->addWidget(copyCommand);
    rightLayout->addLayout(commandRow);
    messageList = new QListWidget(right);
    messageList->setObjectName(QStringLiteral("messages"));
    messageList->setAccessibleName(QStringLiteral("messages"));
    messageList->setMaximumHeight(120);
    rightLayout->addWidget(messageList);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({420, 780});

    connect(optionForm, &OptionForm::changed, this, &ProgramPage::refresh);
    connect(&live, &LiveRunner::finished, this, &ProgramPage::showResult);
    connect(&live, &LiveRunner::staleChanged, this, &ProgramPage::showStale);
    connect(zoom, &QSpinBox::valueChanged, view, &DisplayView::setZoom);
    connect(play, &QPushButton::toggled, view, &DisplayView::setPlaying);
    connect(back, &QPushButton::clicked, view, [this] { view->step(-1); });
    connect(next, &QPushButton::clicked, view, [this] { view->step(1); });
    connect(view, &DisplayView::hovered, hoverLabel, &QLabel::setText);
    connect(copyCommand, &QPushButton::clicked, this,
            [this] { desktopServices.copy(command->text()); });
    connect(messageList, &QListWidget::currentRowChanged, this, [this](int row) {
        const int at = row - (last.usage.isEmpty() ? 0 : 1);
        if (at >= 0 && std::size_t(at) < last.messages.size()) {
            showPlace(last.messages[std::size_t(at)]);
        }
    });
}

std::vector<std::string> ProgramPage::arguments() const {
    return commandWords(programName, optionForm->values(), inputFiles());
}

QString ProgramPage::commandLine() const {
    return fromUtf8(shellCommand(arguments()));
}

void ProgramPage::refresh() {
    command->setText(commandLine());
    live.submit(work(arguments()));
}

void ProgramPage::reset() {
    {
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
        given.push_back(fromUtf8(option.name) + QLatin1Char('=') +
                        (option.flag ? QString() : fromUtf8(option.value)));
    }
    settings.setValue(QStringLiteral("options"), given);
    QStringList files;
    // Only files there are: unsaved strings are not a file yet.
    for (const std::string &file : inputFiles()) {
        if (QFileInfo::exists(fromUtf8(file))) {
            files.push_back(fromUtf8(file));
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
    last = result;
    optionForm->clearErrors();
    if (!result.usageOption.empty()) {
        optionForm->showError(result.usageOption, result.usage);
    }
    view->showPictures(result.pictures);
    view->setEdge(result.edgeWidth, result.edgeHeight);
    cFileText->setPlainText(page_runs::textOf(result.cFile, result.gbk));
    headerText->setPlainText(page_runs::textOf(result.header, result.gbk));
    messageList->clear();
    if (!result.usage.isEmpty()) {
        messageList->addItem(result.usage);
    }
    for (const JobMessage &message : result.messages) {
        messageList->addItem(fromUtf8(messages::located(programName, message)));
    }
    Q_EMIT resultShown();
}

void ProgramPage::showPlace(const JobMessage &) {}

QString ProgramPage::settingsGroup() const {
    return QString::fromStdString(programName);
}

void ProgramPage::leaveOutDisplay() {
    tabs->removeTab(tabs->indexOf(displayTab));
}

void ProgramPage::saveText(const std::string &text, const QString &title,
                           const QString &suggested) {
    const QString path = desktopServices.fileToSave(title, suggested, QString());
    if (path.isEmpty()) {
        return;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.commit()) {
        desktopServices.tell(tr("%1: cannot write: %2").arg(path, file.errorString()));
    }
}

namespace {

std::string toUtf8(const QString &text) {
    const QByteArray bytes = text.toUtf8();
    return {bytes.constData(), std::size_t(bytes.size())};
}

// A file's path as the settings file in `folder` names it.
std::string relativePath(const QDir &folder, const std::string &path) {
    if (path.empty() || path == "-") {
        return path;
    }
    return toUtf8(QDir::fromNativeSeparators(
        folder.relativeFilePath(QFileInfo(fromUtf8(path)).absoluteFilePath())));
}

} // namespace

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
    if (!saveInputs()) {
        return false;
    }
    const std::string text = settingsText(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.commit()) {
        desktopServices.tell(tr("%1: cannot write: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

bool ProgramPage::openSettings(const QString &path) {
    // The program itself judges the file first, in its own words.
    MemoryConsole console;
    if (readArguments({programName, "--config", toUtf8(path)}, console) != 0) {
        desktopServices.tell(fromUtf8(console.errors).trimmed());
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
    const QDir folder = QFileInfo(path).absoluteDir();
    const auto fromFolder = [&folder](const std::string &value) {
        if (value.empty() || value == "-" || QFileInfo(fromUtf8(value)).isAbsolute()) {
            return value;
        }
        return toUtf8(QDir::cleanPath(folder.absoluteFilePath(fromUtf8(value))));
    };
    std::vector<OptionValue> given;
    std::vector<std::string> files;
    for (const ReadSetting &entry : read.settings) {
        const Setting &setting = entry.setting;
        if (setting.name == filesSetting()) {
            files.push_back(fromFolder(setting.value));
            continue;
        }
        if (!optionForm->hasField(setting.name)) {
            desktopServices.tell(tr("%1:%2: the page has no field for '%3'")
                                     .arg(path)
                                     .arg(entry.line)
                                     .arg(fromUtf8(setting.name)));
            return false;
        }
        const bool flag = optionForm->isFlag(setting.name);
        given.push_back(
            {setting.name,
             fileOptions.contains(setting.name) ? fromFolder(setting.value) : setting.value, flag});
    }
    {
        const QSignalBlocker quiet(optionForm);
        optionForm->setValues(given);
    }
    setInputFiles(files);
    refresh();
    return true;
}
