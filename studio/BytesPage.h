#pragma once

#include "bitmap/Layout.h"
#include "bitmap/LayoutGuess.h"

#include "studio/ReadBackPage.h"

#include <QThreadPool>
#include <QWidget>

#include <cstdint>

#include <vector>

class BytesInput;
class GlyphBytesPage;
class PictureBytesPage;
class ProgramPage;
class QComboBox;
class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QListWidget;
class QSettings;
class QStackedWidget;
class ReadBackPage;
class StudioServices;

// The Bytes page: a C array pasted, or a C file or .bin opened, read back
// as glyphs (quelmar-font --decode) or pictures (quelmar-image --decode)
// under the layout and size its fields give. The layout chosen can be taken
// to the Glyphs or the Pictures page as that page's settings.
//
// Data flow: bytes editor or file -> kind -> that program's --decode page
// (fields -> command words -> its option parsing -> decoding) -> display,
// patches, messages; "Rank" -> that program's --guess-layout -> sheet ->
// a click -> applyLayout -> the fields; "Take" -> the other page's fields.
class BytesPage : public QWidget {
    Q_OBJECT

public:
    enum class Kind { glyphs, pictures };

    BytesPage(StudioServices &services, ProgramPage &glyphs, ProgramPage &pictures,
              QWidget *parent = nullptr);
    ~BytesPage() override;

    BytesInput *bytes() const { return input; }
    Kind kind() const;
    void setKind(Kind kind);
    GlyphBytesPage *glyphBytes() const { return glyphReading; }
    PictureBytesPage *pictureBytes() const { return pictureReading; }
    // The page of the kind chosen.
    ReadBackPage *reading() const;

    // A layout chosen for the bytes (by hand, or from a ranking of them): its
    // scan, bit order and inversion and the glyph's cell or the picture's size
    // set on the fields of the kind chosen.
    void applyLayout(const Layout &layout, int width, int height);
    // The likeliest layouts of the bytes as the kind chosen, in a sheet of
    // the best few above the page; a click on one applies it. Ranked off the
    // window's thread; a newer ranking supersedes one under way.
    void rankLayouts();
    // Waits for the ranking under way to be shown (tests).
    void waitForRanking();
    QListWidget *rankedLayouts() const { return ranking; }

    // Both kinds' settings, the file and the kind chosen, kept for the next
    // start and read back.
    void remember(QSettings &settings) const;
    void recall(QSettings &settings);

protected:
    // A C file or a .bin dropped on the page is opened as the bytes.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

Q_SIGNALS:
    // The layout was taken to `page`, which the window shows.
    void taken(ProgramPage *page);

private:
    void showRanking(const RankedLayouts &ranked);

    QThreadPool rankingPool;
    std::uint64_t rankingsAsked = 0;
    BytesInput *input = nullptr;
    QComboBox *kindChoice = nullptr;
    QStackedWidget *stack = nullptr;
    QWidget *rankingPanel = nullptr;
    QListWidget *ranking = nullptr;
    QLabel *rankingSheet = nullptr;
    std::vector<LayoutReading> readings;
    GlyphBytesPage *glyphReading = nullptr;
    PictureBytesPage *pictureReading = nullptr;
};
