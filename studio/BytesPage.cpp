#include "studio/BytesPage.h"

#include "studio/BytesInput.h"
#include "studio/GlyphBytesPage.h"
#include "studio/PictureBytesPage.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QSettings>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

BytesPage::BytesPage(StudioServices &services, ProgramPage &glyphs, ProgramPage &pictures,
                     QWidget *parent)
    : QWidget(parent) {
    setAcceptDrops(true);
    auto *column = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    kindChoice = new QComboBox(this);
    kindChoice->setObjectName(QStringLiteral("kind"));
    kindChoice->setAccessibleName(QStringLiteral("kind"));
    kindChoice->addItem(tr("Glyphs"), QStringLiteral("glyphs"));
    kindChoice->addItem(tr("Pictures"), QStringLiteral("pictures"));
    auto *label = new QLabel(tr("Read the bytes as"), this);
    label->setBuddy(kindChoice);
    row->addWidget(label);
    row->addWidget(kindChoice);
    row->addStretch();
    column->addLayout(row);

    input = new BytesInput(services, this);
    stack = new QStackedWidget(this);
    glyphReading = new GlyphBytesPage(*input, services, stack);
    glyphReading->setObjectName(QStringLiteral("glyph bytes"));
    pictureReading = new PictureBytesPage(*input, services, stack);
    pictureReading->setObjectName(QStringLiteral("picture bytes"));
    stack->addWidget(glyphReading);
    stack->addWidget(pictureReading);
    column->addWidget(stack, 1);
    glyphReading->showSource();

    connect(kindChoice, &QComboBox::currentIndexChanged, this, [this](int index) {
        stack->setCurrentIndex(index);
        reading()->showSource();
        reading()->refresh();
    });
    // Only the page shown reads the bytes; the other reads them when shown.
    connect(input, &BytesInput::changed, this, [this] { reading()->refresh(); });
    connect(glyphReading, &ReadBackPage::takeAsked, this, [this, &glyphs] {
        glyphReading->takeLayoutTo(glyphs);
        Q_EMIT taken(&glyphs);
    });
    connect(pictureReading, &ReadBackPage::takeAsked, this, [this, &pictures] {
        pictureReading->takeLayoutTo(pictures);
        Q_EMIT taken(&pictures);
    });
}

BytesPage::Kind BytesPage::kind() const {
    return kindChoice->currentIndex() == 1 ? Kind::pictures : Kind::glyphs;
}

void BytesPage::setKind(Kind kind) {
    kindChoice->setCurrentIndex(kind == Kind::pictures ? 1 : 0);
}

ReadBackPage *BytesPage::reading() const {
    return kind() == Kind::pictures ? static_cast<ReadBackPage *>(pictureReading)
                                    : static_cast<ReadBackPage *>(glyphReading);
}

void BytesPage::applyLayout(const Layout &layout, int width, int height) {
    reading()->applyLayout(layout, width, height);
}

void BytesPage::remember(QSettings &settings) const {
    glyphReading->remember(settings);
    pictureReading->remember(settings);
    settings.setValue(QStringLiteral("bytes/kind"), kindChoice->currentData());
}

void BytesPage::recall(QSettings &settings) {
    glyphReading->recall(settings);
    pictureReading->recall(settings);
    const int kind = kindChoice->findData(settings.value(QStringLiteral("bytes/kind")));
    setKind(kind == 1 ? Kind::pictures : Kind::glyphs);
}

namespace {

// The one local file dropped, or nothing: the page reads one file.
QString droppedFile(const QMimeData *data) {
    const QList<QUrl> urls = data->urls();
    return urls.size() == 1 && urls.front().isLocalFile() ? urls.front().toLocalFile() : QString();
}

} // namespace

void BytesPage::dragEnterEvent(QDragEnterEvent *event) {
    if (!droppedFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void BytesPage::dropEvent(QDropEvent *event) {
    const QString path = droppedFile(event->mimeData());
    if (!path.isEmpty() && input->open(path)) {
        event->acceptProposedAction();
    }
}
