/*
 * Carries out the window's notices, clipboard writes and clock reads through Qt. The text of a
 * notice or copy arrives as UTF-16 and becomes a QString first.
 */
#include "window/SystemServices.h"

#include "window/QtText.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>

namespace {

QMessageBox::Icon messageBoxIcon(NoticeIcon icon) {
    switch (icon) {
    case NoticeIcon::error:
        return QMessageBox::Critical;
    case NoticeIcon::information:
        return QMessageBox::Information;
    case NoticeIcon::none:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void MessageBoxNotices::show(const Notice &notice) {
    // A label breaks lines at LF alone; the notice's own lines are CR LF.
    QString text = toQString(notice.text);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(messageBoxIcon(notice.icon), toQString(notice.title), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    // Without this, Qt guesses the format, and text that looks like HTML would be rendered as
    // markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool SystemClipboard::putText(std::u16string_view text) {
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    const QString wanted = toQString(text);
    clipboard->setText(wanted);
    // QClipboard::setText reports no result, so reading the text back is how a failed write shows.
    return clipboard->text() == wanted;
}

QDateTime SystemClock::now() const {
    return QDateTime::currentDateTime();
}
