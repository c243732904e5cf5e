#pragma once

#include <string>

enum class NoticeIcon { none, information, error };

// A modal message with a single OK button.
struct Notice {
    std::u16string text;
    std::u16string title;
    NoticeIcon icon = NoticeIcon::none;

    bool operator==(const Notice &) const = default;
};
