#pragma once

#include <string>

enum class NoticeIcon { None, Information, Error };

// A modal message with a single OK button.
struct Notice {
    std::u16string text;
    std::u16string title;
    NoticeIcon icon = NoticeIcon::None;

    bool operator==(const Notice &) const = default;
};
