/*
 * Builds the four pages as tabs and routes the menus, the remembered state and the files given at
 * start to them. New, Save and the settings files work through ProgramPage, and Bytes is handled
 * apart where it takes part. The state goes to QSettings when the window closes and is read back
 * at the end of the constructor, once the pages and tabs exist. Without a QSettings nothing is
 * kept and the pages are only refreshed.
 */
#include "studio/StudioWindow.h"

#include "studio/BytesPage.h"
#include "studio/GlyphsPage.h"
#include "studio/PicturesPage.h"
#include "studio/ReadBackPage.h"
#include "studio/StudioServices.h"
#include "studio/TextPage.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMenuBar>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>

#include <utility>

StudioWindow::StudioWindow(StudioServices &services, QSettings *remembered, QWidget *parent)
    : QMainWindow(parent), desktop(services), memory(remembered) {
    setObjectName(QStringLiteral("quelmar-studio"));
    setWindowTitle(QStringLiteral("quelmar-studio"));
    setWindowIcon(QIcon(QStringLiteral(":/quelmar-studio.ico")));
    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("pages"));
    tabs->setAccessibleName(QStringLiteral("pages"));
    text = new TextPage(services, tabs);
    text->setObjectName(QStringLiteral("Text"));
    glyphs = new GlyphsPage(services, tabs);
    glyphs->setObjectName(QStringLiteral("Glyphs"));
    pictures = new PicturesPage(services, tabs);
    pictures->setObjectName(QStringLiteral("Pictures"));
    // Made after Glyphs and Pictures, since it takes references to both.
    bytes = new BytesPage(services, *glyphs, *pictures, tabs);
    bytes->setObjectName(QStringLiteral("Bytes"));
    tabs->tabBar()->setObjectName(QStringLiteral("page tabs"));
    tabs->tabBar()->setAccessibleName(QStringLiteral("pages"));
    // A page and its tab are named in English in every language, as a
    // screen reader's script or a test finds them.
    for (const auto &[page, title] : {std::pair<QWidget *, QString>{text, tr("Text")},
                                      {glyphs, tr("Glyphs")},
                                      {pictures, tr("Pictures")},
                                      {bytes, tr("Bytes")}}) {
        page->setAccessibleName(page->objectName());
        const int index = tabs->addTab(page, title);
        tabs->tabBar()->setAccessibleTabName(index, page->objectName());
    }
    connect(bytes, &BytesPage::taken, tabs, &QTabWidget::setCurrentWidget);
    setCentralWidget(tabs);
    resize(1200, 800);
    addMenus();
    if (memory != nullptr) {
        recallState();
    } else {
        text->refresh();
        glyphs->refresh();
        pictures->refresh();
    }
    bytes->reading()->refresh();
}

// Null when the shown widget is not a ProgramPage. The callers here test for that, and New then
// falls back to the reading part of the Bytes page.
ProgramPage *StudioWindow::currentPage() const {
    return qobject_cast<ProgramPage *>(tabs->currentWidget());
}

void StudioWindow::addMenus() {
    QMenu *file = menuBar()->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("file menu"));
    QAction *fresh = file->addAction(tr("&New"));
    fresh->setObjectName(QStringLiteral("new"));
    fresh->setShortcut(QKeySequence::New);
    connect(fresh, &QAction::triggered, this, [this] {
        if (ProgramPage *page = currentPage()) {
            page->reset();
        } else if (tabs->currentWidget() == bytes) {
            bytes->reading()->reset();
        }
    });
    QAction *open = file->addAction(tr("&Open settings..."));
    open->setObjectName(QStringLiteral("open settings"));
    open->setShortcut(QKeySequence::Open);
    connect(open, &QAction::triggered, this, [this] {
        const QString path =
            desktop.fileToOpen(tr("Open settings"), tr("Settings (*.conf);;All files (*)"));
        if (!path.isEmpty()) {
            openSettingsFile(path);
        }
    });
    QAction *save = file->addAction(tr("&Save settings as..."));
    save->setObjectName(QStringLiteral("save settings"));
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, [this] {
        const ProgramPage *page = currentPage();
        if (page == nullptr) {
            return;
        }
        // The suggested name follows the page's program: quelmar-table gives quelmar-table.conf.
        const QString path = desktop.fileToSave(
            tr("Save settings"), QString::fromStdString(page->program()) + QStringLiteral(".conf"),
            tr("Settings (*.conf);;All files (*)"));
        if (!path.isEmpty()) {
            saveSettingsFile(path);
        }
    });
    file->addSeparator();
    QAction *quit = file->addAction(tr("&Quit"));
    quit->setObjectName(QStringLiteral("quit"));
    quit->setShortcut(QKeySequence::Quit);
    connect(quit, &QAction::triggered, this, &QWidget::close);
}

