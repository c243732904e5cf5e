/*
 * Edits one strings text and ties it to a file name that stays empty until the text is opened from
 * a file or saved to one. The buttons do no file work: they emit openAsked and saveAsked, and the
 * owner calls back into open or save with the encoding. Typing, opening, saving and clearing all
 * reach the owner as `changed`, after which path() and bytes() give the new state.
 */
#include "studio/StringsInput.h"

#include "conversion/CodeValue.h"
#include "studio/PageRuns.h"
#include "studio/StudioServices.h"
#include "studio/TextPlaces.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

StringsInput::StringsInput(StudioServices &desktop, QWidget *parent)
    : QWidget(parent), services(desktop) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    name = new QLabel(tr("strings.txt (not saved)"), this);
    name->setObjectName(QStringLiteral("strings file"));
    auto *openButton = new QPushButton(tr("Open..."), this);
    openButton->setObjectName(QStringLiteral("open strings"));
    openButton->setAccessibleName(QStringLiteral("open strings"));
    auto *saveButton = new QPushButton(tr("Save"), this);
    saveButton->setObjectName(QStringLiteral("save strings"));
    saveButton->setAccessibleName(QStringLiteral("save strings"));
    row->addWidget(name, 1);
    row->addWidget(openButton);
    row->addWidget(saveButton);
    column->addLayout(row);
    text = new QPlainTextEdit(this);
    text->setObjectName(QStringLiteral("strings"));
    text->setAccessibleName(QStringLiteral("strings"));
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    column->addWidget(text);
    connect(text, &QPlainTextEdit::textChanged, this, &StringsInput::changed);
    connect(openButton, &QPushButton::clicked, this, &StringsInput::openAsked);
    connect(saveButton, &QPushButton::clicked, this, &StringsInput::saveAsked);
}

std::string StringsInput::path() const {
    const QByteArray bytes = (file.isEmpty() ? QStringLiteral("strings.txt") : file).toUtf8();
    return {bytes.constData(), std::size_t(bytes.size())};
}

void StringsInput::setPath(const QString &path) {
    file = path;
    name->setText(path.isEmpty() ? tr("strings.txt (not saved)") : path);
    Q_EMIT changed();
}

std::string StringsInput::bytes(bool gbk) const {
    const QString plain = text->toPlainText();
    if (!gbk) {
        const QByteArray utf8 = plain.toUtf8();
        return {utf8.constData(), std::size_t(utf8.size())};
    }
    std::string encoded;
    // Each UTF-16 unit is looked up by itself. A two-byte code goes out high byte first: 0xB0A1
    // becomes B0 then A1, while a one-byte code such as 0x41 is the low byte alone.
    for (const QChar unit : plain) {
        const std::uint16_t code = gbkCodeOf(unit.unicode());
        if (isDoubleByte(code)) {
            encoded += char(code >> 8);
        }
        encoded += char(code & 0xFF);
    }
    return encoded;
}

bool StringsInput::open(const QString &path, bool gbk) {
    QFile opened(path);
    if (!opened.open(QIODevice::ReadOnly)) {
        services.tell(tr("%1: cannot read: %2").arg(path, opened.errorString()));
        return false;
    }
    const QByteArray read = opened.readAll();
    QString loaded;
    if (gbk) {
        loaded =
            page_runs::textOf(std::string_view(read.constData(), std::size_t(read.size())), true);
    } else {
        loaded = QString::fromUtf8(read);
    }
    // Without the blocker setPlainText would lead to `changed` while `file` still holds the old
    // name. It silences only the editor, so setPath below still emits once, with text and name in
    // step.
    const QSignalBlocker quiet(text);
    text->setPlainText(loaded);
    setPath(path);
    return true;
}

bool StringsInput::save(bool gbk) {
    // A text that has a file is written there without a dialog; cancelling the dialog returns
    // false with nothing written.
    QString target = file;
    if (target.isEmpty()) {
        target = services.fileToSave(tr("Save the strings"), QStringLiteral("strings.txt"),
                                     tr("Text files (*.txt);;All files (*)"));
        if (target.isEmpty()) {
            return false;
        }
    }
    if (!writeWhole(services, target, bytes(gbk))) {
        return false;
    }
    // Only after the write has succeeded, so a failed first save leaves the text without a file.
    setPath(target);
    return true;
}

void StringsInput::select(std::size_t line, std::size_t column) {
    selectPlace(*text, line, column);
}

void StringsInput::clear() {
    {
        // One `changed`, from setPath, instead of a second one for the emptied text.
        const QSignalBlocker quiet(text);
        text->clear();
    }
    setPath(QString());
}
