/*
 * Runs the table program inside the window. work() packs the arguments and the editor's state into
 * a function that makes the tables and returns messages, C file and header as a PageResult;
 * readArguments goes through the same option parsing but makes nothing.
 */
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
    : StringsPage(
          std::string(kProgram),
          [](CLI::App &app) {
              // Static so that it outlives this call: CLI11 options keep references to the
              // variables they fill.
              static TableOptions described;
              setUpTableOptions(app, described);
          },
          program_pages::tableGroups(), services, parent) {
    leaveOutDisplay();
}

LiveRunner::Work TextPage::work(std::vector<std::string> arguments) const {
    // Path, encoding and bytes are taken when work() is called. The function itself touches no
    // widget, so later typing does not alter a run.
    return [arguments = std::move(arguments), path = strings()->path(),
            bytes = strings()->bytes(readsGbk())] {
        PageResult result;
        MemoryConsole console;
        StudioInputs inputs;
        // Held under the name that inputFiles gives, so the job reads the editor's text instead of
        // the disk.
        inputs.put(path, bytes);
        withTableOptions(arguments, console, [&](const TableOptions &options) {
            const std::string usage = cFileUsageError(options.settings.cFile, "the tables");
            if (!usage.empty()) {
                // A usage error skips makeTables and reaches takeUsage below through
                // console.errors.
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

int TextPage::readArguments(const std::vector<std::string> &arguments, Console &console) const {
    return withTableOptions(arguments, console, [](const TableOptions &) { return 0; });
}
