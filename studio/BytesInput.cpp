/*
 * An editor for the bytes to be read back, with the name of the file they belong to. The state
 * that matters is asOnDisk: a successful open or save sets it, an edit or setText clears it, and
 * while it is set held() gives nothing, so that the file at path() is read instead. Text set by
 * the code itself goes in with the editor's signals blocked, which leaves edited() to the changes
 * made in the editor. Each change of state ends in changed(), emitted after the fields agree with
 * each other.
 */
#include "studio/BytesInput.h"

#include "studio/PageRuns.h"
#include "studio/StudioServices.h"
#include "studio/TextPlaces.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Stands for the file's name until there is one: in path(), in the label and as the name suggested
// when saving.
const QString kUnsaved = QStringLiteral("bytes.c");
constexpr int kBytesPerLine = 16;

bool isBinaryName(const QString &path) {
    return path.endsWith(QStringLiteral(".bin"), Qt::CaseInsensitive);
}

// A name C takes for the array a .bin's bytes are shown in.
QString arrayNameOf(const QString &path) {
    // Only the last suffix is cut: "font.v2.bin" gives "font.v2" and then "font_v2". "16x16.bin"
    // gives "_16x16", and ".bin", with nothing before the dot, gives "_".
    QString name = QFileInfo(path).completeBaseName();
    for (QChar &c : name) {
        // isLetterOrNumber also holds for letters outside ASCII, hence the second test: an é
        // becomes an underscore.
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80)) {
            c = u'_';
        }
    }
    if (name.isEmpty() || name.front().isDigit()) {
        name.prepend(u'_');
    }
    return name;
}

QString asCArray(const QString &path, const QByteArray &bytes) {
    QString shown = QStringLiteral("// %1, %2 bytes\nconst unsigned char %3[] = {")
                        .arg(QFileInfo(path).fileName())
                        .arg(bytes.size())
                        .arg(arrayNameOf(path));
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // A new line starts at bytes 0, 16, 32 and so on, so 17 bytes make two lines, the second
        // with one byte.
        shown += i % kBytesPerLine == 0 ? QStringLiteral("\n    ") : QStringLiteral(" ");
        // The cast keeps a byte above 0x7F from turning negative where char is signed. Byte 10
        // goes from "a" to "A" to "0A", and is shown as 0x0A with its comma.
        shown += QStringLiteral("0x%1,").arg(
            QString::number(quint8(bytes[i]), 16).toUpper().rightJustified(2, u'0'));
    }
    shown += QStringLiteral("\n};\n");
    return shown;
}

// A C file's text: UTF-8, or GBK where it is none (old firmware's comments).
QString textOf(const QByteArray &bytes) {
    const std::string_view view(bytes.constData(), std::size_t(bytes.size()));
    const QString utf8 = QString::fromUtf8(bytes);
    // Bytes that are not UTF-8 are decoded to replacement characters, which do not encode back to
    // the same bytes. The comparison therefore tells the two encodings apart without a separate
    // check.
    return utf8.toUtf8() == bytes ? utf8 : page_runs::textOf(view, true);
}

} // namespace

BytesInput::BytesInput(StudioServices &desktop, QWidget *parent)
    : QWidget(parent), services(desktop) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    name = new QLabel(this);
    name->setObjectName(QStringLiteral("bytes file"));
    name->setAccessibleName(QStringLiteral("bytes file"));
    auto *openButton = new QPushButton(tr("Open..."), this);
    openButton->setObjectName(QStringLiteral("open bytes"));
    openButton->setAccessibleName(QStringLiteral("open bytes"));
    saveButton = new QPushButton(tr("Save"), this);
    saveButton->setObjectName(QStringLiteral("save bytes"));
    saveButton->setAccessibleName(QStringLiteral("save bytes"));
    row->addWidget(name, 1);
    row->addWidget(openButton);
    row->addWidget(saveButton);
    column->addLayout(row);
    text = new QPlainTextEdit(this);
    text->setObjectName(QStringLiteral("bytes"));
    text->setAccessibleName(QStringLiteral("bytes"));
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setPlaceholderText(
        tr("Paste a C array of glyphs or pictures, or open a C file or a .bin"));
    text->setMinimumHeight(160);
    column->addWidget(text);
    connect(text, &QPlainTextEdit::textChanged, this, &BytesInput::edited);
    connect(openButton, &QPushButton::clicked, this, [this] {
        const QString path = services.fileToOpen(
            tr("Open bytes"), tr("C files and bytes (*.c *.h *.bin);;All files (*)"));
        if (!path.isEmpty()) {
            open(path);
        }
    });
    connect(saveButton, &QPushButton::clicked, this, &BytesInput::save);
    // Comes last because it writes to the label and the button, which must exist by then. With no
    // file and asOnDisk false, Save starts out enabled.
    setFile(QString(), false);
}

