#pragma once

#include <QString>
#include <QSyntaxHighlighter>

class QPlainTextEdit;

// Gives every character of an input box that converts but that a GB2312-only
// font cannot show (GBK's extension, €) a dotted underline in the palette's
// link colour, one format range a run. Characters that are refused anyway
// are left to the error notice. Only the look changes, never the text, and
// as a highlighter it re-marks just the paragraphs an edit touched.
class Gb2312Marks : public QSyntaxHighlighter {
    Q_OBJECT

public:
    explicit Gb2312Marks(QPlainTextEdit *box);

    static bool isMarked(char16_t unit);
    // “喆”（0x86B4）不在 GB2312 中，只带 GB2312 字库的液晶模块显示不了它。
    static QString toolTipFor(char16_t unit);

protected:
    void highlightBlock(const QString &text) override;

private:
    QPlainTextEdit *box;
};
