#pragma once

#include "bitmap/PixelGrid.h"

#include <QDialog>

#include <vector>

class GlyphCanvas;
class QLabel;
class QPushButton;

// One glyph of the display at a large zoom, its pixels set and cleared by
// the mouse, each stroke undone and done again. OK hands the picture on,
// "Use the font's glyph" asks for the glyph's patch to go, Cancel drops the
// edits; the page closes the editor once the patch file is written, so that
// a file it could not write leaves the edits where they were.
class GlyphEditor : public QDialog {
    Q_OBJECT

public:
    explicit GlyphEditor(QWidget *parent = nullptr);

    // The glyph as the display shows it, and whether --patch drew it.
    void edit(char16_t character, const QString &about, const PixelGrid &picture, bool patched);
    char16_t character() const { return glyph; }
    GlyphCanvas *canvas() const { return pixels; }
    bool canUndo() const { return !undoSteps.empty(); }
    bool canRedo() const { return !redoSteps.empty(); }
    void undo();
    void redo();

Q_SIGNALS:
    void applied(char16_t character, const PixelGrid &picture);
    void fontGlyphAsked(char16_t character);

private:
    void stroked(const PixelGrid &before);
    void apply();
    void showHistory();

    char16_t glyph = 0;
    PixelGrid opened;
    bool patched = false;
    // The pictures before each stroke, and those undone, newest last.
    std::vector<PixelGrid> undoSteps;
    std::vector<PixelGrid> redoSteps;
    GlyphCanvas *pixels = nullptr;
    QLabel *aboutLabel = nullptr;
    QPushButton *undoButton = nullptr;
    QPushButton *redoButton = nullptr;
    QPushButton *fontButton = nullptr;
};
