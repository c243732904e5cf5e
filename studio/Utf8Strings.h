#pragma once

#include <QString>

#include <string>
#include <string_view>

// The jobs speak UTF-8 std::string, the widgets QString.
inline QString qtString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

inline std::string utf8String(const QString &text) {
    const QByteArray bytes = text.toUtf8();
    return {bytes.constData(), std::size_t(bytes.size())};
}
