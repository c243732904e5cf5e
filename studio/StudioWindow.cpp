#include "studio/StudioWindow.h"

#include "studio/GlyphsPage.h"
#include "studio/PicturesPage.h"
#include "studio/TextPage.h"

#include <QTabBar>
#include <QTabWidget>

#include <utility>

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
    tabs->tabBar()->setObjectName(QStringLiteral("page tabs"));
    tabs->tabBar()->setAccessibleName(QStringLiteral("pages"));
    // A page and its tab are named in English in every language, as a
    // screen reader's script or a test finds them.
    for (const auto &[page, title] : {std::pair<QWidget *, QString>{text, tr("Text")},
                                      {glyphs, tr("Glyphs")},
                                      {pictures, tr("Pictures")}}) {
        page->setAccessibleName(page->objectName());
        const int index = tabs->addTab(page, title);
        tabs->tabBar()->setAccessibleTabName(index, page->objectName());
    }
    setCentralWidget(tabs);
    resize(1200, 800);
    text->refresh();
    glyphs->refresh();
    pictures->refresh();
}
