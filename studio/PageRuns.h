#pragma once

#include "bitmap/Panel.h"
#include "bitmap/PicturePreview.h"
#include "jobs/font/FontJob.h"
#include "studio/PageResult.h"

#include <QString>
#include <optional>
#include <string>

#include <string_view>

// What a page's run does around its job, alike in every page.
namespace page_runs {

// A file's text to show: UTF-8, or GBK where it is written so, each byte
// that is no code as U+FFFD.
QString textOf(std::string_view bytes, bool gbk);

// A display's side from the settings' limit, where they give one.
inline std::optional<int> sideOf(const std::optional<std::size_t> &side) {
    return side ? std::optional<int>(int(*side)) : std::nullopt;
}

// A wrong option as the program said it: its first line, and the option it
// names first.
void takeUsage(PageResult &result, std::string_view program, const std::string &said);

// Each string's glyphs side by side, as the module shows them, lit in the
// panel's colours, each glyph telling its character, code, cell and bytes,
// and marked where --patch drew it.
std::vector<DisplayPicture> glyphPictures(const DrawnGlyphs &glyphs, Panel panel);

// The pictures and frames as the preview draws them.
std::vector<DisplayPicture> previewPictures(const std::vector<PreviewPicture> &pictures);

} // namespace page_runs
