/*
 * Keeps a text with its exact line breaks beside Qt's document, which counts every break as one
 * position. The held text and the list of CR LF breaks stay valid while the document's revision
 * matches; after an edit, the next read rebuilds both. Selections and copies translate between
 * document positions and text offsets through that list, so the readers refresh it first. Mouse
 * events go to the base class and to a click detector, which decides when to emit the signals.
 */
#include "window/TextBox.h"

#include "window/QtText.h"

#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

TextBox::TextBox(QWidget *parent) : QPlainTextEdit(parent) {
    revision = document()->revision();
}

std::u16string TextBox::text() const {
    readDocumentIfEdited();
    return heldText;
}

void TextBox::setText(std::u16string_view text) {
    heldText = text;
    pairedBreaks.clear();
    // The same rule the document applies on insertion: CR LF is one break.
    int position = 0;
    // The extra step over LF keeps position in document units: in "a\r\nb" the break is at 1 and b
    // at 2, though b's offset is 3.
    for (std::size_t i = 0; i < text.size(); ++i, ++position) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            pairedBreaks.push_back(position);
            ++i;
        }
    }
    setPlainText(toQString(text));
    // Taken after setPlainText, which changes the revision; an earlier value would make the next
    // read rebuild the text and turn a lone CR or LF into CR LF.
    revision = document()->revision();
}

void TextBox::readDocumentIfEdited() const {
    if (revision == document()->revision()) {
        return;
    }
    heldText.clear();
    pairedBreaks.clear();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block != document()->begin()) {
            // A block's break sits just before its first character. Blocks come in document order,
            // so the list stays sorted, as the binary search in textOffset needs.
            pairedBreaks.push_back(block.position() - 1);
            heldText += u"\r\n";
        }
        heldText += toU16String(block.text());
    }
    revision = document()->revision();
}

// Adds one for each CR LF strictly before the position. In "ab\r\ncd" the break is at 2, so
// position 2 gives offset 2 and position 3 gives 4.
qsizetype TextBox::textOffset(int position) const {
    const auto before = std::lower_bound(pairedBreaks.begin(), pairedBreaks.end(), position);
    return position + (before - pairedBreaks.begin());
}

int TextBox::documentPosition(qsizetype offset) const {
    // Each paired break before a position adds one unit to its offset.
    int low = 0;
    int high = document()->characterCount() - 1;
    while (low < high) {
        // Rounding up keeps the loop moving when high is low + 1. The search ends on the last
        // position whose offset does not exceed the target: in "ab\r\ncd", offset 3, between CR
        // and LF, gives position 2.
        const int middle = low + (high - low + 1) / 2;
        if (textOffset(middle) <= offset) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return low;
}

void TextBox::setSelection(qsizetype start, qsizetype length) {
    readDocumentIfEdited();
    const auto size = static_cast<qsizetype>(heldText.size());
    start = std::clamp<qsizetype>(start, 0, size);
    // An end past the text is cut to its size, and a negative length gives an empty selection at
    // start.
    const qsizetype end = std::clamp<qsizetype>(start + length, start, size);
    QTextCursor cursor(document());
    cursor.setPosition(documentPosition(start));
    cursor.setPosition(documentPosition(end), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

std::u16string TextBox::selectedText() const {
    readDocumentIfEdited();
    const QTextCursor cursor = textCursor();
    const qsizetype start = textOffset(cursor.selectionStart());
    const qsizetype end = textOffset(cursor.selectionEnd());
    return heldText.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

int TextBox::characterAt(QPoint point) const {
    const QTextBlock block = cursorForPosition(point).block();
    // Line geometry is relative to its block, so the block's scrolled origin is subtracted from
    // the viewport point.
    const QPointF inBlock =
        QPointF(point) - blockBoundingGeometry(block).translated(contentOffset()).topLeft();
    const QTextLayout *layout = block.layout();
    for (int index = 0; layout != nullptr && index < layout->lineCount(); ++index) {
        const QTextLine line = layout->lineAt(index);
        const QRectF text = line.naturalTextRect();
        if (inBlock.y() < line.y() || inBlock.y() >= line.y() + line.height() ||
            inBlock.x() < text.left() || inBlock.x() >= text.right()) {
            continue;
        }
        const int position = line.xToCursor(inBlock.x(), QTextLine::CursorOnCharacter);
        // A position at the end of the line has no character of that line under it, hence -1.
        return position < line.textStart() + line.textLength() ? block.position() + position : -1;
    }
    return -1;
}

// Supplies the held characters for copying and dragging, in place of Qt's own export of the
// selection.
QMimeData *TextBox::createMimeDataFromSelection() const {
    auto *mime = new QMimeData;
    mime->setText(toQString(selectedText()));
    return mime;
}

void TextBox::mousePressEvent(QMouseEvent *event) {
    clicks.pressed();
    QPlainTextEdit::mousePressEvent(event);
}

void TextBox::mouseReleaseEvent(QMouseEvent *event) {
    QPlainTextEdit::mouseReleaseEvent(event);
    if (clicks.isClick(*event)) {
        Q_EMIT clicked();
    }
}

void TextBox::mouseDoubleClickEvent(QMouseEvent *event) {
    QPlainTextEdit::mouseDoubleClickEvent(event);
    // The base class has already selected the word, so a slot that sets its own selection is not
    // overridden.
    if (clicks.isDoubleClick(*event)) {
        Q_EMIT doubleClicked();
    }
}
