/*
 * Builds a fixed-size window in code and routes what the user does in it. Button, text box and
 * timer signals go straight to handlers, while eventFilter picks up keys, tool tips and status bar
 * clicks before the watched widgets see them. A conversion is started with the form itself as the
 * receiver, so results come back through setOutputText, focusOutput and showNotice. Clicks on the
 * bare window and on the status bar have separate counters and detectors, and both end in
 * countClick.
 */
#include "window/Form1.h"

#include "conversion/InputRules.h"
#include "conversion/Module1.h"
#include "window/Gb2312Marks.h"
#include "window/QtText.h"
#include "window/TextBox.h"

#include <QGuiApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolTip>

#include <limits>

namespace {

// The layout is drawn in twips; 15 twips make one pixel at 96 dpi and Qt
// scales pixels on high-density screens.
constexpr int kTwipsPerPixel = 15;

// Division truncates, which loses nothing while the figures are multiples of 15: 1560, 120, 6855,
// 2535 becomes 104, 8, 457, 169.
QRect twips(int left, int top, int width, int height) {
    return {left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel,
            height / kTwipsPerPixel};
}

// Rounds up, for sizes that are no multiple of 15: 3500 gives 234, where plain division would give
// 233 and fall short.
constexpr int pixelsAtLeast(int twipCount) {
    return (twipCount + kTwipsPerPixel - 1) / kTwipsPerPixel;
}

// The parent owns the new widget, so the returned pointer must not be deleted by the caller.
template <typename Widget>
Widget *control(QWidget *parent, const char *name, const QRect &geometry) {
    auto *widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    // A click that a control leaves unhandled is still no click on the window.
    widget->setAttribute(Qt::WA_NoMousePropagation);
    return widget;
}

TextBox *textBox(QWidget *parent, const char *name, const QRect &geometry) {
    auto *box = control<TextBox>(parent, name, geometry);
    // Tab would otherwise be typed into the text instead of moving along the tab order.
    box->setTabChangesFocus(true);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return box;
}

// Enter and keypad Enter, with or without Shift, and Ctrl+M give a carriage
// return; Ctrl+Enter gives a line feed and Alt+Enter nothing.
bool producesCarriageReturn(const QKeyEvent &key) {
    // Keypad Enter carries KeypadModifier, which would make the exact comparisons below fail.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    // The Enter keys are decided by modifiers alone and never reach the text test at the end.
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
        return modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier;
    }
    if (key.key() == Qt::Key_M) {
        return modifiers == Qt::ControlModifier ||
               modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
    }
    return key.text() == QStringLiteral("\r");
}

} // namespace

