#include "studio/StudioWindow.h"

#include "studio/GlyphsPage.h"
#include "studio/PicturesPage.h"
#include "studio/TextPage.h"

#include <QFileInfo>
#include <QIcon>
#include <QTabWidget>

StudioWindow::StudioWindow(StudioServices &services, QWidget *parent) : QMainWindow(parent) {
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
    tabs->addTab(text, tr("Text"));
    tabs->addTab(glyphs, tr("Glyphs"));
    tabs->addTab(pictures, tr("Pictures"));
    setCentralWidget(tabs);
    resize(1200, 800);
    text->refresh();
    glyphs->refresh();
    pictures->refresh();
}

void StudioWindow::openFiles(const QStringList &paths) {
    if (paths.isEmpty()) {
        return;
    }
    // Absolute, so that the command line shown runs from any folder.
    QStringList pictureFiles;
    for (const QString &path : paths) {
        pictureFiles.push_back(QFileInfo(path).absoluteFilePath());
    }
    pictures->addPictures(pictureFiles);
    tabs->setCurrentWidget(pictures);
}