// The name is given even when no such file exists yet, as "bytes.c" for text never saved; held()
// then supplies the contents.
std::string BytesInput::path() const {
    const QByteArray bytes = (file.isEmpty() ? kUnsaved : file).toUtf8();
    return {bytes.constData(), std::size_t(bytes.size())};
}

// Nothing and an empty string differ: nothing sends the reader to the disk, while an editor just
// cleared gives an empty text to be read as it is.
std::optional<std::string> BytesInput::held() const {
    if (asOnDisk) {
        return std::nullopt;
    }
    const QByteArray bytes = text->toPlainText().toUtf8();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

bool BytesInput::open(const QString &path) {
    QFile opened(path);
    if (!opened.open(QIODevice::ReadOnly)) {
        services.tell(tr("%1: cannot read: %2").arg(path, opened.errorString()));
        return false;
    }
    // The file is read before a field or the editor changes, so the failure above leaves the old
    // text in place.
    const QByteArray read = opened.readAll();
    const bool bytesAlone = isBinaryName(path);
    {
        // Unblocked, the new text would run edited(), which would announce a change while file
        // still holds the old name.
        const QSignalBlocker quiet(text);
        text->setPlainText(bytesAlone ? asCArray(path, read) : textOf(read));
    }
    // Set before setFile, which reads it for the label and the button and then emits changed().
    asOnDisk = true;
    setFile(path, bytesAlone);
    return true;
}

// True means the text is on the disk, also when there was nothing to write. A cancelled dialog or
// a failed write gives false and leaves the name and the state as they were.
bool BytesInput::save() {
    if (asOnDisk) {
        return true;
    }
    QString target = file;
    if (target.isEmpty()) {
        target = services.fileToSave(tr("Save the bytes"), kUnsaved,
                                     tr("C files (*.c *.h);;All files (*)"));
        if (target.isEmpty()) {
            return false;
        }
    }
    // The text is written as UTF-8 whatever it was read as, so a file read as GBK changes its
    // encoding when it is saved.
    const QByteArray written = text->toPlainText().toUtf8();
    if (!writeWhole(services, target,
                    std::string_view(written.constData(), std::size_t(written.size())))) {
        return false;
    }
    asOnDisk = true;
    setFile(target, false);
    return true;
}

void BytesInput::setText(const QString &pasted) {
    {
        const QSignalBlocker quiet(text);
        text->setPlainText(pasted);
    }
    // The pasted text has no file, so the name of one opened before is dropped and save() will ask
    // for a new one.
    asOnDisk = false;
    setFile(QString(), false);
}

void BytesInput::clear() {
    setText(QString());
}

// The one place where the file, the label and the button change together. Callers set asOnDisk
// first, since it decides between "font.c" and "font.c (changed, not saved)". The signal goes
// last, when path() and held() already give the new answers.
void BytesInput::setFile(const QString &path, bool bytesAlone) {
    file = path;
    binary = bytesAlone;
    if (file.isEmpty()) {
        name->setText(tr("%1 (not saved)").arg(kUnsaved));
    } else {
        name->setText(asOnDisk ? file : tr("%1 (changed, not saved)").arg(file));
    }
    saveButton->setEnabled(!asOnDisk);
    Q_EMIT changed();
}

void BytesInput::edited() {
    // Only the first edit after an open or a save changes the name and the button; later ones just
    // announce the new text.
    if (!asOnDisk) {
        Q_EMIT changed();
        return;
    }
    asOnDisk = false;
    // The bytes of a .bin typed over are a C file's text now, not the .bin's.
    setFile(binary ? QString() : file, false);
}

void BytesInput::select(std::size_t line, std::size_t column) {
    selectPlace(*text, line, column);
}
