/*
 * Shows one BytesInput through either of two reading pages, for glyphs or for pictures, and ranks
 * the likely layouts of its bytes. The index of kindChoice is also that of the stack, and
 * reading() follows it, so a change of the bytes refreshes only the page shown. Rankings run on a
 * pool of one thread and come back to the window's thread as queued calls, where rankingsAsked
 * decides whether a result is still the newest. Since that work holds this page, the destructor
 * waits for it.
 */
#include "studio/BytesPage.h"

#include "studio/BytesInput.h"
#include "studio/GlyphBytesPage.h"
#include "studio/PictureBytesPage.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int kRankingHeight = 120;

} // namespace

BytesPage::BytesPage(StudioServices &services, ProgramPage &glyphs, ProgramPage &pictures,
                     QWidget *parent)
    : QWidget(parent) {
    // One ranking at a time: the newest is the one shown.
    rankingPool.setMaxThreadCount(1);
    setAcceptDrops(true);
    auto *column = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    kindChoice = new QComboBox(this);
    kindChoice->setObjectName(QStringLiteral("kind"));
    kindChoice->setAccessibleName(QStringLiteral("kind"));
    // The order matters: glyphs at 0 and pictures at 1 have to match the order of the stack's
    // pages below and the numbers in kind() and setKind().
    kindChoice->addItem(tr("Glyphs"), QStringLiteral("glyphs"));
    kindChoice->addItem(tr("Pictures"), QStringLiteral("pictures"));
    auto *label = new QLabel(tr("Read the bytes as"), this);
    label->setBuddy(kindChoice);
    row->addWidget(label);
    row->addWidget(kindChoice);
    auto *rank = new QPushButton(tr("Rank the layouts"), this);
    rank->setObjectName(QStringLiteral("rank layouts"));
    rank->setAccessibleName(QStringLiteral("rank layouts"));
    rank->setToolTip(tr("The likeliest scans, bit orders and inversions of the bytes, and their "
                        "sizes where none is given, as --guess-layout finds them"));
    row->addWidget(rank);
    row->addStretch();
    column->addLayout(row);

    rankingPanel = new QWidget(this);
    auto *rankingRow = new QHBoxLayout(rankingPanel);
    rankingRow->setContentsMargins(0, 0, 0, 0);
    ranking = new QListWidget(rankingPanel);
    ranking->setObjectName(QStringLiteral("layouts"));
    ranking->setAccessibleName(QStringLiteral("layouts"));
    ranking->setMaximumHeight(kRankingHeight);
    rankingSheet = new QLabel(rankingPanel);
    rankingSheet->setObjectName(QStringLiteral("layouts drawn"));
    rankingSheet->setAccessibleName(QStringLiteral("layouts drawn"));
    rankingRow->addWidget(ranking, 1);
    rankingRow->addWidget(rankingSheet);
    rankingPanel->hide();
    column->addWidget(rankingPanel);

    // Both reading pages take this same input by reference, so what is opened or typed under one
    // kind is there under the other.
    input = new BytesInput(services, this);
    stack = new QStackedWidget(this);
    glyphReading = new GlyphBytesPage(*input, services, stack);
    glyphReading->setObjectName(QStringLiteral("glyph bytes"));
    pictureReading = new PictureBytesPage(*input, services, stack);
    pictureReading->setObjectName(QStringLiteral("picture bytes"));
    stack->addWidget(glyphReading);
    stack->addWidget(pictureReading);
    column->addWidget(stack, 1);
    // The combo box reached index 0 when its first item was added, before its signal is connected
    // below, so the first page is set up by hand.
    glyphReading->showSource();

    connect(rank, &QPushButton::clicked, this, &BytesPage::rankLayouts);
    connect(ranking, &QListWidget::currentRowChanged, this, [this](int chosen) {
        // Row n stands for readings[n]. Rows past the readings hold messages and -1 is no row at
        // all; neither applies a layout.
        if (chosen >= 0 && std::size_t(chosen) < readings.size()) {
            const LayoutReading &picked = readings[std::size_t(chosen)];
            applyLayout(picked.layout, picked.size.width, picked.size.height);
        }
    });
    connect(kindChoice, &QComboBox::currentIndexChanged, this, [this](int index) {
        // A ranking is of one kind's readings.
        rankingPanel->hide();
        // reading() already gives the new page here, because it goes by the combo box and not by
        // the stack.
        stack->setCurrentIndex(index);
        reading()->showSource();
        reading()->refresh();
    });
    // Only the page shown reads the bytes; the other reads them when shown.
    connect(input, &BytesInput::changed, this, [this] {
        // The ranking on show was made from the bytes as they were before this change.
        rankingPanel->hide();
        reading()->refresh();
    });
    // The program pages are captured by reference and must live as long as this page's
    // connections. The layout is handed over before taken is emitted, so whoever listens finds it
    // already in place.
    connect(glyphReading, &ReadBackPage::takeAsked, this, [this, &glyphs] {
        glyphReading->takeLayoutTo(glyphs);
        Q_EMIT taken(&glyphs);
    });
    connect(pictureReading, &ReadBackPage::takeAsked, this, [this, &pictures] {
        pictureReading->takeLayoutTo(pictures);
        Q_EMIT taken(&pictures);
    });
}

