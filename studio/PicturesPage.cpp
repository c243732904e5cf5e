/*
 * Keeps the list of picture files and builds the run that turns them into arrays. Files come from
 * the dialog, a drop or stored settings; each way changes the one list, redraws it and reports the
 * change. A run gets its words and a share of the decoded pictures, not the page itself, and fills
 * a result with the messages, the files made and the pictures to display.
 */
#include "studio/PicturesPage.h"

#include "console/SettingsFile.h"
#include "programs/image/ImageOptions.h"
#include "programs/image/ImageProgram.h"
#include "studio/MemoryConsole.h"
#include "studio/PageRuns.h"
#include "studio/ProgramPages.h"
#include "studio/StudioInputs.h"
#include "studio/StudioServices.h"
#include "studio/Utf8Strings.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Given to the base page and put before usage errors, where takeUsage strips it again; the two
// must stay the same.
constexpr std::string_view kProgram = "quelmar-image";

} // namespace

PicturesPage::PicturesPage(StudioServices &services, QWidget *parent)
    : ProgramPage(
          std::string(kProgram),
          [](CLI::App &app) {
              // Static because CLI11 options refer to the variables they fill, and these must
              // outlive the description.
              static ImageOptions described;
              setUpImageOptions(app, described);
          },
          program_pages::imageGroups(), services, parent),
      decoded(std::make_shared<DecodedPictures>()) {
    // Qt sends a widget no drag or drop events without this.
    setAcceptDrops(true);
    list = new QListWidget(this);
    // The names given to widgets here are not translated, so they stay the same in every language.
    list->setObjectName(QStringLiteral("pictures"));
    list->setAccessibleName(QStringLiteral("pictures"));
    list->setMaximumHeight(100);
    auto *row = new QHBoxLayout;
    auto *add = new QPushButton(tr("Add pictures..."), this);
    add->setObjectName(QStringLiteral("add pictures"));
    add->setAccessibleName(QStringLiteral("add pictures"));
    auto *remove = new QPushButton(tr("Remove"), this);
    remove->setObjectName(QStringLiteral("remove picture"));
    remove->setAccessibleName(QStringLiteral("remove picture"));
    row->addWidget(add);
    row->addWidget(remove);
    row->addStretch();
    inputsLayout()->addWidget(list);
    inputsLayout()->addLayout(row);
    connect(add, &QPushButton::clicked, this, [this] {
        const QString path = desktop().fileToOpen(
            tr("Add a picture"),
            tr("Pictures (*.png *.jpg *.jpeg *.bmp *.gif *.pbm *.pgm *.ppm *.xbm);;All files (*)"));
        // An empty path means no file was chosen, and the list stays as it is.
        if (!path.isEmpty()) {
            addPictures({path});
        }
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        const int chosen = list->currentRow();
        // currentRow is -1 when no row is chosen. The row serves as an index into files because
        // showFiles lists them in the same order.
        if (chosen >= 0 && chosen < files.size()) {
            files.removeAt(chosen);
            showFiles();
            inputsChanged();
        }
    });
}

void PicturesPage::addPictures(const QStringList &paths) {
    // Added at the end, and a file already listed is added again.
    files += paths;
    showFiles();
    inputsChanged();
}

void PicturesPage::setPictureFiles(const QStringList &paths) {
    files = paths;
    showFiles();
    inputsChanged();
}

void PicturesPage::showFiles() {
    // Rebuilt whole, which keeps row n and files[n] the same file.
    list->clear();
    list->addItems(files);
}

std::vector<std::string> PicturesPage::inputFiles() const {
    std::vector<std::string> paths;
    for (const QString &file : files) {
        paths.push_back(utf8String(file));
    }
    return paths;
}

LiveRunner::Work PicturesPage::work(std::vector<std::string> arguments) const {
    // The shared pointer is copied, so the decoded pictures live as long as the work needs them,
    // even if the page goes first. Later runs of this page get the same object.
    return [arguments = std::move(arguments), decoded = decoded] {
        PageResult result;
        MemoryConsole console;
        StudioInputs inputs;
        withImageOptions(arguments, console, [&](const ImageOptions &options) {
            if (const std::string usage = imageUsageError(options); !usage.empty()) {
                console.errors = std::string(kProgram) + ": " + usage;
                return 2;
            }
            JobMessages listed;
            const std::optional<std::vector<NamedPicture>> pictures =
                listPictures(options.settings, inputs, listed);
            // Listing failed: its messages are the whole result. The console stays empty, so this
            // is not shown as a usage error.
            if (!pictures) {
                result.messages = listed.all();
                return 1;
            }
            // The display is drawn as the preview is, whether or not one is
            // written; its PNG is made only when one is.
            ImageSettings settings = options.settings;
            // A copy is changed, because options.settings must still tell below whether the user
            // asked for a preview.
            settings.outputs.preview = true;
            settings.previewPng = options.settings.outputs.preview;
            ImageResult made = makeImages(settings, *pictures, inputs, decoded.get());
            result.messages = made.messages.all();
            result.cFile = made.cFile.bytes();
            result.header = made.header.bytes();
            result.binary = std::move(made.binary);
            if (options.settings.outputs.preview) {
                result.previewPng = std::move(made.previewPng);
            }
            // The outputs are kept as bytes, so the page has to be told how to decode them for
            // showing.
            result.gbk = options.settings.cFile.encoding == OutputEncoding::gbk;
            result.pictures = page_runs::previewPictures(made.preview);
            result.edgeWidth = page_runs::sideOf(options.settings.outputs.maxWidth);
            result.edgeHeight = page_runs::sideOf(options.settings.outputs.maxHeight);
            return 0;
        });
        // Filled by the check above or while the words are read; a run that got through leaves it
        // empty.
        if (!console.errors.empty()) {
            page_runs::takeUsage(result, kProgram, console.errors);
        }
        return result;
    };
}

void PicturesPage::dragEnterEvent(QDragEnterEvent *event) {
    // Any address is let in here, since the drop sorts them out: a drop is only delivered once the
    // drag has been accepted.
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void PicturesPage::dropEvent(QDropEvent *event) {
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls()) {
        // Links to the web are passed over. Of two files and a link, the two files are added; with
        // no local file the event is not accepted.
        if (url.isLocalFile()) {
            paths.push_back(url.toLocalFile());
        }
    }
    if (!paths.isEmpty()) {
        addPictures(paths);
        event->acceptProposedAction();
    }
}

void PicturesPage::setInputFiles(const std::vector<std::string> &paths) {
    QStringList given;
    for (const std::string &path : paths) {
        given.push_back(QString::fromUtf8(path.data(), qsizetype(path.size())));
    }
    setPictureFiles(given);
}

std::string_view PicturesPage::filesSetting() const {
    // The name under which settings files list this page's inputs, one entry a file.
    return kImageSetting;
}

int PicturesPage::readArguments(const std::vector<std::string> &arguments, Console &console) const {
    // Reads and judges the words without running a job; openSettings relies on 0 meaning that they
    // are good.
    return withImageOptions(arguments, console, [](const ImageOptions &) { return 0; });
}
