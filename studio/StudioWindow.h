#pragma once

#include <QMainWindow>
#include <QStringList>

class BytesPage;
class GlyphsPage;
class PicturesPage;
class ProgramPage;
class QSettings;
class QTabWidget;
class StudioServices;
class TextPage;

// quelmar-studio's window: a page for each console program, Text
// (quelmar-table), Glyphs (quelmar-font) and Pictures (quelmar-image), and
// Bytes, which reads arrays back. With `remembered`, each page's last files
// and settings and the window's geometry come back at the next start.
class StudioWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit StudioWindow(StudioServices &services, QSettings *remembered = nullptr,
                          QWidget *parent = nullptr);

    QTabWidget *pages() const { return tabs; }
    TextPage *textPage() const { return text; }
    GlyphsPage *glyphsPage() const { return glyphs; }
    PicturesPage *picturesPage() const { return pictures; }
    BytesPage *bytesPage() const { return bytes; }
    // The page shown, when it is a program's.
    ProgramPage *currentPage() const;

    // Opens a settings file on the page of the program its first line
    // names; false, with the reason told, leaving every page as it was.
    bool openSettingsFile(const QString &path);
    // Saves the page shown as a settings file; false, told, when it cannot.
    bool saveSettingsFile(const QString &path);

    // The files named on the command line: a settings file (.conf) on its
    // program's page, pictures on the Pictures page, which is shown.
    void openFiles(const QStringList &paths);

    // Keeps every page's state and the geometry in `remembered`.
    void rememberState() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void addMenus();
    void recallState();

    StudioServices &desktop;
    QSettings *memory = nullptr;
    QTabWidget *tabs = nullptr;
    TextPage *text = nullptr;
    GlyphsPage *glyphs = nullptr;
    PicturesPage *pictures = nullptr;
    BytesPage *bytes = nullptr;
};
