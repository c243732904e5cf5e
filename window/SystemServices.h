/*
 * Declares the Qt-backed services and one object that owns all three.
 */
#pragma once

#include "window/WindowServices.h"

class MessageBoxNotices final : public NoticeService {
public:
    void show(const Notice &notice) override;
};

class SystemClipboard final : public ClipboardService {
public:
    bool putText(std::u16string_view text) override;
};

class SystemClock final : public ClockService {
public:
    QDateTime now() const override;
};

// The real services, for the program itself.
class SystemServices {
public:
    // The result holds references to the members below, so this object must outlive every user of
    // it.
    WindowServices services() { return {notices, clipboard, clock}; }

private:
    MessageBoxNotices notices;
    SystemClipboard clipboard;
    SystemClock clock;
};