// Members are initialised in the order the header declares them: StatusBar1 must stay ahead of its
// panel, and Text1 ahead of marks, since each is passed on at once.
Form1::Form1(WindowServices windowServices, QWidget *parent)
    : QWidget(parent), services(windowServices),
      Text1(textBox(this, "Text1", twips(1560, 120, 6855, 2535))),
      Text2(textBox(this, "Text2", twips(1560, 2880, 6855, 2535))),
      Label1(control<QLabel>(this, "Label1", twips(120, 120, 1215, 495))),
      Label2(control<QLabel>(this, "Label2", twips(120, 2880, 1215, 495))),
      Command1(control<QPushButton>(this, "Command1", twips(1560, 5640, 1455, 495))),
      Command2(control<QPushButton>(this, "Command2", twips(6960, 5640, 1455, 495))),
      StatusBar1(control<QStatusBar>(this, "StatusBar1", twips(0, 6225, 8640, 375))),
      StatusBar1Panel1(new QLabel(StatusBar1)), Timer1(new QTimer(this)),
      marks(new Gb2312Marks(Text1)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Varnolet"));
    setWindowIcon(QIcon(QStringLiteral(":/quelmar.ico")));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(8640 / kTwipsPerPixel, 6600 / kTwipsPerPixel);
    // Needs the size fixed above, because rect() supplies the half-size to subtract. On a free
    // area of 1920 by 1040 at the origin, (959, 519) minus (287, 219) puts the window at (672,
    // 300).
    move(screen()->availableGeometry().center() - rect().center());

    Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text2->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text2->setReadOnly(true);
    // Has to follow setReadOnly, which sets interaction flags of its own and would overwrite
    // these.
    Text2->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Text2->setFocusPolicy(Qt::StrongFocus);
    for (QLabel *label : {Label1, Label2}) {
        // Captions longer than the label wrap onto its second line.
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    Label1->setBuddy(Text1);
    Label2->setBuddy(Text2);
    for (QPushButton *button : {Command1, Command2}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    // Each call places its second widget after its first, so the pairs must be chained in this
    // order.
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Command1);
    setTabOrder(Command1, Command2);

    StatusBar1->setSizeGripEnabled(false);
    StatusBar1Panel1->setObjectName(QStringLiteral("StatusBar1Panel1"));
    StatusBar1Panel1->setMinimumWidth(pixelsAtLeast(3500));
    StatusBar1->addWidget(StatusBar1Panel1);
    // Clicks on the panel fall through to the bar, which keeps them from the window.
    StatusBar1->installEventFilter(this);

    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);

    connect(Command1, &QPushButton::clicked, this, &Form1::ConvertInput);
    connect(Command2, &QPushButton::clicked, this, &Form1::Clear);
    connect(Text1, &TextBox::clicked, this, &Form1::selectAllOfInput);
    connect(Text2, &TextBox::doubleClicked, this, &Form1::copyAllOfOutput);
    connect(Timer1, &QTimer::timeout, this, &Form1::showClock);
    // Key presses arrive at the box but tool tip requests at its viewport, so Text1 needs the
    // filter on both.
    Text1->installEventFilter(this);
    Text1->viewport()->installEventFilter(this);
    Text2->installEventFilter(this);

    Load();
    Text1->setFocus();
}

// Relies on the interval being set already; a timer left at zero would fire on each pass of the
// event loop. The first tick comes after a second, so the panel is blank until then.
void Form1::Load() {
    Timer1->start();
    Label1->setText(QStringLiteral("需要转换的字符："));
    Label2->setText(QStringLiteral("转换出的字码："));
    Command1->setText(QStringLiteral("转换字符"));
    Command2->setText(QStringLiteral("清除所有内容"));
}

// Line breaks only fold the input for reading: "ab", CR LF, "cd" is converted as "abcd".
void Form1::ConvertInput() {
    Module1::WriteCodeTable(removeLineBreaks(Text1->text()), *this);
}

void Form1::Clear() {
    Text1->setText({});
    Text2->setText({});
}

// The length must come from text(), which counts a break as two units: "a", CR LF, "b" is 4 long
// here but only 3 document positions.
void Form1::selectAllOfInput() {
    Text1->setSelection(0, static_cast<qsizetype>(Text1->text().size()));
}

// Selects first because selectedText() reads the selection; it also shows the user what was
// copied.
void Form1::copyAllOfOutput() {
    Text2->setSelection(0, static_cast<qsizetype>(Text2->text().size()));
    if (services.clipboard.putText(Text2->selectedText())) {
        showNotice(
            {std::u16string(kCopiedText), std::u16string(kCopiedTitle), NoticeIcon::information});
    } else {
        showNotice({std::u16string(kCopyFailedText), std::u16string(Module1::kErrorTitle),
                    NoticeIcon::error});
    }
}

// Unlike the double-click copy, this shows no notice, whatever putText returns.
void Form1::copySelectionOfOutput() {
    services.clipboard.putText(Text2->selectedText());
}

// Pads with zeros to a constant width, so 5 March 2024, 7:08:09 reads 2024年03月05日 07:08:09.
QString Form1::clockText(const QDateTime &time) {
    const QDate date = time.date();
    const QTime clock = time.time();
    const QChar zero(u'0');
    return QStringLiteral("当前时间：%1年%2月%3日 %4:%5:%6")
        .arg(date.year(), 4, 10, zero)
        .arg(date.month(), 2, 10, zero)
        .arg(date.day(), 2, 10, zero)
        .arg(clock.hour(), 2, 10, zero)
        .arg(clock.minute(), 2, 10, zero)
        .arg(clock.second(), 2, 10, zero);
}

// Reads the clock afresh rather than adding a second, so late or lost ticks cause no drift.
void Form1::showClock() {
    StatusBar1Panel1->setText(clockText(services.clock.now()));
}

