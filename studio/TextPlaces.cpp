#include "studio/TextPlaces.h"

#include <QPlainTextEdit>
#include <QTextBlock>

#include <algorithm>

void selectPlace(QPlainTextEdit &text, std::size_t line, std::size_t column) {
    const QTextBlock block = text.document()->findBlockByNumber(int(line) - 1);
    if (!block.isValid()) {
        return;
    }
    QTextCursor cursor(block);
    // Columns count code points; the editor counts UTF-16 units.
    const QString row = block.text();
    int at = 0;
    for (std::size_t point = 1; point < column && at < row.size(); ++point) {
        at += row.at(at).isHighSurrogate() ? 2 : 1;
    }
    // The whole character, both halves of a surrogate pair.
    const int units = at < row.size() && row.at(at).isHighSurrogate() ? 2 : 1;
    cursor.setPosition(block.position() + at);
    cursor.setPosition(block.position() + std::min(at + units, int(row.size())),
                       QTextCursor::KeepAnchor);
    text.setTextCursor(cursor);
    text.setFocus();
}
