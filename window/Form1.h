#pragma once

// Data flow: Text1 (input box) → CR LF pairs removed → WriteCodeTable → Text2
// (output box) or an error notice → double-click or Ctrl+C in Text2 →
// clipboard. Every user action and timer tick is one handler here; notices,
// the clipboard and the clock go through WindowServices. Beside the flow,
// Gb2312Marks underlines in Text1 what a GB2312-only font cannot show.

#include "conversion/CodeTableWindow.h"
#include "window/ClickDetector.h"
#include "window/WindowServices.h"

#include <QWidget>

#include <string_view>

class Gb2312Marks;
class QHelpEvent;
class QLabel;
class QPushButton;
class QStatusBar;
class QTimer;
class TextBox;

class Form1 : public QWidget, private CodeTableWindow {
    Q_OBJECT

public:
    explicit Form1(WindowServices windowServices, QWidget *parent = nullptr);

    static constexpr std::u16string_view kCopiedText = u"转换内容已经复制到剪切板";
    static constexpr std::u16string_view kCopiedTitle = u"提示";
    static constexpr std::u16string_view kCopyFailedText =
        u"无法写入剪切板，转换内容没有复制，请稍后再试";
    static constexpr std::u16string_view kHiddenTitle = u"发现彩蛋咯！";
    static constexpr std::u16string_view kWindowMessage =
        u"你好，我是Dessimor，感谢你使用这个软件！希望你能喜欢！\r\n"
        u"这是一个隐藏的彩蛋！哈哈！\r\n"
        u"你能把这个点出来证明你真的很蛋疼！生活有时候需要点惊喜~\r\n"
        u"这个软件的完工时间是：2014年6月20日 00:55:35 于自己的小窝~";
    static constexpr std::u16string_view kPanelMessage = u"有梦想的人，志在四方\r\n"
                                                         u"有勇气的人，闯荡天涯\r\n"
                                                         u"有信仰的人，无惧艰难\r\n"
                                                         u"只要红旗在飘，我们的阵地就在\r\n"
                                                         u"                       ——Halbrenn";
    // From this many clicks on, each click shows its hidden message.
    static constexpr qint16 kClicksToReveal = 10;

    static QString clockText(const QDateTime &time);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void Load();
    void ConvertInput();
    void Clear();
    void selectAllOfInput();
    void copyAllOfOutput();
    void copySelectionOfOutput();
    void showClock();
    void countClick(qint16 &count, std::u16string_view message);
    bool handleInputKey(QKeyEvent &key);
    void showMarkToolTip(const QHelpEvent &help);

    void setOutputText(std::u16string_view text) override;
    void focusOutput() override;
    void showNotice(const Notice &notice) override;

    WindowServices services;
    TextBox *Text1;
    TextBox *Text2;
    QLabel *Label1;
    QLabel *Label2;
    QPushButton *Command1;
    QPushButton *Command2;
    QStatusBar *StatusBar1;
    QLabel *StatusBar1Panel1;
    QTimer *Timer1;
    Gb2312Marks *marks;
    qint16 FormClickCount = 0;
    qint16 PanelClickCount = 0;
    ClickDetector surfaceClicks;
    ClickDetector panelClicks;
};