// Index 1 alone means pictures; another index, also the -1 of an empty choice, counts as glyphs.
BytesPage::Kind BytesPage::kind() const {
    return kindChoice->currentIndex() == 1 ? Kind::pictures : Kind::glyphs;
}

void BytesPage::setKind(Kind kind) {
    kindChoice->setCurrentIndex(kind == Kind::pictures ? 1 : 0);
}

ReadBackPage *BytesPage::reading() const {
    // The casts give both branches one type: pointers to two different derived classes have no
    // common type of their own in a conditional.
    return kind() == Kind::pictures ? static_cast<ReadBackPage *>(pictureReading)
                                    : static_cast<ReadBackPage *>(glyphReading);
}

// Goes to the page of the current kind, so a caller with a layout for the other kind calls setKind
// first.
void BytesPage::applyLayout(const Layout &layout, int width, int height) {
    reading()->applyLayout(layout, width, height);
}

BytesPage::~BytesPage() {
    // The work in the pool posts its result to this object, so it has to end while the object is
    // still whole. A result posted but not delivered is dropped by Qt along with the object.
    rankingPool.waitForDone();
}

void BytesPage::rankLayouts() {
    // Each request takes the next number. After two quick clicks the first result arrives with 1
    // while the counter is at 2, and is dropped.
    const std::uint64_t asked = ++rankingsAsked;
    // rankingWork() is called here, on the window's thread, as the lambda is made; only the work
    // it returns runs in the pool.
    rankingPool.start([this, asked, work = reading()->rankingWork()] {
        // Shared, so that handing the queued call on copies a pointer and not the readings and the
        // sheet.
        auto ranked = std::make_shared<RankedLayouts>(work());
        QMetaObject::invokeMethod(
            this,
            [this, asked, ranked] {
                // Compared on the window's thread, where the counter is also raised, so it needs
                // no lock.
                if (asked == rankingsAsked) {
                    showRanking(*ranked);
                }
            },
            Qt::QueuedConnection);
    });
}

// The end of the work is not enough: its result still waits in the event queue, and
// sendPostedEvents delivers it at once. To be called on the window's thread.
void BytesPage::waitForRanking() {
    rankingPool.waitForDone();
    QCoreApplication::sendPostedEvents(this);
}

void BytesPage::showRanking(const RankedLayouts &ranked) {
    readings = ranked.readings;
    // Filling the list must not pass for a pick, since a change of the current row applies a
    // layout.
    const QSignalBlocker quiet(ranking);
    ranking->clear();
    // The lines go in before the messages, so that the row numbers stay the indexes of readings.
    ranking->addItems(ranked.lines);
    ranking->addItems(ranked.messages);
    // A glance at the best few beside their lines; the display shows the one picked.
    rankingSheet->setPixmap(QPixmap::fromImage(
        ranked.sheet.height() > kRankingHeight
            ? ranked.sheet.scaledToHeight(kRankingHeight, Qt::SmoothTransformation)
            : ranked.sheet));
    rankingPanel->show();
}

void BytesPage::remember(QSettings &settings) const {
    glyphReading->remember(settings);
    pictureReading->remember(settings);
    // The kind is stored as its word, "glyphs" or "pictures", not as an index.
    settings.setValue(QStringLiteral("bytes/kind"), kindChoice->currentData());
}

void BytesPage::recall(QSettings &settings) {
    glyphReading->recall(settings);
    pictureReading->recall(settings);
    // findData gives -1 for a word it does not know and for settings that hold none yet; both end
    // up as glyphs. The pages recall their own settings first, so a change of kind refreshes a
    // page that already has them.
    const int kind = kindChoice->findData(settings.value(QStringLiteral("bytes/kind")));
    setKind(kind == 1 ? Kind::pictures : Kind::glyphs);
}

namespace {

// The one local file dropped, or nothing: the page reads one file.
QString droppedFile(const QMimeData *data) {
    const QList<QUrl> urls = data->urls();
    // Two files dropped together, or a link to a web page, give an empty string and are refused.
    return urls.size() == 1 && urls.front().isLocalFile() ? urls.front().toLocalFile() : QString();
}

} // namespace

void BytesPage::dragEnterEvent(QDragEnterEvent *event) {
    if (!droppedFile(event->mimeData()).isEmpty()) {
        // Qt sends the drop only to a widget that accepted the drag when it entered.
        event->acceptProposedAction();
    }
}

void BytesPage::dropEvent(QDropEvent *event) {
    const QString path = droppedFile(event->mimeData());
    // open() tells the reason itself when the file cannot be read; the drop is then left
    // unaccepted and the text stays as it was.
    if (!path.isEmpty() && input->open(path)) {
        event->acceptProposedAction();
    }
}
