#include "studio/TextPage.h"

#include "console/CommonOptions.h"
#include "console/SettingsFile.h"
#include "programs/table/TableOptions.h"
#include "programs/table/TableProgram.h"
#include "studio/MemoryConsole.h"
#include "studio/PageRuns.h"
#include "studio/ProgramPages.h"
#include "studio/StringsInput.h"
#include "studio/StudioInputs.h"
#include "studio/StudioServices.h"

#include <QVBoxLayout>

namespace {

constexpr std::string_view kProgram = "quelmar-table";

} // namespace

TextPage::TextPage(StudioServices &services, QWidget *parent)
    : ProgramPage(
          std::string(kProgram),
          [](CLI::App &app) {
              static TableOptions described;
              setUpTableOptions(app, described);
          },
          program_pages::tableGroups(), services, parent) {
    leaveOutDisplay();
    input = new StringsInput(services, this);
    inputsLayout()->addWidget(input);
    connect(input, &StringsInput::changed, this, &TextPage::inputsChanged);
    connect(input, &StringsInput::openAsked, this, [this] {
        const QString path =
            desktop().fileToOpen(tr("Open strings"), tr("Text files (*.txt);;All files (*)"));
        if (!path.isEmpty()) {
            input->open(path, form()->value("from") == QStringLiteral("gbk"));
        }
    });
    connect(input, &StringsInput::saveAsked, this,
            [this] { input->save(form()->value("from") == QStringLiteral("gbk")); });
}

std::vector<std::string> TextPage::inputFiles() const {
    return {input->path()};
}

LiveRunner::Work TextPage::work(std::vector<std::string> arguments) const {
    const bool gbk = form()->value("from") == QStringLiteral("gbk");
    return [arguments = std::move(arguments), path = input->path(), bytes = input->bytes(gbk)] {
        PageResult result;
        MemoryConsole console;
        StudioInputs inputs;
        inputs.put(path, bytes);
        withTableOptions(arguments, console, [&](const TableOptions &options) {
            const std::string usage = cFileUsageError(options.settings.cFile, "the tables");
            if (!usage.empty()) {
                console.errors = std::string(kProgram) + ": " + usage;
                return 2;
            }
            TableResult made = makeTables(options.settings, inputs);
            result.messages = made.messages.all();
            result.cFile = made.cFile.bytes();
            result.header = made.header.bytes();
            result.gbk = options.settings.cFile.encoding == OutputEncoding::gbk;
            return 0;
        });
        if (!console.errors.empty()) {
            page_runs::takeUsage(result, kProgram, console.errors);
        }
        return result;
    };
}

void TextPage::showPlace(const JobMessage &message) {
    if (message.file == input->path() && message.diagnostic.line > 0) {
        input->select(message.diagnostic.line, message.diagnostic.column);
    }
}

void TextPage::setInputFiles(const std::vector<std::string> &files) {
    if (files.empty()) {
        input->clear();
        return;
    }
    input->open(QString::fromUtf8(files.front().data(), qsizetype(files.front().size())),
                form()->value("from") == QStringLiteral("gbk"));
}

std::string_view TextPage::filesSetting() const {
    return kInputSetting;
}

int TextPage::readArguments(const std::vector<std::string> &arguments, Console &console) const {
    return withTableOptions(arguments, console, [](const TableOptions &) { return 0; });
}

bool TextPage::saveInputs() {
    if (inputFiles().empty() || input->saved()) {
        return true;
    }
    return input->save(form()->value("from") == QStringLiteral("gbk"));
}
