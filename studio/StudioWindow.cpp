#include "studio/StudioWindow.h"

#include "studio/BytesPage.h"
#include "studio/GlyphsPage.h"
#include "studio/PicturesPage.h"
#include "studio/ReadBackPage.h"
#include "studio/TextPage.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QSettings>
#include <QTabWidget>

StudioWindow::StudioWindow(StudioServices &services, QSettings *remembered, QWidget *parent)
    : QMainWindow(parent), desktop(services), memory(remembered) {
    setObjectName(QStringLiteral("quelmar-studio"));
    setWindowTitle(QStringLiteral("quelmar-studio"));
    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("pages"));
    tabs->setAccessibleName(QStringLiteral("pages"));
    text = new TextPage(services, tabs);
    text->setObjectName(QStringLiteral("Text"));
    glyphs = new GlyphsPage(services, tabs);
    glyphs->setObjectName(QStringLiteral("Glyphs"));
    pictures = new PicturesPage(services, tabs);
    pictures->setObjectName(QStringLiteral("Pictures"));
    tabs->addTab(text, tr("Text"));
    tabs->addTab(glyphs, tr("Glyphs"));
    tabs->addTab(pictures, tr("Pictures"));
    bytes = new BytesPage(services, *glyphs, *pictures, tabs);
    bytes->setObjectName(QStringLiteral("Bytes"));
    tabs->addTab(bytes, tr("Bytes"));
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

ProgramPage *StudioWindow::currentPage() const {
    // The Bytes page's program is the kind of bytes chosen.
    if (tabs->currentWidget() == bytes) {
        return bytes->reading();
    }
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
    for (const ProgramPage *page :
         {static_cast<ProgramPage *>(text), static_cast<ProgramPage *>(glyphs),
          static_cast<ProgramPage *>(pictures)}) {
        page->remember(*memory);
    }
    bytes->remember(*memory);
    memory->setValue(QStringLiteral("window/geometry"), saveGeometry());
    memory->setValue(QStringLiteral("window/page"), tabs->currentIndex());
    memory->sync();
}

void StudioWindow::recallState() {
    for (ProgramPage *page : {static_cast<ProgramPage *>(text), static_cast<ProgramPage *>(glyphs),
                              static_cast<ProgramPage *>(pictures)}) {
        page->recall(*memory);
    }
    bytes->recall(*memory);
    restoreGeometry(memory->value(QStringLiteral("window/geometry")).toByteArray());
    tabs->setCurrentIndex(memory->value(QStringLiteral("window/page"), 0).toInt());
}

void StudioWindow::closeEvent(QCloseEvent *event) {
    rememberState();
    event->accept();
}
