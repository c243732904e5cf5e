#pragma once

#include <QString>

#include <string>
#include <string_view>

// The conversion core speaks UTF-16 as std::u16string; Qt as QString. Both
// hold the same code units, so these copy without changing any.

inline QString toQString(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar *>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

inline std::u16string toU16String(const QString &text) {
    return text.toStdU16String();
}
