#pragma once

#include "window/ClickDetector.h"

#include <QPlainTextEdit>

#include <string>
#include <string_view>
#include <vector>

// A multi-line text box that hands back exactly the characters it holds, line
// breaks as CR LF. Qt's document turns CR LF, a lone CR or LF and U+2029 into
// the same paragraph break and its plain-text export rewrites no-break spaces,
// so the box keeps the text it was given until the user edits it, and reads
// the raw document otherwise. Offsets and lengths count UTF-16 units of that
// text, as the code-table run does.
class TextBox : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TextBox(QWidget *parent);

    std::u16string text() const;
    void setText(std::u16string_view text);
    void setSelection(qsizetype start, qsizetype length);
    std::u16string selectedText() const;
    // The document position of the character under a point of the viewport,
    // or -1 where there is none.
    int characterAt(QPoint point) const;

Q_SIGNALS:
    void clicked();
    void doubleClicked();

protected:
    QMimeData *createMimeDataFromSelection() const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void readDocumentIfEdited() const;
    qsizetype textOffset(int documentPosition) const;
    int documentPosition(qsizetype textOffset) const;

    // The text, and the document positions of the breaks it holds as CR LF
    // (two units for one position), valid while the document is at `revision`.
    mutable std::u16string heldText;
    mutable std::vector<int> pairedBreaks;
    mutable int revision = -1;
    ClickDetector clicks;
};
