#pragma once

#include "conversion/Notice.h"

#include <string_view>

// What the code-table run needs of the window: the output box, its focus and
// a modal notice. The window implements it; tests record it.
class CodeTableWindow {
public:
    virtual ~CodeTableWindow() = default;

    virtual void setOutputText(std::u16string_view text) = 0;
    virtual void focusOutput() = 0;
    // Returns once the user has dismissed the notice.
    virtual void showNotice(const Notice &notice) = 0;
};