void StudioWindow::rememberState() const {
    if (memory == nullptr) {
        return;
    }
    // The casts give the list one element type; three different page pointers would not deduce an
    // initializer_list.
    for (const ProgramPage *page :
         {static_cast<ProgramPage *>(text), static_cast<ProgramPage *>(glyphs),
          static_cast<ProgramPage *>(pictures)}) {
        page->remember(*memory);
    }
    bytes->remember(*memory);
    memory->setValue(QStringLiteral("window/geometry"), saveGeometry());
    // Stored as an index, so reordering the tabs changes which page a remembered number brings
    // back.
    memory->setValue(QStringLiteral("window/page"), tabs->currentIndex());
    memory->sync();
}

void StudioWindow::recallState() {
    for (ProgramPage *page : {static_cast<ProgramPage *>(text), static_cast<ProgramPage *>(glyphs),
                              static_cast<ProgramPage *>(pictures)}) {
        page->recall(*memory);
    }
    bytes->recall(*memory);
    // On a first start the keys are missing: the empty array makes restoreGeometry change nothing,
    // the 1200 by 800 size stays, and index 0 shows Text.
    restoreGeometry(memory->value(QStringLiteral("window/geometry")).toByteArray());
    tabs->setCurrentIndex(memory->value(QStringLiteral("window/page"), 0).toInt());
}

// Quit comes through here as well, since its action calls close(), so both ways of leaving keep
// the state.
void StudioWindow::closeEvent(QCloseEvent *event) {
    rememberState();
    event->accept();
}

// Only the first line is read here, to pick the page; the page then opens the path itself. From "#
// quelmar-font settings" and its line end, trimmed() leaves exactly the text compared below, so
// the page whose program() is quelmar-font is chosen.
bool StudioWindow::openSettingsFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        desktop.tell(tr("%1: cannot read: %2").arg(path, file.errorString()));
        return false;
    }
    // The first line says whose settings they are: "# quelmar-font settings".
    QByteArray first = file.readLine().trimmed();
    // A UTF-8 byte order mark would stand before the # and defeat the comparison below.
    if (first.startsWith("\xEF\xBB\xBF")) {
        first.remove(0, 3);
    }
    for (int i = 0; i < tabs->count(); ++i) {
        auto *page = qobject_cast<ProgramPage *>(tabs->widget(i));
        // A tab that is no ProgramPage casts to null and is passed over.
        if (page != nullptr &&
            first == QByteArray("# ") + QByteArray::fromStdString(page->program()) + " settings") {
            // A matching page that cannot open the file ends the search: the shown tab stays as it
            // was, and the message below, about an unknown first line, is not given.
            if (!page->openSettings(path)) {
                return false;
            }
            tabs->setCurrentIndex(i);
            return true;
        }
    }
    desktop.tell(tr("%1: not a settings file of quelmar-table, quelmar-font or quelmar-image: "
                    "its first line names none of them")
                     .arg(path));
    return false;
}

bool StudioWindow::saveSettingsFile(const QString &path) {
    ProgramPage *page = currentPage();
    return page != nullptr && page->saveSettings(path);
}

// Settings files open at once, in the order given, while pictures are gathered and added in one
// call. For a.conf b.png c.png the settings open first, then both pictures are added, and Pictures
// ends up shown even though a.conf had switched the tab. A settings file that fails does not stop
// the rest.
void StudioWindow::openFiles(const QStringList &paths) {
    // Absolute, so that the command line shown runs from any folder.
    QStringList pictureFiles;
    for (const QString &path : paths) {
        if (path.endsWith(QStringLiteral(".conf"), Qt::CaseInsensitive)) {
            openSettingsFile(path);
        } else {
            pictureFiles.push_back(QFileInfo(path).absoluteFilePath());
        }
    }
    if (!pictureFiles.isEmpty()) {
        pictures->addPictures(pictureFiles);
        tabs->setCurrentWidget(pictures);
    }
}