// Counts before comparing, so the ninth click is silent and the tenth shows the message. The count
// is stored before the modal notice opens.
void Form1::countClick(qint16 &count, std::u16string_view message) {
    // Saturates: past the top every click still shows the message.
    if (count < std::numeric_limits<qint16>::max()) {
        ++count;
    }
    if (count >= kClicksToReveal) {
        showNotice({std::u16string(message), std::u16string(kHiddenTitle), NoticeIcon::none});
    }
}

// Clears a double-click mark whose release never arrived; it would otherwise swallow the next
// click.
void Form1::mousePressEvent(QMouseEvent *event) {
    surfaceClicks.pressed();
    QWidget::mousePressEvent(event);
}

void Form1::mouseReleaseEvent(QMouseEvent *event) {
    if (surfaceClicks.isClick(*event)) {
        countClick(FormClickCount, kWindowMessage);
    }
}

// Called for the mark it leaves in the detector, not for its result: the release that follows is
// then not counted, and a double-click adds one.
void Form1::mouseDoubleClickEvent(QMouseEvent *event) {
    surfaceClicks.isDoubleClick(*event);
}

// Returns true when the key is used up. The conversion runs before the break is inserted, so it
// sees the text as it stood.
bool Form1::handleInputKey(QKeyEvent &key) {
    if (!producesCarriageReturn(key)) {
        return false;
    }
    ConvertInput();
    // Only Shift needs testing, as producesCarriageReturn has already turned away Enter with Ctrl
    // or Alt. Plain Enter goes on to the box, which types the break itself.
    const bool plainEnter = (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
                            !(key.modifiers() & Qt::ShiftModifier);
    if (plainEnter) {
        return false;
    }
    // Shift+Enter would insert a soft line separator and Ctrl+M nothing: give
    // them the paragraph break that Enter types.
    Text1->textCursor().insertText(QStringLiteral("\n"));
    // Inserting through a cursor does not scroll the box.
    Text1->ensureCursorVisible();
    return true;
}

void Form1::showMarkToolTip(const QHelpEvent &help) {
    const int position = Text1->characterAt(help.pos());
    // The zero is a mere filler for position -1; the test below checks the position before using
    // the unit.
    const char16_t unit = position < 0 ? u'\0' : Text1->document()->characterAt(position).unicode();
    if (position >= 0 && Gb2312Marks::isMarked(unit)) {
        QToolTip::showText(help.globalPos(), Gb2312Marks::toolTipFor(unit), Text1->viewport());
    } else {
        QToolTip::hideText();
    }
}

// True stops an event, false lets the widget handle it too. Palette changes and status bar clicks
// drop through to the base class.
bool Form1::eventFilter(QObject *watched, QEvent *event) {
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        return handleInputKey(static_cast<QKeyEvent &>(*event));
    }
    if (watched == Text1->viewport() && event->type() == QEvent::ToolTip) {
        showMarkToolTip(static_cast<const QHelpEvent &>(*event));
        return true;
    }
    if (watched == Text1 && event->type() == QEvent::PaletteChange) {
        // The marks take their colour from the palette: a new theme re-marks.
        marks->rehighlight();
    }
    if (watched == Text2 && event->type() == QEvent::KeyPress) {
        const auto &key = static_cast<const QKeyEvent &>(*event);
        if (key.key() == Qt::Key_C &&
            (key.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
            copySelectionOfOutput();
        }
        // The box still receives the key, so moving and selecting by keyboard keep working.
        return false;
    }
    if (watched == StatusBar1) {
        if (event->type() == QEvent::MouseButtonPress) {
            panelClicks.pressed();
        } else if (event->type() == QEvent::MouseButtonRelease &&
                   panelClicks.isClick(static_cast<const QMouseEvent &>(*event))) {
            countClick(PanelClickCount, kPanelMessage);
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            panelClicks.isDoubleClick(static_cast<const QMouseEvent &>(*event));
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Private here, so a conversion reaches this and the next two overrides only through the
// CodeTableWindow reference from ConvertInput.
void Form1::setOutputText(std::u16string_view text) {
    Text2->setText(text);
}

void Form1::focusOutput() {
    Text2->setFocus();
}

void Form1::showNotice(const Notice &notice) {
    services.notices.show(notice);
}
