#pragma once

#include <QMainWindow>
#include <QStringList>

class GlyphsPage;
class PicturesPage;
class QTabWidget;
class StudioServices;
class TextPage;

// quelmar-studio's window: a page for each console program, Text
// (quelmar-table), Glyphs (quelmar-font) and Pictures (quelmar-image), and
// Bytes, which reads arrays back.
class StudioWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit StudioWindow(StudioServices &services, QWidget *parent = nullptr);

    QTabWidget *pages() const { return tabs; }
    TextPage *textPage() const { return text; }
    GlyphsPage *glyphsPage() const { return glyphs; }
    PicturesPage *picturesPage() const { return pictures; }

    // The files named on the command line: pictures, opened on the Pictures
    // page, which is shown.
    void openFiles(const QStringList &paths);

private:
    QTabWidget *tabs = nullptr;
    TextPage *text = nullptr;
    GlyphsPage *glyphs = nullptr;
    PicturesPage *pictures = nullptr;
};
