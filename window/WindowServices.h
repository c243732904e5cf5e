#pragma once

#include "conversion/Notice.h"

#include <QDateTime>

#include <string_view>

// The window's only ways out to the user and the system. The program uses the
// real ones (SystemServices); tests put recorders and fakes in their place.

class NoticeService {
public:
    virtual ~NoticeService() = default;
    // Modal: returns once the user has dismissed the notice.
    virtual void show(const Notice &notice) = 0;
};

class ClipboardService {
public:
    virtual ~ClipboardService() = default;
    // Clears the clipboard, then leaves it holding exactly the text; false
    // when the clipboard did not take it.
    virtual bool putText(std::u16string_view text) = 0;
};

class ClockService {
public:
    virtual ~ClockService() = default;
    virtual QDateTime now() const = 0;
};

struct WindowServices {
    NoticeService &notices;
    ClipboardService &clipboard;
    ClockService &clock;
};
