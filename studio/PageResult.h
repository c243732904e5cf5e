#pragma once

#include "jobs/Diagnostic.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct DrawnGlyphs;

// A part of a picture the display tells of under the mouse: a glyph, a
// picture or a frame, and its place on the picture.
struct DisplayPart {
    QRect place;
    QString about;
    // A glyph's character, 0 for a picture or a frame.
    char16_t character = 0;
    // Drawn with a coloured corner: a glyph drawn by hand.
    bool marked = false;
};

// One picture the display shows, in the colours of the display it is lit on:
// a string's glyphs, a picture, or an animation's frames with their delays.
struct DisplayPicture {
    QString name;
    std::vector<QImage> frames;
    std::vector<int> delaysMs;
    std::vector<DisplayPart> parts;
};

// What a page's run made from its settings, for the window to show: all of
// it from one run, so that the display never mixes two settings' results.
struct PageResult {
    // A wrong option, in the program's words ("quelmar-font: --scan: ..."),
    // and the option's long name where one is named.
    QString usage;
    std::string usageOption;
    std::string program;
    std::vector<JobMessage> messages;
    // The files as the program would write them.
    std::string cFile;
    std::string header;
    std::string binary;
    // The preview PNG, where the settings ask for one (--preview).
    std::string previewPng;
    // Whether the C file and the header are written in GBK.
    bool gbk = false;
    std::vector<DisplayPicture> pictures;
    // The glyphs the pictures were drawn from, where the page draws glyphs.
    std::shared_ptr<const DrawnGlyphs> glyphs;
    // The display's width and height, where the settings give them.
    std::optional<int> edgeWidth;
    std::optional<int> edgeHeight;
};
