#pragma once

#include <QString>

#include <string_view>

// What the studio asks of the desktop: files chosen in its dialogs and the
// clipboard. Tests put a recorder in their place.
class StudioServices {
public:
    virtual ~StudioServices() = default;
    // An empty name when the user cancels.
    virtual QString fileToOpen(const QString &title, const QString &filter) = 0;
    virtual QString fileToSave(const QString &title, const QString &suggested,
                               const QString &filter) = 0;
    virtual void copy(const QString &text) = 0;
    // Said to the user, such as why a file could not be read.
    virtual void tell(const QString &text) = 0;
};

// Writes the bytes to the file whole, or leaves it as it was and tells the
// user why: false then.
bool writeWhole(StudioServices &services, const QString &path, std::string_view bytes);

// The desktop's own dialogs and clipboard.
class DesktopServices : public StudioServices {
public:
    QString fileToOpen(const QString &title, const QString &filter) override;
    QString fileToSave(const QString &title, const QString &suggested,
                       const QString &filter) override;
    void copy(const QString &text) override;
    void tell(const QString &text) override;
};
