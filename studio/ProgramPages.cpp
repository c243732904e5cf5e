/*
 * Builds, for each page, the list of titled option groups that its form is made from. An entry is
 * an option's name without the leading dashes, followed, where the option takes one of a few
 * words, by those words. Word lists and groups that several pages need are held once in the
 * unnamed namespace, and the public functions put them together with the entries that belong to
 * one page alone. The functions keep no state: a call builds new vectors from constant lists, in
 * the order written here.
 */
#include "studio/ProgramPages.h"

#include <QCoreApplication>

namespace program_pages {

namespace {

// Free functions have no QObject::tr, so titles are looked up under the fixed context
// "program_pages"; a translation filed under another context would not be found. The lookup
// happens at each call, so groups built earlier keep the language they were built in.
QString tr(const char *text) {
    return QCoreApplication::translate("program_pages", text);
}

// These lists are filled during static initialization, so the functions below must not be called
// from another file's static initializer, where the lists could still be empty.
const std::vector<std::string> kScans{"rows", "columns", "pages", "row-bands"};
const std::vector<std::string> kBitOrders{"msb", "lsb"};
const std::vector<std::string> kTargets{"c51", "sdcc",    "iar-avr", "iar-arm",
                                        "avr", "arduino", "arm",     "esp32"};
const std::vector<std::string> kPanels{"lcd",       "lcd-green",        "lcd-blue", "oled",
                                       "oled-blue", "oled-yellow-blue", "epaper"};
const std::vector<std::string> kEncodings{"utf-8", "gbk"};
const std::vector<std::string> kLineEnds{"lf", "crlf"};
// Used for reading pictures back; imageGroups spells out the same seven words itself, so a new
// format has to be added in both places.
const std::vector<std::string> kFormats{"mono",   "gray2",  "gray4", "gray8",
                                        "rgb332", "rgb565", "rgb888"};

// Shared by the table, font and image pages: an option added here appears on all three, so it must
// be one that each of those programs takes.
OptionGroup cFileGroup() {
    return {tr("C file"),
            {{"output"},
             {"header"},
             {"name"},
             {"prefix"},
             {"include"},
             {"target", kTargets},
             {"line-ends", kLineEnds}}};
}

OptionGroup textGroup() {
    return {tr("Text"),
            {{"strings"}, {"ascii"}, {"gb2312"}, {"from", kEncodings}, {"encoding", kEncodings}}};
}

// Only for the font pages, writing and reading back. The image pages write out their own Layout
// group, because theirs also holds swap-bytes, bytes and bgr.
OptionGroup layoutGroup() {
    return {tr("Layout"), {{"display"}, {"scan", kScans}, {"bit-order", kBitOrders}, {"invert"}}};
}

} // namespace

std::vector<OptionGroup> tableGroups() {
    return {textGroup(), cFileGroup(), {tr("Table"), {{"bytes"}, {"unique"}}}};
}

std::vector<OptionGroup> fontGroups() {
    return {textGroup(),
            {tr("Font"),
             {{"font"},
              {"face"},
              {"size"},
              {"half-font"},
              {"half-face"},
              {"half-size"},
              {"characters"},
              {"all-gb2312"},
              {"missing", {"error", "blank"}}}},
            {tr("Cells"), {{"cell"}, {"half-cell"}, {"crop"}}},
            layoutGroup(),
            cFileGroup(),
            {tr("Form"),
             {{"form", {"index", "records"}},
              {"record-type"},
              {"half-record-type"},
              {"no-typedef"},
              {"no-pictures"},
              {"patch"}}},
            {tr("Limits"), {{"max-bytes"}, {"max-width"}, {"max-height"}}},
            {tr("Outputs"), {{"binary"}, {"preview"}, {"preview-scale"}, {"panel", kPanels}}}};
}

std::vector<OptionGroup> imageGroups() {
    return {{tr("Pictures"), {{"list"}, {"frames"}, {"max-pixels"}}},
            {tr("Geometry"),
             {{"crop"},
              {"rotate", {"90", "180", "270"}},
              {"flip", {"h", "v"}},
              {"size"},
              {"resize", {"fit", "fill", "stretch"}},
              {"filter", {"area", "nearest"}},
              {"background"}}},
            {tr("Pixels"),
             {{"format", {"mono", "gray2", "gray4", "gray8", "rgb332", "rgb565", "rgb888"}},
              {"threshold"},
              {"dither", {"floyd-steinberg", "atkinson", "bayer4", "bayer8"}},
              {"normalize"},
              {"contrast"},
              {"brightness"},
              {"gamma"}}},
            {tr("Layout"),
             {{"display"},
              {"scan", kScans},
              {"bit-order", kBitOrders},
              {"invert"},
              {"swap-bytes"},
              {"bytes"},
              {"bgr"}}},
            {tr("Mask"), {{"mask"}, {"mask-scan", kScans}, {"mask-bit-order", kBitOrders}}},
            cFileGroup(),
            {tr("Form"), {{"form", {"arrays", "xbm"}}, {"no-pictures"}}},
            {tr("Limits"), {{"max-bytes"}, {"max-width"}, {"max-height"}, {"werror"}}},
            {tr("Outputs"), {{"binary"}, {"preview"}, {"preview-scale"}, {"panel", kPanels}}}};
}

// Reading back writes no C file, so cFileGroup is not reused; the output, name and line-ends
// options it would have brought are listed here one by one.
std::vector<OptionGroup> fontDecodingGroups() {
    return {layoutGroup(),
            {tr("Cells"), {{"cell"}, {"half-cell"}, {"size"}}},
            {tr("Reading"), {{"name"}, {"all-gb2312"}}},
            {tr("Outputs"),
             {{"output"},
              {"encoding", kEncodings},
              {"line-ends", kLineEnds},
              {"preview"},
              {"preview-scale"},
              {"panel", kPanels}}}};
}

// The pixel format stands in the Layout group here, not under Pixels as in imageGroups, since it
// is part of how the bytes are to be read.
std::vector<OptionGroup> imageDecodingGroups() {
    return {{tr("Layout"),
             {{"display"},
              {"scan", kScans},
              {"bit-order", kBitOrders},
              {"invert"},
              {"format", kFormats},
              {"swap-bytes"},
              {"bytes"},
              {"bgr"}}},
            {tr("Size"), {{"size"}}},
            {tr("Reading"), {{"name"}}},
            {tr("Outputs"), {{"output"}, {"preview"}, {"preview-scale"}, {"panel", kPanels}}}};
}

} // namespace program_pages
