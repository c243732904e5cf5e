#pragma once

#include "window/WindowServices.h"

#include <string>
#include <vector>

// Stand-ins for the window's services: notices are recorded instead of shown
// (no modal box blocks a test), the clipboard lives in memory, the clock is set.

class RecordingNotices final : public NoticeService {
public:
    std::vector<Notice> shown;
    void show(const Notice &notice) override { shown.push_back(notice); }
};

class MemoryClipboard final : public ClipboardService {
public:
    std::u16string text = u"left over from before";
    bool refuses = false;
    int writes = 0;

    bool putText(std::u16string_view newText) override {
        ++writes;
        text.clear();
        if (refuses) {
            return false;
        }
        text = newText;
        return true;
    }
};

class FixedClock final : public ClockService {
public:
    QDateTime time{QDate(2014, 6, 20), QTime(0, 55, 35)};
    QDateTime now() const override { return time; }
};

struct FakeServices {
    RecordingNotices notices;
    MemoryClipboard clipboard;
    FixedClock clock;

    WindowServices services() { return {notices, clipboard, clock}; }
};
