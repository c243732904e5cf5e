#include "studio/StudioWindow.h"

#include "studio/GlyphsPage.h"
#include "studio/PicturesPage.h"
#include "studio/TextPage.h"

#include <QTabWidget>

StudioWindow::StudioWindow(StudioServices &services, QWidget *parent) : QMainWindow(parent) {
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
    setCentralWidget(tabs);
    resize(1200, 800);
    text->refresh();
    glyphs->refresh();
    pictures->refresh();
}
