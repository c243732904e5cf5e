/*
 * Builds a dialog that edits one glyph's pixels and keeps the history of its strokes. edit() loads
 * a glyph and empties the history; from then on each stroke's earlier picture comes from the
 * canvas, and undo and redo move whole pictures between two stacks and the canvas. OK and the
 * font's glyph button send signals and leave the dialog open, so the receiver decides when it
 * closes; only an unchanged font glyph is accepted at once.
 */
#include "studio/GlyphEditor.h"

#include "studio/GlyphCanvas.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The name is passed apart from the text, so that a translation changes the label and leaves the
// object name as it is.
QPushButton *button(const QString &text, const QString &name, QWidget *parent) {
    auto *made = new QPushButton(text, parent);
    made->setObjectName(name);
    made->setAccessibleName(name);
    return made;
}

} // namespace

GlyphEditor::GlyphEditor(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("glyph editor"));
    setAccessibleName(QStringLiteral("glyph editor"));
    auto *column = new QVBoxLayout(this);
    aboutLabel = new QLabel(this);
    aboutLabel->setObjectName(QStringLiteral("glyph"));
    column->addWidget(aboutLabel);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("glyph pixels area"));
    scroll->setAccessibleName(QStringLiteral("glyph pixels area"));
    pixels = new GlyphCanvas(scroll);
    pixels->setObjectName(QStringLiteral("glyph pixels"));
    pixels->setAccessibleName(QStringLiteral("glyph pixels"));
    scroll->setWidget(pixels);
    scroll->setAlignment(Qt::AlignCenter);
    column->addWidget(scroll, 1);

    auto *history = new QHBoxLayout;
    undoButton = button(tr("Undo"), QStringLiteral("Undo"), this);
    undoButton->setShortcut(QKeySequence::Undo);
    redoButton = button(tr("Redo"), QStringLiteral("Redo"), this);
    redoButton->setShortcut(QKeySequence::Redo);
    fontButton = button(tr("Use the font's glyph"), QStringLiteral("Use the font's glyph"), this);
    history->addWidget(undoButton);
    history->addWidget(redoButton);
    history->addStretch();
    history->addWidget(fontButton);
    column->addLayout(history);

    auto *ending = new QHBoxLayout;
    auto *ok = button(tr("OK"), QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto *cancel = button(tr("Cancel"), QStringLiteral("Cancel"), this);
    ending->addStretch();
    ending->addWidget(ok);
    ending->addWidget(cancel);
    column->addLayout(ending);

    connect(pixels, &GlyphCanvas::stroked, this, &GlyphEditor::stroked);
    connect(undoButton, &QPushButton::clicked, this, &GlyphEditor::undo);
    connect(redoButton, &QPushButton::clicked, this, &GlyphEditor::redo);
    connect(fontButton, &QPushButton::clicked, this, [this] { Q_EMIT fontGlyphAsked(glyph); });
    connect(ok, &QPushButton::clicked, this, &GlyphEditor::apply);
    connect(cancel, &QPushButton::clicked, this, &GlyphEditor::reject);
    // No glyph is loaded yet, so this disables Undo, Redo and the font's glyph button.
    showHistory();
}

void GlyphEditor::edit(char16_t character, const QString &about, const PixelGrid &picture,
                       bool isPatched) {
    glyph = character;
    // Kept for apply(), which compares the canvas with it to tell whether anything changed.
    opened = picture;
    patched = isPatched;
    // Steps left from the glyph edited before would let undo bring back that glyph's pixels.
    undoSteps.clear();
    redoSteps.clear();
    pixels->setPicture(picture);
    aboutLabel->setText(isPatched ? about : about + tr(", the font's"));
    setWindowTitle(tr("Glyph %1").arg(QChar(character)));
    showHistory();
}

void GlyphEditor::stroked(const PixelGrid &before) {
    undoSteps.push_back(before);
    // The undone pictures followed from a state that this stroke has replaced.
    redoSteps.clear();
    showHistory();
}

void GlyphEditor::undo() {
    if (undoSteps.empty()) {
        return;
    }
    // The shown picture is saved before it is replaced. With A and B in undoSteps and C shown, one
    // undo shows B, leaves A to undo and puts C in redoSteps.
    redoSteps.push_back(pixels->picture());
    pixels->setPicture(undoSteps.back());
    undoSteps.pop_back();
    showHistory();
}

void GlyphEditor::redo() {
    if (redoSteps.empty()) {
        return;
    }
    undoSteps.push_back(pixels->picture());
    pixels->setPicture(redoSteps.back());
    redoSteps.pop_back();
    showHistory();
}

void GlyphEditor::apply() {
    // The font's glyph, not changed, needs no patch.
    if (!patched && pixels->picture().pixels == opened.pixels) {
        accept();
        return;
    }
    Q_EMIT applied(glyph, pixels->picture());
}

void GlyphEditor::showHistory() {
    undoButton->setEnabled(canUndo());
    redoButton->setEnabled(canRedo());
    // Without a patch there is nothing to take out of the patch file.
    fontButton->setEnabled(patched);
}
