/*
 * Finds the characters to underline, paragraph by paragraph, and words their tool tip. Underlining
 * and the window's tool tip both ask isMarked, so they agree on what is marked.
 */
#include "window/Gb2312Marks.h"

#include "conversion/CodeValue.h"
#include "conversion/InputRules.h"
#include "window/QtText.h"

#include <QPlainTextEdit>
#include <QTextCharFormat>

// The document becomes the highlighter's parent and owns it; the box is kept only for its palette.
Gb2312Marks::Gb2312Marks(QPlainTextEdit *textBox)
    : QSyntaxHighlighter(textBox->document()), box(textBox) {
    setObjectName(QStringLiteral("Gb2312Marks"));
}

bool Gb2312Marks::isMarked(char16_t unit) {
    // The verdict of the console programs' --gb2312; only a character the
    // window converts gets it, so refused ones stay unmarked.
    return consoleRefusal(unit, {.gb2312Only = true}) == Refusal::notInGb2312;
}

QString Gb2312Marks::toolTipFor(char16_t unit) {
    const auto code = static_cast<CodeValue>(gbkCodeOf(unit));
    return QStringLiteral("“%1”（0x%2）不在 GB2312 中，只带 GB2312 字库的液晶模块显示不了它。")
        .arg(QChar(unit), toQString(HexText(code)));
}

void Gb2312Marks::highlightBlock(const QString &text) {
    QTextCharFormat mark;
    mark.setUnderlineStyle(QTextCharFormat::DotLine);
    // Read on each pass, so rehighlighting is enough to pick up a new colour.
    mark.setUnderlineColor(box->palette().color(QPalette::Link));
    const auto *units = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype length = text.size();
    for (qsizetype start = 0; start < length;) {
        if (!isMarked(units[start])) {
            ++start;
            continue;
        }
        // Extends over neighbouring marked units: in "a喆€b" the run starts at 1, ends at 3 and
        // gets one format of length 2.
        qsizetype end = start + 1;
        while (end < length && isMarked(units[end])) {
            ++end;
        }
        setFormat(static_cast<int>(start), static_cast<int>(end - start), mark);
        start = end;
    }
}
