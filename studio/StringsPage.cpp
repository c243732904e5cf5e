/*
 * Joins a StringsInput to the page's form: the editor signals, and the page answers with the
 * encoding that the form's `from` value gives at that moment. The path that inputFiles reports is
 * also the one showPlace compares, so an unsaved text is matched as strings.txt.
 */
#include "studio/StringsPage.h"

#include "console/SettingsFile.h"
#include "studio/StringsInput.h"
#include "studio/StudioServices.h"

#include <QVBoxLayout>

StringsPage::StringsPage(std::string program, const std::function<void(CLI::App &)> &describe,
                         const std::vector<OptionGroup> &groups, StudioServices &services,
                         QWidget *parent)
    : ProgramPage(std::move(program), describe, groups, services, parent) {
    input = new StringsInput(services, this);
    inputsLayout()->addWidget(input);
    connect(input, &StringsInput::changed, this, &StringsPage::inputsChanged);
    connect(input, &StringsInput::openAsked, this, [this] {
        const QString path =
            desktop().fileToOpen(tr("Open strings"), tr("Text files (*.txt);;All files (*)"));
        if (!path.isEmpty()) {
            input->open(path, readsGbk());
        }
    });
    connect(input, &StringsInput::saveAsked, this, [this] { input->save(readsGbk()); });
}

bool StringsPage::readsGbk() const {
    return form()->value("from") == QStringLiteral("gbk");
}

std::vector<std::string> StringsPage::inputFiles() const {
    return {input->path()};
}

// Takes the first name only, and an empty list clears the editor. The encoding comes from the form
// as it stands, so `from` must be set before this call for a GBK file to be decoded as GBK.
void StringsPage::setInputFiles(const std::vector<std::string> &files) {
    if (files.empty()) {
        input->clear();
        return;
    }
    input->open(QString::fromUtf8(files.front().data(), qsizetype(files.front().size())),
                readsGbk());
}

std::string_view StringsPage::filesSetting() const {
    return kInputSetting;
}

bool StringsPage::saveInputs() {
    if (inputFiles().empty() || input->saved()) {
        return true;
    }
    return input->save(readsGbk());
}

void StringsPage::showPlace(const JobMessage &message) {
    if (message.file == input->path() && message.diagnostic.line > 0) {
        input->select(message.diagnostic.line, message.diagnostic.column);
    }
}
